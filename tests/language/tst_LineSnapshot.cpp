#include "language/LineSnapshot.h"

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
    for (qsizetype i = 0; i < snapshot.size(); ++i)
        lines << snapshot.line(i).toString();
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
    EXPECT_EQ(LineSnapshot().size(), 0);
    EXPECT_TRUE(LineSnapshot().isEmpty());

    LineSnapshot copy;
    {
        const LineSnapshot original = LineSnapshot::fromText(u"one\ntwo");
        copy = original;
        EXPECT_EQ(copy.line(1).utf16(), original.line(1).utf16());
    }
    EXPECT_EQ(linesOf(copy), (QStringList {u"one"_s, u"two"_s}));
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
