// The frames a second start sends to the running instance, as a foreign client may send them.
// The first byte of the input is the size of the pieces the rest arrives in (0: all at once).
// However the bytes are cut, the same messages come out; every path that comes out is sent again
// as the same message; the decoder never finds more frames than the bytes can hold.
#include "platform/HandOffFrames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Last: the macro would clash with names in the headers above.
#include "FuzzCheck.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    handoff::Decoder whole;
    whole.feed(bytes);
    const QList<handoff::Message> messages = whole.takeMessages();

    handoff::Decoder inPieces;
    QList<handoff::Message> fromPieces;
    const qsizetype step = piece > 0 ? piece : qMax<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        inPieces.feed(bytes.sliced(at, qMin(step, bytes.size() - at)));
        fromPieces += inPieces.takeMessages();
    }
    check(fromPieces == messages);
    check(inPieces.failed() == whole.failed());
    check(inPieces.midFrame() == whole.midFrame());
    check(!whole.failed() || !whole.midFrame()); // a failed decoder holds nothing
    check(messages.size() <= bytes.size() / handoff::HeaderSize);

    for (const handoff::Message &message : messages) {
        QByteArray again;
        if (message.kind == handoff::Kind::Open) {
            check(!message.path.isEmpty());
            check(!message.path.contains(QChar(u'\0')));
            again = handoff::encodeOpen(message.path);
            check(!again.isEmpty());
        } else {
            check(message.path.isEmpty());
            again = handoff::encodeActivate();
        }
        handoff::Decoder decoder;
        decoder.feed(again);
        check(decoder.takeMessages() == QList<handoff::Message> {message});
        check(!decoder.midFrame() && !decoder.failed());
    }
    return 0;
}
