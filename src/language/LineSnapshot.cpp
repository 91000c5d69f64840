#include "language/LineSnapshot.h"

#include <QChar>

namespace quillon {

namespace {

// Length of the UTF-8 sequence at p: 1 to 4 for a valid sequence (no overlong form, no surrogate,
// nothing above U+10FFFF), 0 for a byte that starts none.
int sequenceLength(const uchar *p, qsizetype avail) noexcept
{
    const uchar c = p[0];
    if (c < 0xC2)
        return 0;
    auto cont = [&](qsizetype i) { return i < avail && (p[i] & 0xC0) == 0x80; };
    if (c < 0xE0)
        return cont(1) ? 2 : 0;
    if (c < 0xF0) {
        if (!cont(1) || !cont(2) || (c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c < 0xF5) {
        if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && p[1] < 0x90)
            || (c == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// Decodes bytes that are not valid UTF-8 throughout: each byte that starts no valid sequence
// becomes one U+FFFD, and decoding goes on with the byte after it.
QString decodeLeniently(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized); // a byte gives at most one code unit
    auto *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            out[o++] = c;
            ++i;
            continue;
        }
        const int len = sequenceLength(p + i, n - i);
        char32_t cp = 0xFFFD;
        if (len == 2)
            cp = (char32_t(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
        else if (len == 3)
            cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
        else if (len == 4)
            cp = (char32_t(c & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12)
                | (char32_t(p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
        if (cp >= 0x10000) {
            out[o++] = QChar::highSurrogate(cp);
            out[o++] = QChar::lowSurrogate(cp);
        } else {
            out[o++] = char16_t(cp);
        }
        i += len > 0 ? len : 1;
    }
    text.truncate(o);
    return text;
}

} // namespace

LineSnapshot::LineSnapshot(QString text)
{
    auto data = std::make_shared<Data>();
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    data->lines.reserve(std::size_t(n / 16 + 1));
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'\r') // nearly every code unit
            continue;
        if (c == u'\n') {
            data->lines.push_back({start, i});
            start = i + 1;
        } else if (c == u'\r') {
            data->lines.push_back({start, i});
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    data->lines.push_back({start, n});
    data->text = std::move(text);
    m_data = std::move(data);
}

LineSnapshot LineSnapshot::fromText(QStringView text)
{
    return LineSnapshot(text.toString());
}

LineSnapshot LineSnapshot::fromUtf8(QByteArrayView bytes)
{
    // Valid UTF-8, nearly always, decodes the same either way, and Qt's decoder is the faster.
    return LineSnapshot(bytes.isValidUtf8() ? QString::fromUtf8(bytes) : decodeLeniently(bytes));
}

} // namespace quillon
