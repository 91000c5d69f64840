/*
 * Converts between the editor's UTF-8 bytes and UTF-16 units by the header's rule. Every walker
 * steps with utf8SequenceLength, so counting, column lookup and the decoders agree on where
 * characters start, and codePoint turns a sequence of that length into a code point.
 * utf8WithLineBreaks rewrites line breaks, converting UTF-16 text to UTF-8 first.
 */
#include "base/Utf8Positions.h"

#include <QChar>

#include <algorithm>

namespace quillon {

namespace {

// The code point of a valid sequence of length bytes.
char32_t codePoint(const uchar *p, int length) noexcept
{
    switch (length) {
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    case 4:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12
            | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    default:
        // Length 1 past ASCII is a byte that starts no valid sequence, and it decodes as U+FFFD.
        return p[0] < 0x80 ? p[0] : 0xFFFD;
    }
}

const uchar *bytesOf(QByteArrayView utf8) noexcept
{
    return reinterpret_cast<const uchar *>(utf8.data());
}

} // namespace

int utf16Length(QByteArrayView utf8) noexcept
{
    const uchar *p = bytesOf(utf8);
    const qsizetype n = utf8.size();
    int units = 0;
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            ++units;
            continue;
        }
        // Example: the bytes 41 F0 9F 98 80 give 1 unit for the ASCII byte and 2 for the 4-byte
        // sequence, 3 in all.
        const int length = utf8SequenceLength(p + i, n - i);
        i += length;
        units += utf16UnitsOf(length);
    }
    return units;
}

qsizetype utf8OffsetOfColumn(QByteArrayView utf8, int column, int &beyond) noexcept
{
    const uchar *p = bytesOf(utf8);
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    int units = 0;
    while (i < n) {
        const int length = p[i] < 0x80 ? 1 : utf8SequenceLength(p + i, n - i);
        // A character is counted only if it ends at or before column. Example: for the same bytes
        // and column 2, the pair would reach 3 units, so the loop stops at offset 1.
        if (units + utf16UnitsOf(length) > column)
            break;
        units += utf16UnitsOf(length);
        i += length;
    }
    // beyond is set only when the whole line fits: a column of 5 on a 3-unit line gives offset n
    // and beyond 2.
    beyond = i == n ? std::max(0, column - units) : 0;
    return i;
}

qsizetype decodeUtf8(QByteArrayView utf8, char16_t *units) noexcept
{
    const uchar *p = bytesOf(utf8);
    const qsizetype n = utf8.size();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            units[o++] = p[i++];
            continue;
        }
        const int length = utf8SequenceLength(p + i, n - i);
        const char32_t code = codePoint(p + i, length);
        if (length == 4) {
            units[o++] = QChar::highSurrogate(code);
            units[o++] = QChar::lowSurrogate(code);
        } else {
            units[o++] = char16_t(code);
        }
        i += length;
    }
    return o;
}

QString decodeUtf8(QByteArrayView utf8)
{
    // A unit needs at least one byte and a pair needs four, so utf8.size() units always suffice;
    // the string is then cut to what was written.
    QString text(utf8.size(), Qt::Uninitialized);
    text.truncate(decodeUtf8(utf8, reinterpret_cast<char16_t *>(text.data())));
    return text;
}

int decodeUtf8(QByteArrayView utf8, char16_t *units, int *offsets) noexcept
{
    const uchar *p = bytesOf(utf8);
    const int n = int(utf8.size());
    int o = 0;
    for (int i = 0; i < n;) {
        offsets[o] = i;
        if (p[i] < 0x80) {
            units[o++] = p[i++];
            continue;
        }
        const int length = utf8SequenceLength(p + i, n - i);
        const char32_t code = codePoint(p + i, length);
        i += length;
        if (length == 4) {
            units[o++] = QChar::highSurrogate(code);
            // i has already moved past the sequence, so the low surrogate gets the character's end
            // offset.
            offsets[o] = i;
            units[o++] = QChar::lowSurrogate(code);
        } else {
            units[o++] = char16_t(code);
        }
    }
    offsets[o] = n;
    return o;
}

QByteArray utf8WithLineBreaks(QStringView text, QByteArrayView lineBreak)
{
    // Line breaks are ASCII, so they are found and replaced in the converted bytes.
    return utf8WithLineBreaks(text.toUtf8(), lineBreak);
}

// Nothing is copied while the breaks match lineBreak; the first one that differs starts out with
// everything before it, and every later break is replaced.
QByteArray utf8WithLineBreaks(QByteArray bytes, QByteArrayView lineBreak)
{
    // Bytes whose breaks are all lineBreak already (a file just read, mostly) are not copied.
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    QByteArray out;
    bool converting = false;
    const char *copied = begin; // what lies before is in out once converting
    for (const char *p = std::find_if(begin, end, isBreak); p != end;
         p = std::find_if(p, end, isBreak)) {
        // A CR followed by LF is one break of two bytes; any other CR or LF is a break of one.
        const qsizetype length = *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
        if (!converting) {
            if (QByteArrayView(p, length) == lineBreak) {
                p += length;
                continue;
            }
            converting = true;
            out.reserve(bytes.size() + (end - p) / 8 + 16);
        }
        out.append(copied, p - copied);
        out.append(lineBreak);
        p += length;
        copied = p;
    }
    if (!converting)
        return bytes;
    out.append(copied, end - copied);
    return out;
}

} // namespace quillon
