/*
 * Turns paths and the activate request into hand-off frames, and cuts received bytes back into
 * messages. Both encoders build their frames through frame(). Decoder::feed collects bytes, peels
 * off each whole frame and passes it to decodeFrame, which queues the valid ones for takeMessages
 * to hand over.
 */
#include "platform/HandOffFrames.h"

#include <QtEndian>

#include <utility>

namespace quillon::handoff {

namespace {

QByteArray frame(Kind kind, QByteArrayView payload)
{
    // Zero-filled, so the Activate frame is five bytes whose length field reads 0. Byte 0 holds
    // the kind and bytes 1 to 4 the length.
    QByteArray bytes(HeaderSize, '\0');
    bytes[0] = char(kind);
    qToLittleEndian<quint32>(quint32(payload.size()), bytes.data() + 1);
    bytes.append(payload);
    return bytes;
}

} // namespace

QByteArray encodeOpen(QStringView path)
{
    // Code units plus the terminating zero, two bytes each. A path of 3 units gives 8 bytes, and
    // the last two stay zero from the fill below.
    const qsizetype payloadSize = (path.size() + 1) * 2;
    if (path.isEmpty() || payloadSize > MaxPayload)
        return {};
    QByteArray payload(payloadSize, '\0');
    qToLittleEndian<char16_t>(path.utf16(), path.size(), payload.data());
    return frame(Kind::Open, payload);
}

QByteArray encodeActivate()
{
    return frame(Kind::Activate, {});
}

void Decoder::feed(QByteArrayView bytes)
{
    if (m_failed)
        return;
    m_buffer.append(bytes);
    qsizetype pos = 0;
    while (m_buffer.size() - pos >= HeaderSize) {
        const char *header = m_buffer.constData() + pos;
        const quint32 length = qFromLittleEndian<quint32>(header + 1);
        // Checked from the header alone, before waiting for the payload, so that such a length
        // never makes the buffer grow towards it.
        if (length > quint32(MaxPayload)) {
            m_failed = true;
            m_buffer.clear();
            return;
        }
        if (m_buffer.size() - pos - HeaderSize < qsizetype(length))
            break;
        decodeFrame(Kind(quint8(header[0])), QByteArrayView(header + HeaderSize, length));
        pos += HeaderSize + length;
    }
    m_buffer.remove(0, pos);
}

void Decoder::decodeFrame(Kind kind, QByteArrayView payload)
{
    switch (kind) {
    case Kind::Activate:
        if (payload.isEmpty())
            m_messages.append({Kind::Activate, {}});
        return;
    case Kind::Open: {
        if (payload.size() % 2 != 0)
            return;
        // The text ends at its first zero code unit, or with the frame when it has none.
        QString path(payload.size() / 2, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(payload.data(), path.size(), path.data());
        const qsizetype zero = path.indexOf(QChar(u'\0'));
        if (zero >= 0)
            path.truncate(zero);
        if (!path.isEmpty())
            m_messages.append({Kind::Open, path});
        return;
    }
    }
    // Any other kind: skipped, its length keeps the stream in step.
}

QList<Message> Decoder::takeMessages()
{
    return std::exchange(m_messages, {});
}

} // namespace quillon::handoff
