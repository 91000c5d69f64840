#include "base/ScriptFile.h"

#include "base/AsciiText.h"
#include "base/AtomicFile.h"
#include "base/Error.h"
#include "base/GuardedRead.h"
#include "base/Windows1252.h"

#include <QStringDecoder>

#include <cstring>

namespace quillon {

namespace {

enum class Utf8Check { Ascii, Utf8, Invalid };

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no cut-off sequence), and whether they hold anything beyond ASCII.
Utf8Check checkUtf8(QByteArrayView bytes) noexcept
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool beyondAscii = false;
    qsizetype i = 0;
    while (i < n) {
        // Scripts are mostly ASCII: skip it eight bytes at a time.
        while (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i == n)
            break;
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        qsizetype length;
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return Utf8Check::Invalid;
        }
        if (n - i < length || p[i + 1] < low || p[i + 1] > high)
            return Utf8Check::Invalid;
        for (qsizetype k = 2; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return Utf8Check::Invalid;
        }
        i += length;
    }
    return beyondAscii ? Utf8Check::Utf8 : Utf8Check::Ascii;
}

// Decodes with Qt's converter; a character U+FEFF inside the bytes stays text, a cut-off
// sequence at the end becomes U+FFFD instead of vanishing.
QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

// Qt's UTF-16 decoder lets a surrogate without its partner through. The editor cannot hold one
// (it turns it into '?' on its own, and the file would then lose it without the question a save
// asks for every other character it cannot write), so it becomes U+FFFD like any broken sequence.
QString decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QString text = decodeWith(encoding, bytes);
    const qsizetype n = text.size();
    if (n == 0)
        return text;
    auto *units = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        if (!QChar::isSurrogate(units[i]))
            continue;
        if (QChar::isHighSurrogate(units[i]) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else
            units[i] = QChar::ReplacementCharacter;
    }
    return text;
}

[[noreturn]] void throwFileError(const char *format, const QString &path, const QString &reason)
{
    throw Error(QString::fromLatin1(format).arg(path, reason));
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    if (text.isEmpty())
        return text;
    auto *units = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if ((units[i] & 0xFFE0) == 0x80)
            units[i] = windows1252ToUnicode(uchar(units[i]));
    }
    return text;
}

QString decodeScriptBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringConverter::Utf16BE, bytes.sliced(2));
    switch (checkUtf8(bytes)) {
    case Utf8Check::Ascii:
        return QString::fromLatin1(bytes); // the same in every one of them, and the fastest
    case Utf8Check::Utf8:
        return decodeWith(QStringConverter::Utf8, bytes);
    case Utf8Check::Invalid:
        break;
    }
    return decodeWindows1252(bytes);
}

bool fitsWindows1252(QStringView text) noexcept
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80 && unicodeToWindows1252(ch.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray encodeScriptText(QStringView text)
{
    const QStringView body = trimRightCtl(text);
    if (body.isEmpty())
        return {};
    // At most two bytes per code unit (a lone CR or LF grows to CR LF), plus the final CR LF.
    QByteArray bytes(2 * body.size() + 2, Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *units = body.utf16();
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            if (c == u'\r' || c == u'\n') {
                *out++ = '\r';
                *out++ = '\n';
                if (c == u'\r' && i + 1 < n && units[i + 1] == u'\n')
                    ++i;
            } else {
                *out++ = char(c);
            }
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            *out++ = '?'; // one character, one '?'
            ++i;
        } else {
            const int byte = unicodeToWindows1252(c);
            *out++ = byte < 0 ? '?' : char(byte);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    bytes.truncate(out - bytes.constData());
    return bytes;
}

namespace {

QByteArray readScriptBytes(const QString &path)
{
    FileBytes file = readWholeFile(path, MaxScriptFileSize);
    if (file.refusal.refused())
        throwFileError("Cannot open file \"%1\". %2", path, file.refusal.reason);
    return std::move(file.bytes);
}

} // namespace

QString readScriptFile(const QString &path)
{
    return decodeScriptBytes(readScriptBytes(path));
}

QByteArray scriptBytesAsUtf8(QByteArray bytes)
{
    const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView text = QByteArrayView(bytes).sliced(utf8Mark ? 3 : 0);
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // Bytes that are UTF-8 already decode and encode to themselves.
    if (utf16 || checkUtf8(text) == Utf8Check::Invalid)
        return decodeScriptBytes(bytes).toUtf8();
    if (utf8Mark)
        bytes.remove(0, 3);
    return bytes;
}

QByteArray readScriptFileAsUtf8(const QString &path)
{
    return scriptBytesAsUtf8(readScriptBytes(path));
}

void writeScriptFile(const QString &path, QStringView text)
{
    const QString reason = writeFileKeepingIdentity(path, encodeScriptText(text));
    if (!reason.isEmpty())
        throwFileError("Cannot create file \"%1\". %2", path, reason);
}

} // namespace quillon
