// The script file decoder and encoder over any bytes: byte order marks, UTF-8 and Windows-1252
// detection, UTF-16 of either order, line ends of every kind.
//  - the text never holds a surrogate without its partner (the editor cannot hold one);
//  - without a byte order mark, bytes are taken as UTF-8 only when they are exactly the UTF-8 of
//    the text (no overlong forms, no surrogates, nothing cut off), else byte by byte;
//  - the encoded bytes end every line in CR LF, have no lone CR or LF, nothing blank at the end,
//    and give the same bytes again when read back as Windows-1252 and encoded once more.
#include "base/ScriptFile.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Last: the macro would clash with names in the headers above.
#include "FuzzCheck.h"

using namespace quillon;

namespace {

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

void checkEncoded(QStringView text)
{
    const QByteArray bytes = encodeScriptText(text);
    if (bytes.isEmpty())
        return;
    check(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r')
            check(i + 1 < bytes.size() && bytes[i + 1] == '\n');
        if (bytes[i] == '\n')
            check(i > 0 && bytes[i - 1] == '\r');
    }
    const QByteArrayView body = QByteArrayView(bytes).chopped(2);
    check(!body.isEmpty() && quint8(body.back()) > 0x20);
    check(encodeScriptText(decodeWindows1252(bytes)) == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeScriptBytes(bytes);
    check(!hasLoneSurrogate(text));

    const bool marked = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
        || bytes.startsWith("\xFE\xFF");
    if (!marked) {
        const QString bytewise = decodeWindows1252(bytes);
        check(bytewise.size() == bytes.size());
        if (text != bytewise)
            check(text.toUtf8() == bytes);
    }
    checkEncoded(text);
    checkEncoded(decodeWindows1252(bytes));
    return 0;
}
