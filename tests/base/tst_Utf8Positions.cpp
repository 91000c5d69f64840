/*
 * Tests the UTF-8 position helpers against table cases from utf8Cases, which give bytes, the
 * decoded text and the byte offset of each UTF-16 unit. decodeUtf8 comes in two forms: one returns
 * a QString, the other writes units and offsets into caller buffers and returns the unit count.
 * utf8OffsetOfColumn maps a UTF-16 column to a byte offset and reports through its out parameter
 * how many columns lie past the end. An exhaustive sweep over short byte strings checks that the
 * helpers agree on any input. Random texts check that utf8WithLineBreaks matches a plain UTF-16
 * reference conversion.
 */
#include "base/Utf8Positions.h"

#include "support/Utf8Cases.h"

#include <gtest/gtest.h>

#include <random>

using namespace quillon;

TEST(Utf8Positions, DecodesEveryCaseWithItsOffsets)
{
    for (const Utf8Case &c : utf8Cases()) {
        SCOPED_TRACE(c.name);
        // The offsets hold one entry per UTF-16 unit plus the end offset, so they must number one
        // more than the text's units.
        ASSERT_EQ(c.offsets.size(), std::size_t(c.text.size()) + 1) << "the case itself is wrong";
        EXPECT_EQ(decodeUtf8(c.bytes), c.text);
        EXPECT_EQ(utf16Length(c.bytes), c.text.size());

        // Both buffers are larger than count needs and are filled with '?' and -1, so any slot the
        // decoder leaves unwritten shows up.
        std::vector<char16_t> units(std::size_t(c.bytes.size()) + 1, u'?');
        std::vector<int> offsets(std::size_t(c.bytes.size()) + 2, -1);
        const int count = decodeUtf8(c.bytes, units.data(), offsets.data());
        EXPECT_EQ(QStringView(units.data(), count), c.text);
        // Only count + 1 entries, the end offset included, are compared, and the spare slots are
        // dropped.
        offsets.resize(std::size_t(count) + 1);
        EXPECT_EQ(offsets, c.offsets);
    }
}

TEST(Utf8Positions, ColumnsMapToTheOffsetsOfWholeCharacters)
{
    for (const Utf8Case &c : utf8Cases()) {
        SCOPED_TRACE(c.name);
        const int units = int(c.text.size());
        for (int column = 0; column <= units; ++column) {
            // Inside a surrogate pair the column goes back to the pair's start.
            const bool insidePair = column > 0 && column < units && c.text[column].isLowSurrogate();
            const int expected = c.offsets[std::size_t(insidePair ? column - 1 : column)];
            // The -1 start proves the call sets beyond to 0 for a column within the text.
            int beyond = -1;
            EXPECT_EQ(utf8OffsetOfColumn(c.bytes, column, beyond), expected) << column;
            EXPECT_EQ(beyond, 0) << column;
        }
        int beyond = 0;
        // A column 3 past the last unit clamps to the byte count and reports 3 through beyond.
        EXPECT_EQ(utf8OffsetOfColumn(c.bytes, units + 3, beyond), c.bytes.size());
        EXPECT_EQ(beyond, 3);
    }
}

// Every byte string of up to three bytes from a set that covers each class of byte: whatever the
// bytes, the three functions tell the same story, and no byte is lost or read twice.
TEST(Utf8Positions, AnyBytesDecodeConsistently)
{
    // There are 16 values, so lengths 1 to 3 give 16 + 256 + 4096 byte strings.
    const uchar alphabet[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC2, 0xDF, 0xE0,
                              0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x90};
    const int n = int(std::size(alphabet));
    for (int length = 1; length <= 3; ++length) {
        int total = 1;
        for (int i = 0; i < length; ++i)
            total *= n;
        for (int k = 0; k < total; ++k) {
            QByteArray bytes;
            // k is read as base-n digits, lowest first; with n = 16, k = 17 and length 2 this
            // gives alphabet[1] twice.
            for (int i = 0, rest = k; i < length; ++i, rest /= n)
                bytes += char(alphabet[rest % n]);
            const QString text = decodeUtf8(bytes);
            std::vector<char16_t> units(std::size_t(length) + 1);
            std::vector<int> offsets(std::size_t(length) + 2);
            const int count = decodeUtf8(bytes, units.data(), offsets.data());
            ASSERT_EQ(QStringView(units.data(), count), text) << bytes.toHex().constData();
            ASSERT_EQ(utf16Length(bytes), text.size()) << bytes.toHex().constData();
            // The final offset equals the byte count, so every byte belongs to some unit.
            ASSERT_EQ(offsets[std::size_t(count)], length);
            for (int u = 0; u < count; ++u) {
                // Offsets never decrease from one unit to the next.
                ASSERT_LE(offsets[std::size_t(u)], offsets[std::size_t(u) + 1]);
                // What Qt's own decoder makes of one character's bytes, where they are valid.
                const int end = offsets[std::size_t(u) + 1];
                // Replacement units and surrogate halves are skipped, since Qt is compared only on
                // bytes that decode to one whole valid unit.
                if (text[u] != u'\uFFFD' && !text[u].isSurrogate()) {
                    const int start = offsets[std::size_t(u)];
                    ASSERT_EQ(QString::fromUtf8(bytes.mid(start, end - start)), QString(text[u]))
                        << bytes.toHex().constData();
                }
            }
        }
    }
}

namespace {

// The conversion in UTF-16 first, as the editor did before it converted the bytes instead.
QByteArray lineBreaksInUtf16(const QString &text, const QString &lineBreak)
{
    // A CR LF pair counts as one break, as does a lone CR or a lone LF; each is replaced by
    // lineBreak.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // Example: "\r\r\n" is a lone CR and then a pair, so it gives two breaks.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += lineBreak;
        } else {
            out += text[i];
        }
    }
    return out.toUtf8();
}

} // namespace

TEST(Utf8Positions, LineBreaksBecomeTheGivenOneInTheBytes)
{
    const char *const breaks[] = {"\r\n", "\n", "\r"};
    struct Case
    {
        const char16_t *text;
        const char *crLf;
    };
    // crLf is the expected UTF-8 with every break made "\r\n"; the last case adds two- and
    // four-byte characters.
    const Case cases[] = {
        {u"", ""},
        {u"a\r\nb\r\n", "a\r\nb\r\n"},
        {u"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
        {u"\r\r\n\n\n\r", "\r\n\r\n\r\n\r\n\r\n"},
        {u"\u00e9\n\U0001F600\r", "\xc3\xa9\r\n\xf0\x9f\x98\x80\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toUtf8().toStdString());
        EXPECT_EQ(utf8WithLineBreaks(QString::fromUtf16(c.text), "\r\n"), QByteArray(c.crLf));
    }

    // Random mixes of breaks, characters of every UTF-8 length, pairs and lone surrogates.
    const char16_t units[] = {u'a', u'\r', u'\n', u'\r', u'\n', 0x00e9, 0x20ac, 0xd83d, 0xde00};
    // A fixed seed makes every run test the same 400 texts.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        QString text;
        // Lengths run from 0 to 39, so the empty text is included.
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            text += QChar(units[random() % std::size(units)]);
        for (const char *lineBreak : breaks) {
            // Each text is checked with each of the three break kinds.
            ASSERT_EQ(utf8WithLineBreaks(text, lineBreak),
                      lineBreaksInUtf16(text, QString::fromLatin1(lineBreak)))
                << round << " " << lineBreak;
        }
    }
}
