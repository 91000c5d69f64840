#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The editor keeps its text in UTF-8 and the program works in UTF-16; these are the one rule
// between the two, for the editor's coordinates and the lexer alike.
//
// The rule is what the editor shows. A byte that starts no valid sequence (a lone continuation
// byte, a lead byte whose sequence is cut short, an overlong form, an encoded surrogate, a value
// past U+10FFFF, 0xF5 and up) is shown as a box of its own, the caret stops on either side of it,
// and here it is one UTF-16 unit, U+FFFD. The editor shows the noncharacters (U+FDD0..U+FDEF and
// every U+xFFFE and U+xFFFF) the same way, byte by byte, so they count as invalid too. A valid
// sequence is one character: one unit, or two (a surrogate pair) outside the BMP. Line breaks are
// plain bytes; these functions work on whatever bytes they are given.
namespace quillon {

// Bytes of the character that starts at p (avail bytes are readable, at least 1): 2 to 4 for a
// valid multi-byte sequence, else 1.
constexpr int utf8SequenceLength(const uchar *p, qsizetype avail) noexcept
{
    const uchar lead = p[0];
    if (lead < 0xC2 || lead > 0xF4)
        return 1;
    const auto follows = [&](qsizetype i) { return i < avail && (p[i] & 0xC0) == 0x80; };
    if (lead < 0xE0)
        return follows(1) ? 2 : 1;
    if (lead < 0xF0) {
        if (!follows(1) || !follows(2))
            return 1;
        const bool overlong = lead == 0xE0 && p[1] < 0xA0;
        const bool surrogate = lead == 0xED && p[1] >= 0xA0;
        const bool nonCharacter = lead == 0xEF
            && ((p[1] == 0xBF && p[2] >= 0xBE) || (p[1] == 0xB7 && p[2] >= 0x90 && p[2] <= 0xAF));
        return overlong || surrogate || nonCharacter ? 1 : 3;
    }
    if (!follows(1) || !follows(2) || !follows(3))
        return 1;
    const bool overlong = lead == 0xF0 && p[1] < 0x90;
    const bool tooLarge = lead == 0xF4 && p[1] >= 0x90;
    const bool nonCharacter = (p[1] & 0x0F) == 0x0F && p[2] == 0xBF && p[3] >= 0xBE;
    return overlong || tooLarge || nonCharacter ? 1 : 4;
}

// UTF-16 units of a character of that many bytes.
constexpr int utf16UnitsOf(int sequenceLength) noexcept
{
    return sequenceLength == 4 ? 2 : 1;
}

// UTF-16 units of the bytes.
int utf16Length(QByteArrayView utf8) noexcept;

// Byte offset of a 0-based UTF-16 column in a line's bytes. A column inside a surrogate pair
// goes back to the pair's start. For a column past the end the offset is the bytes' length, and
// beyond holds the columns left over (else 0).
qsizetype utf8OffsetOfColumn(QByteArrayView utf8, int column, int &beyond) noexcept;

QString decodeUtf8(QByteArrayView utf8);
// The same into units (room for utf8.size() units); returns the number of units.
qsizetype decodeUtf8(QByteArrayView utf8, char16_t *units) noexcept;

// Decodes into units (room for utf8.size() units) and gives each unit's byte offset in offsets
// (room for utf8.size() + 1; the entry after the last unit is utf8.size()). The second unit of a
// surrogate pair has the offset of the character's end, so that a range of units that ends
// between the two still covers whole characters. Returns the number of units.
int decodeUtf8(QByteArrayView utf8, char16_t *units, int *offsets) noexcept;

// The UTF-8 bytes of the text with each line break (CR LF, a lone CR, a lone LF) made lineBreak.
QByteArray utf8WithLineBreaks(QStringView text, QByteArrayView lineBreak);
// The same for a text in UTF-8.
QByteArray utf8WithLineBreaks(QByteArray utf8, QByteArrayView lineBreak);

} // namespace quillon
