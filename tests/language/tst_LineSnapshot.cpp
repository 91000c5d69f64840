#include "language/LineSnapshot.h"

#include "support/QtPrinters.h"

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

TEST(LineSnapshot, DecodesTheBufferAsTheEditorDoes)
{
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"caf\xC3\xA9\r\n\xE2\x82\xAC"_ba, {u"caf\u00E9"_s, u"\u20AC"_s}},
        {"\xF0\x9F\x98\x80!"_ba, {u"\U0001F600!"_s}},
        // Each byte that starts no valid sequence is one U+FFFD, the bytes after it read anew.
        {"a\xFF"
         "b"_ba,
         {u"a\uFFFDb"_s}},
        {"\xE2\x82\n\xE2"_ba, {u"\uFFFD\uFFFD"_s, u"\uFFFD"_s}},
        {"\xC0\x80"_ba, {u"\uFFFD\uFFFD"_s}}, // overlong
        {"\xED\xA0\x80"_ba, {u"\uFFFD\uFFFD\uFFFD"_s}}, // a surrogate
        {"\xF4\x90\x80\x80"_ba, {u"\uFFFD\uFFFD\uFFFD\uFFFD"_s}}, // above U+10FFFF
        {"\x80\r\xC3"_ba, {u"\uFFFD"_s, u"\uFFFD"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linesOf(LineSnapshot::fromUtf8(c.bytes)), c.lines)
            << c.bytes.toHex(' ').toStdString();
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

} // namespace
