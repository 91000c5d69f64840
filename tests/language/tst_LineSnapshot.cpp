#include "language/LineSnapshot.h"

#include "base/Utf8Positions.h"

#include "support/Utf8Cases.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string_view>

using namespace quillon;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList linesOf(const LineSnapshot &snapshot)
{
    QStringList lines;
    for (LineSnapshot::Reader reader(snapshot); reader.next();) {
        EXPECT_EQ(reader.index(), lines.size());
        lines << reader.line().toString();
    }
    return lines;
}

struct SplitCase
{
    QString text;
    QStringList lines;
};

TEST(LineSnapshot, SplitsAtCrLfCrAndLfAsTheEditorDoes)
{
    const SplitCase cases[] = {
        {u""_s, {u""_s}},
        {u"a"_s, {u"a"_s}},
        {u"a\n"_s, {u"a"_s, u""_s}},
        {u"\r\n"_s, {u""_s, u""_s}},
        {u"a\r\nb"_s, {u"a"_s, u"b"_s}},
        {u"a\rb"_s, {u"a"_s, u"b"_s}},
        {u"a\nb"_s, {u"a"_s, u"b"_s}},
        // LF CR is two breaks; so is CR CR LF.
        {u"a\n\rb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a\r\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a\r\nb\rc\nd\r"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u""_s}},
        // Other characters stay in their line, NUL, FF, VT and the Unicode separators included.
        {u"a\u0000\u000C\u000B\u0085\u2028b"_s, {u"a\u0000\u000C\u000B\u0085\u2028b"_s}},
    };
    for (const SplitCase &c : cases) {
        EXPECT_EQ(linesOf(LineSnapshot::fromText(c.text)), c.lines) << c.text.toStdString();
        EXPECT_EQ(linesOf(LineSnapshot::fromUtf8(c.text.toUtf8())), c.lines)
            << c.text.toStdString();
    }
}

// The buffer is decoded by the program's one rule for the editor's text, every case of it.
TEST(LineSnapshot, DecodesTheBufferAsTheEditorShowsIt)
{
    for (const Utf8Case &c : utf8Cases())
        EXPECT_EQ(linesOf(LineSnapshot::fromUtf8(c.bytes)), linesOf(LineSnapshot::fromText(c.text)))
            << c.name;
}

TEST(LineSnapshot, ADefaultSnapshotHasNoLinesAndCopiesShareTheText)
{
    EXPECT_EQ(linesOf(LineSnapshot()), QStringList());

    LineSnapshot copy;
    {
        const LineSnapshot original = LineSnapshot::fromText(u"one\ntwo");
        copy = original;
        LineSnapshot::Reader a(original), b(copy);
        ASSERT_TRUE(a.next() && b.next());
        EXPECT_EQ(a.line().utf16(), b.line().utf16());
    }
    EXPECT_EQ(linesOf(copy), (QStringList {u"one"_s, u"two"_s}));
}

// Each line of the editor's bytes is decoded on its own, into the reader's buffer, and reads as
// the same line of the whole text decoded at once: a sequence cut off by a break is one invalid
// byte and the break stays a break; long lines and lines longer than the ones before them grow the
// buffer.
TEST(LineSnapshot, LinesOfBytesReadAsTheWholeTextDecoded)
{
    const QByteArray cases[] = {
        "\xE2\x82\r\n\xAC x",
        "\xC3\nA\xC3\xA9\r\xF0\x9F\x98\x80\n\xED\xA0\x80",
        QByteArray("short\r\n") + QByteArray(5000, 'a') + "\xC3\xA9" + QByteArray(300, 'b')
            + "\nend",
        QByteArray(17, 'x') + '\r' + QByteArray(33, 'y') + "\r\n" + QByteArray(15, 'z') + '\n',
    };
    for (const QByteArray &bytes : cases)
        EXPECT_EQ(linesOf(LineSnapshot::fromUtf8(bytes)),
                  linesOf(LineSnapshot::fromText(decodeUtf8(bytes))))
            << bytes.toStdString();
}

// Blank is no document or no text at all; a break alone is text (two empty lines).
TEST(LineSnapshot, BlankIsNoDocumentOrNoText)
{
    EXPECT_TRUE(LineSnapshot().isBlank());
    EXPECT_TRUE(LineSnapshot::fromText(u"").isBlank());
    EXPECT_TRUE(LineSnapshot::fromUtf8("").isBlank());
    EXPECT_FALSE(LineSnapshot::fromText(u"\n").isBlank());
    EXPECT_FALSE(LineSnapshot::fromUtf8("\r").isBlank());
    EXPECT_FALSE(LineSnapshot::fromUtf8(" ").isBlank());
}

} // namespace
