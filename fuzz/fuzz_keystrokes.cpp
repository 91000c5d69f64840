// Keystroke lists read from hexadecimal text, and from raw stream bytes: a list that is read must
// write back to the very bytes it came from; a text that is not read leaves the list alone.
#include "base/KeyStrokes.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace quillon;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView raw(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<KeyStrokeList> list = keyStrokesFromStream(raw))
        check(keyStrokesToStream(*list) == raw);

    const QString text = QString::fromLatin1(raw);
    const KeyStrokeList current {KeyStroke {0x26, 0, 0, 0, EditorCommand::Up}};
    KeyStrokeList list = current;
    const std::optional<QByteArray> bytes = hexTextToBytes(text);
    switch (readKeyStrokesHex(text, list)) {
    case KeyStrokesRead::Loaded:
        check(bytes && keyStrokesToStream(list) == *bytes);
        check(hexTextToBytes(keyStrokesToHex(list)) == bytes);
        break;
    case KeyStrokesRead::Nothing:
        check(bytes && bytes->isEmpty() && list == current);
        break;
    case KeyStrokesRead::NotValid:
        check(list == current);
        break;
    }
    return 0;
}
