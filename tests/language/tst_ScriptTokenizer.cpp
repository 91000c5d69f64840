/*
 * Checks the script tokenizer against a table of fixed cases, a few direct calls and several
 * properties over seeded random text. The table is run through tokenizeLines, with one instance
 * carrying the range from line to line. The properties cover three things: tokens must tile each
 * line, the LabelLookahead table must agree with labelAheadDirect, and reading the text in one
 * pass, line by line, or line by line with the range stored and restored must give the same
 * tokens. The last test drives ReferenceTokenizer, a literal one-code-unit-at-a-time reading of
 * the rules, in lockstep with ScriptTokenizer, including arbitrary range bytes and lines abandoned
 * midway.
 */
#include "Tokens.h"

#include "base/AsciiText.h"
#include "language/KeywordTable.h"
#include "language/LabelLookahead.h"
#include "language/ScriptTokenizer.h"
#include "language/UserCommands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <string_view>

using namespace quillon;
using namespace quillon::test;
using namespace std::string_view_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// The size is passed explicitly rather than relying on a terminator, so embedded NULs from the
// "\0"sv cases stay in the string.
QString qs(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// One expected token: its start within its own line, its exact text and its kind. The views point
// at string literals, so the Cases table can stay const.
struct ExpectedTok
{
    int pos;
    std::u16string_view text;
    TokenKind kind;
};

// Lines are fed in order to a single instance that starts at rangeIn. The tokens of all lines are
// concatenated, with positions restarting at 0 on each line, and rangeOut is the range left after
// the last line.
struct Case
{
    std::vector<std::u16string_view> lines;
    RangeState rangeIn;
    std::vector<ExpectedTok> tokens; // of all lines, in order
    RangeState rangeOut;
};

// Every case is read by one instance with the range carried from line to line.
const Case Cases[] = {
    // Words, blanks and punctuation.
    {{u"mov eax, 1"},
     RangeState::Unknown,
     {{0, u"mov", TokenKind::Commands},
      {3, u" ", TokenKind::Unknown},
      {4, u"eax", TokenKind::Registers},
      {7, u",", TokenKind::Unknown},
      {8, u" ", TokenKind::Unknown},
      {9, u"1", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"MOV EAX"},
     RangeState::Unknown,
     {{0, u"MOV", TokenKind::Commands},
      {3, u" ", TokenKind::Unknown},
      {4, u"EAX", TokenKind::Registers}},
     RangeState::Unknown},
    {{u"(eax)"},
     RangeState::Unknown,
     {{0, u"(", TokenKind::Unknown}, {1, u"eax)", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"[eax]"},
     RangeState::Unknown,
     {{0, u"[", TokenKind::Unknown},
      {1, u"eax", TokenKind::Registers},
      {4, u"]", TokenKind::Unknown}},
     RangeState::Unknown},
    {{u"ret.", u"eax=1", u"a\tb"},
     RangeState::Unknown,
     {{0, u"ret.", TokenKind::Identifier},
      {0, u"eax=1", TokenKind::Identifier},
      {0, u"a", TokenKind::Identifier},
      {1, u"\t", TokenKind::Unknown},
      {2, u"b", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"caf\u00e9x"},
     RangeState::Unknown,
     {{0, u"caf", TokenKind::Identifier},
      {3, u"\u00e9", TokenKind::Unknown},
      {4, u"x", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"\U0001F600!"},
     RangeState::Unknown,
     {{0, u"\xD83D", TokenKind::Unknown},
      {1, u"\xDE00", TokenKind::Unknown},
      {2, u"!", TokenKind::Identifier}},
     RangeState::Unknown},
    // Lowered one code unit for one: the Kelvin sign reads as "k"; the token keeps the original.
    {{u"\u212Aey \u0130f"},
     RangeState::Unknown,
     {{0, u"\u212Aey", TokenKind::Commands},
      {3, u" ", TokenKind::Unknown},
      {4, u"\u0130", TokenKind::Unknown},
      {5, u"f", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"a\r\nb"},
     RangeState::Unknown,
     {{0, u"a", TokenKind::Identifier},
      {1, u"\r\n", TokenKind::Unknown},
      {3, u"b", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"a\0b"sv, u"\n\r"},
     RangeState::Unknown,
     {{0, u"a", TokenKind::Identifier},
      {1, u"\0"sv, TokenKind::Null},
      {2, u"b", TokenKind::Identifier},
      {0, u"\n", TokenKind::Unknown},
      {1, u"\r", TokenKind::Unknown}},
     RangeState::Unknown},

    // Labels.
    {{u"  Found:"},
     RangeState::Unknown,
     {{0, u" ", TokenKind::Unknown},
      {1, u" ", TokenKind::Unknown},
      {2, u"Found:", TokenKind::Label}},
     RangeState::Unknown},
    {{u"start: mov eax, 1"},
     RangeState::Unknown,
     {{0, u"start:", TokenKind::Label},
      {6, u" ", TokenKind::Unknown},
      {7, u"mov", TokenKind::Commands},
      {10, u" ", TokenKind::Unknown},
      {11, u"eax", TokenKind::Registers},
      {14, u",", TokenKind::Unknown},
      {15, u" ", TokenKind::Unknown},
      {16, u"1", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"mov eax, x:"},
     RangeState::Unknown,
     {{0, u"mov eax, x:", TokenKind::Label}},
     RangeState::Unknown},
    {{u"mov:", u"#inc:"},
     RangeState::Unknown,
     {{0, u"mov:", TokenKind::Label}, {0, u"#inc:", TokenKind::Label}},
     RangeState::Unknown},
    {{u"x:y:z"},
     RangeState::Unknown,
     {{0, u"x:", TokenKind::Label}, {2, u"y:", TokenKind::Label}, {4, u"z", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"x // note: y"},
     RangeState::Unknown,
     {{0, u"x", TokenKind::Identifier},
      {1, u" ", TokenKind::Unknown},
      {2, u"// note: y", TokenKind::Comment}},
     RangeState::LineComment},
    {{u"msg \"a:b\""},
     RangeState::Unknown,
     {{0, u"msg", TokenKind::Commands},
      {3, u" ", TokenKind::Unknown},
      {4, u"\"a:b\"", TokenKind::String}},
     RangeState::Unknown},
    // A "//" inside a string still ends the label test.
    {{u"x \"//\" :"},
     RangeState::Unknown,
     {{0, u"x", TokenKind::Identifier},
      {1, u" ", TokenKind::Unknown},
      {2, u"\"//\"", TokenKind::String},
      {6, u" ", TokenKind::Unknown},
      {7, u":", TokenKind::Unknown}},
     RangeState::Unknown},
    // A double quote inside a comment still counts for the label test.
    {{u"x /*\"*/ :"},
     RangeState::Unknown,
     {{0, u"x", TokenKind::Identifier},
      {1, u" ", TokenKind::Unknown},
      {2, u"/*", TokenKind::Comment},
      {4, u"\"*/", TokenKind::Comment},
      {7, u" ", TokenKind::Unknown},
      {8, u":", TokenKind::Unknown}},
     RangeState::Unknown},
    // The label test decides on a later colon; the label ends at the first one after its start.
    {{u"lbl \"x:y\" z:"},
     RangeState::Unknown,
     {{0, u"lbl \"x:", TokenKind::Label},
      {7, u"y", TokenKind::Identifier},
      {8, u"\" z:", TokenKind::String}},
     RangeState::String},
    {{u"x /* : */ y:"},
     RangeState::Unknown,
     {{0, u"x /* :", TokenKind::Label},
      {6, u" ", TokenKind::Unknown},
      {7, u"*", TokenKind::Unknown},
      {8, u"/", TokenKind::Identifier},
      {9, u" ", TokenKind::Unknown},
      {10, u"y:", TokenKind::Label}},
     RangeState::Unknown},
    // A line break inside the text ends the label test.
    {{u"x\r\n:"},
     RangeState::Unknown,
     {{0, u"x", TokenKind::Identifier},
      {1, u"\r\n", TokenKind::Unknown},
      {3, u":", TokenKind::Unknown}},
     RangeState::Unknown},

    // Strings and brace groups.
    {{u"EVAL \"Found at {$RESULT}\""},
     RangeState::Unknown,
     {{0, u"EVAL", TokenKind::Commands},
      {4, u" ", TokenKind::Unknown},
      {5, u"\"Found at ", TokenKind::String},
      {15, u"{$RESULT}", TokenKind::InBraces},
      {24, u"\"", TokenKind::String}},
     RangeState::Unknown},
    {{u"\"abc\"{x}def"},
     RangeState::Unknown,
     {{0, u"\"abc\"", TokenKind::String},
      {5, u"{x}", TokenKind::InBraces},
      {8, u"def", TokenKind::String}},
     RangeState::String},
    {{u"\"ab{x}"},
     RangeState::Unknown,
     {{0, u"\"ab", TokenKind::String},
      {3, u"{x}", TokenKind::InBraces},
      {6, u"", TokenKind::String}},
     RangeState::String},
    {{u"\"q\"{x}{y}z"},
     RangeState::Unknown,
     {{0, u"\"q\"", TokenKind::String},
      {3, u"{x}", TokenKind::InBraces},
      {6, u"", TokenKind::String},
      {6, u"{y}", TokenKind::InBraces},
      {9, u"z", TokenKind::String}},
     RangeState::String},
    {{u"", u"{a{b}c}"},
     RangeState::Unknown,
     {{0, u"{a{b}", TokenKind::InBraces},
      {5, u"c", TokenKind::Identifier},
      {6, u"}", TokenKind::Unknown}},
     RangeState::Unknown},
    // A string left open on one line does not resume after a group at the start of the next.
    {{u"\"abc", u"{x}y"},
     RangeState::Unknown,
     {{0, u"\"abc", TokenKind::String},
      {0, u"{x}", TokenKind::InBraces},
      {3, u"y", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"\"s\"}x", u"{abc", u"x"},
     RangeState::Unknown,
     {{0, u"\"s\"", TokenKind::String},
      {3, u"}", TokenKind::Unknown},
      {4, u"x", TokenKind::Identifier},
      {0, u"{abc", TokenKind::InBraces},
      {0, u"x", TokenKind::Identifier}},
     RangeState::InBraces},
    {{u"\"ab\r\nc"},
     RangeState::Unknown,
     {{0, u"\"ab", TokenKind::String},
      {3, u"\r\n", TokenKind::Unknown},
      {5, u"c", TokenKind::Identifier}},
     RangeState::String},

    // Directives and hex strings.
    {{u"#LOG", u"#inc", u"#include"},
     RangeState::Unknown,
     {{0, u"#LOG", TokenKind::Directives},
      {0, u"#inc", TokenKind::Directives},
      {0, u"#include", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"#6A00E8#", u"##"},
     RangeState::Unknown,
     {{0, u"#6A00E8#", TokenKind::HexString}, {0, u"##", TokenKind::HexString}},
     RangeState::Unknown},
    {{u"#12 34"},
     RangeState::Unknown,
     {{0, u"#12 34", TokenKind::HexString}},
     RangeState::HexString},
    {{u"#"}, RangeState::Unknown, {{0, u"#", TokenKind::HexString}}, RangeState::HexString},
    {{u"#i", u"#in", u"#lo"},
     RangeState::Unknown,
     {{0, u"#i", TokenKind::HexString},
      {0, u"#in", TokenKind::HexString},
      {0, u"#lo", TokenKind::HexString}},
     RangeState::HexString},

    // Comments.
    {{u"a / b"},
     RangeState::Unknown,
     {{0, u"a", TokenKind::Identifier},
      {1, u" ", TokenKind::Unknown},
      {2, u"/", TokenKind::Identifier},
      {3, u" ", TokenKind::Unknown},
      {4, u"b", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"/*", u"b */ c"},
     RangeState::Unknown,
     {{0, u"/*", TokenKind::Comment},
      {0, u"b */", TokenKind::Comment},
      {4, u" ", TokenKind::Unknown},
      {5, u"c", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"/*", u"", u"x"},
     RangeState::Unknown,
     {{0, u"/*", TokenKind::Comment}, {0, u"x", TokenKind::Comment}},
     RangeState::BlockComment},
    {{u"/*x*/y"},
     RangeState::Unknown,
     {{0, u"/*", TokenKind::Comment},
      {2, u"x*/", TokenKind::Comment},
      {5, u"y", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"a*"}, RangeState::BlockComment, {{0, u"a*", TokenKind::Comment}}, RangeState::BlockComment},
    {{u"*/"}, RangeState::BlockComment, {{0, u"*/", TokenKind::Comment}}, RangeState::Unknown},
    // Line breaks and NUL stay tokens of their own inside a block comment.
    {{u"\r\nx\0*/y"sv},
     RangeState::BlockComment,
     {{0, u"\r\n", TokenKind::Unknown},
      {2, u"x\0*/"sv, TokenKind::Comment},
      {6, u"y", TokenKind::Identifier}},
     RangeState::Unknown},
    {{u"\0x"sv},
     RangeState::BlockComment,
     {{0, u"\0"sv, TokenKind::Null}, {1, u"x", TokenKind::Comment}},
     RangeState::BlockComment},
    {{u"*/ x"},
     RangeState::Unknown,
     {{0, u"*", TokenKind::Unknown},
      {1, u"/", TokenKind::Identifier},
      {2, u" ", TokenKind::Unknown},
      {3, u"x", TokenKind::Identifier}},
     RangeState::Unknown},
    // Nothing resets the range at a line end.
    {{u"// c", u"mov"},
     RangeState::Unknown,
     {{0, u"// c", TokenKind::Comment}, {0, u"mov", TokenKind::Commands}},
     RangeState::LineComment},
    {{u"x"}, RangeState::HexString, {{0, u"x", TokenKind::Identifier}}, RangeState::HexString},
};

// Each case is converted to QStrings and Tok values before comparing. SCOPED_TRACE joins the lines
// with '|' so a failure names its case.
TEST(ScriptTokenizer, TokenizesLinesAsExpected)
{
    for (const Case &c : Cases) {
        QStringList lines;
        for (const std::u16string_view line : c.lines)
            lines.append(qs(line));
        SCOPED_TRACE(lines.join(u'|').toStdString());
        std::vector<Tok> expected;
        for (const ExpectedTok &t : c.tokens)
            expected.push_back({t.pos, qs(t.text), t.kind});
        const Tokenized got = tokenizeLines(lines, c.rangeIn);
        EXPECT_EQ(got.tokens, expected);
        // Both sides are compared as int so a mismatch prints numbers.
        EXPECT_EQ(int(got.rangeOut), int(c.rangeOut));
    }
}

// The end-of-line position is sticky: next() there leaves an empty Null token at the line length.
// Before any line is set, the tokenizer already reports the end.
TEST(ScriptTokenizer, EndOfLineTokenStaysCurrent)
{
    ScriptTokenizer t;
    EXPECT_TRUE(t.atEol()); // no line yet
    t.next();
    EXPECT_TRUE(t.atEol());

    t.setLine(u"ab"_s);
    EXPECT_EQ(t.token(), u"ab");
    t.next();
    ASSERT_TRUE(t.atEol());
    EXPECT_EQ(t.tokenKind(), TokenKind::Null);
    EXPECT_EQ(t.tokenKindNumber(), 13);
    EXPECT_EQ(t.tokenPos(), 2);
    EXPECT_TRUE(t.token().isEmpty());
    // Repeated next() calls at the end of a line must neither move the position nor produce text;
    // the random tests depend on this to stop their loops.
    for (int i = 0; i < 3; ++i) {
        t.next();
        EXPECT_TRUE(t.atEol());
        EXPECT_EQ(t.tokenPos(), 2);
        EXPECT_TRUE(t.token().isEmpty());
    }

    // An empty line goes straight to the end-of-line state, with no token to read first.
    t.setLine(QString()); // an empty line yields no token
    EXPECT_TRUE(t.atEol());
}

TEST(ScriptTokenizer, RangeIsTheLowestByteOfTheStoredValue)
{
    ScriptTokenizer t;
    t.setRange(0x102);
    EXPECT_EQ(t.range(), quintptr(RangeState::BlockComment));
    t.setLine(u"x */ y"_s);
    EXPECT_EQ(t.tokenKind(), TokenKind::Comment);
    EXPECT_EQ(t.token(), u"x */");

    // Values without a name are carried like the others and change nothing.
    t.setRange(0xFF);
    t.setLine(u"a"_s);
    EXPECT_EQ(t.tokenKind(), TokenKind::Identifier);
    EXPECT_EQ(t.range(), quintptr(0xFF));

    // resetRange returns to Unknown whatever value was stored before.
    t.resetRange();
    EXPECT_EQ(t.range(), quintptr(RangeState::Unknown));
}

// User command names are expected to match regardless of case ("mycmd" and "MyCmd") and only as
// whole words, so "mycmd2" stays an Identifier. A name that is also a keyword ("EAX") keeps its
// keyword kind, and a trailing colon still makes a Label.
TEST(ScriptTokenizer, UserCommandsAreCommandsAndKeywordsKeepTheirKind)
{
    UserCommands commands;
    commands.setNames({u"MYCMD"_s, u"EAX"_s});
    ScriptTokenizer t;
    t.setUserCommands(commands.snapshot());
    const Tokenized got = tokenizeLines(t, {u"mycmd MyCmd eax mycmd2"_s, u"mycmd: x"_s});
    const std::vector<Tok> expected = {
        {0, u"mycmd"_s, TokenKind::Commands},     {5, u" "_s, TokenKind::Unknown},
        {6, u"MyCmd"_s, TokenKind::Commands},     {11, u" "_s, TokenKind::Unknown},
        {12, u"eax"_s, TokenKind::Registers},     {15, u" "_s, TokenKind::Unknown},
        {16, u"mycmd2"_s, TokenKind::Identifier}, {0, u"mycmd:"_s, TokenKind::Label},
        {6, u" "_s, TokenKind::Unknown},          {7, u"x"_s, TokenKind::Identifier},
    };
    EXPECT_EQ(got.tokens, expected);

    // Clearing the snapshot with nullptr turns the same word back into a plain Identifier.
    t.setUserCommands(nullptr);
    t.setLine(u"mycmd"_s);
    EXPECT_EQ(t.tokenKind(), TokenKind::Identifier);
}

// --- Properties over random text --------------------------------------------------------------

const std::u16string_view Alphabet = u"\"{}#/*:\r\n\0 abXz019$!(.\u00e9\u212A\xD83D\xDE00"sv;

// Picks up to maxLength units from Alphabet. Picking the high surrogate appends the whole pair,
// and picking the low surrogate adds nothing, so the text never holds a lone surrogate. The result
// can therefore hold up to twice maxLength code units.
QString randomText(std::mt19937 &rng, int maxLength)
{
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    QString text;
    for (int n = length(rng); n > 0; --n) {
        const char16_t c = Alphabet[pick(rng)];
        if (c == 0xD83D) // keep the surrogate pair together
            text += QChar(0xD83D) + QChar(0xDE00);
        else if (c != 0xDE00)
            text += QChar(c);
    }
    return text;
}

// The tokens of a line tile it exactly, the end of line comes within 2 * length + 2 steps, and no
// token leaves the transient label range behind.
TEST(ScriptTokenizer, TokensTileEveryLineAndEnd)
{
    // A fixed seed makes every round reproducible when a trace is printed.
    std::mt19937 rng(20240611);
    ScriptTokenizer t;
    for (int round = 0; round < 20000; ++round) {
        const QString line = randomText(rng, 40);
        SCOPED_TRACE(line.toStdString());
        t.setLine(line);
        int expectedStart = 0;
        int steps = 0;
        while (!t.atEol()) {
            // Each token must start exactly where the previous one ended and match the line's text
            // there; this is what "tile" means.
            ASSERT_EQ(t.tokenPos(), expectedStart);
            ASSERT_EQ(t.token(), QStringView(line).sliced(expectedStart, t.token().size()));
            // Label is a transient range inside a single step and must never be visible between
            // tokens.
            ASSERT_NE(t.range(), quintptr(RangeState::Label));
            expectedStart += int(t.token().size());
            // Empty String tokens can occur, for example after a brace group, so the step count
            // may exceed the length; the bound 2 * length + 2 still catches a tokenizer that stops
            // advancing.
            ASSERT_LE(++steps, 2 * line.size() + 2);
            t.next();
        }
        // Reaching the end means the tokens covered the whole line, and the end position sits at
        // its length.
        EXPECT_EQ(expectedStart, line.size());
        EXPECT_EQ(t.tokenPos(), line.size());
    }
}

// The label test read forward from each word agrees with the table built once per line: all
// short lines over the characters that matter, then long random ones.
TEST(ScriptTokenizer, LabelLookaheadAgreesWithTheDirectTest)
{
    // Only the units that the label test reacts to: comment markers, the double quote, the colon,
    // line breaks, one letter and a space.
    const std::u16string_view chars = u"/*\":\r\na "sv;
    LabelLookahead table;
    auto check = [&table](const QString &line) {
        // The table is built once per line from the text and its last colon, then queried at every
        // index including the end; the first disagreement stops the whole test.
        table.build(line, line.lastIndexOf(u':'));
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (table.labelAt(i) != labelAheadDirect(line, i)) {
                ADD_FAILURE() << "line \"" << line.toStdString() << "\" at " << i;
                return false;
            }
        }
        return true;
    };
    // Enumerates every string of length 0 to 6 over chars. digits is an odometer in base
    // chars.size(), and length 0 checks only the empty line.
    for (int length = 0; length <= 6; ++length) {
        std::vector<std::size_t> digits(std::size_t(length), 0);
        for (;;) {
            QString line;
            for (const std::size_t d : digits)
                line += QChar(chars[d]);
            if (!check(line))
                return;
            // Increment with carry: a digit that wraps to chars.size() resets to 0 and carries
            // into the next one. When the carry runs off the end (k == size), every combination
            // has been checked.
            std::size_t k = 0;
            while (k < digits.size() && ++digits[k] == chars.size())
                digits[k++] = 0;
            if (k == digits.size())
                break;
        }
    }
    // After the exhaustive pass, 2000 long random lines of 300 units reach deeper nesting of
    // quotes and comments than 6 units allow.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    for (int round = 0; round < 2000; ++round) {
        QString line;
        for (int n = 0; n < 300; ++n)
            line += QChar(chars[pick(rng)]);
        if (!check(line))
            return;
    }
}

// Three ways of reading the same text give the same tokens: the whole text as one line (its line
// breaks become tokens of their own), line by line with the range carried in one instance (the
// scan threads), and line by line with the range stored per line and set again (the editor).
TEST(ScriptTokenizer, LineByLineAndOnePassAgree)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        QStringList lines;
        for (int n = std::uniform_int_distribution<int>(1, 6)(rng); n > 0; --n)
            lines.append(randomText(rng, 16).remove(u'\r').remove(u'\n'));
        const QString text = lines.join(u"\r\n");
        SCOPED_TRACE(text.toStdString());

        // One pass; map each token back to its line.
        std::vector<Tok> onePass;
        {
            ScriptTokenizer t;
            t.setLine(text);
            int lineStart = 0;
            for (int line = 0; !t.atEol(); t.next()) {
                // A "\r\n" token exactly at the end of the current line is a separator. It is
                // skipped, and the next line starts 2 units after this line's text.
                if (t.token() == u"\r\n" && t.tokenPos() == lineStart + lines[line].size()) {
                    lineStart += int(lines[line++].size()) + 2;
                    continue;
                }
                // Positions are rebased to the current line so they compare with the line-by-line
                // readings.
                onePass.push_back({t.tokenPos() - lineStart, t.token().toString(), t.tokenKind()});
            }
        }

        // tokenizeLines with its default range reads the lines the way the scan threads do, with
        // one instance carrying the range.
        const Tokenized carried = tokenizeLines(lines);
        EXPECT_EQ(onePass, carried.tokens);

        std::vector<Tok> editor;
        // Only the range value survives between lines. The first line starts from resetRange, and
        // each later line restores the value stored after the previous one.
        quintptr stored = 0;
        for (int i = 0; i < lines.size(); ++i) {
            ScriptTokenizer t; // a fresh instance per line: nothing but the range may carry over
            if (i == 0)
                t.resetRange();
            else
                t.setRange(stored);
            const Tokenized one = tokenizeLines(t, {lines[i]});
            editor.insert(editor.end(), one.tokens.begin(), one.tokens.end());
            stored = t.range();
        }
        EXPECT_EQ(editor, carried.tokens);
        if (HasFailure())
            return;
    }
}

// --- Against a plain reading of the rules -------------------------------------------------------

// The rules read literally, one code unit at a time, without any of the tokenizer's shortcuts:
// a lowered copy of the line, the label test read forward from every word, the keywords looked up
// by name.
class ReferenceTokenizer
{
public:
    // The commands pointer is only read and may be null. Keywords are looked up by the lowered
    // word in a map built from KeyWords.
    explicit ReferenceTokenizer(const UserCommandSet *commands)
        : m_commands(commands)
    {
        for (const Keyword &k : KeyWords)
            m_keywords.emplace(k.word, k.kind);
    }

    // Public, so the test can set any byte, including values RangeState does not name, exactly as
    // it does on the tokenizer.
    RangeState range = RangeState::Unknown;

    // The lowered copy maps one code unit to one. A unit whose lowercase lies outside the BMP is
    // kept unchanged, and surrogates are lowered one at a time. m_kind is reset to Null so a '{'
    // at the start of the line cannot resume a string from the previous line.
    void setLine(const QString &text)
    {
        m_line = text;
        m_copy.clear();
        for (const QChar c : text) {
            const char32_t lower = QChar::toLower(char32_t(c.unicode()));
            m_copy.push_back(lower <= 0xFFFF ? char16_t(lower) : c.unicode());
        }
        m_pos = 0;
        m_kind = TokenKind::Null;
        next();
    }
    // The end of line is a virtual NUL at index size, read as a Null token by single(). So the
    // line has ended once m_pos has passed it, leaving an empty token at the line length.
    bool eol() const { return m_pos == int(m_copy.size()) + 1; }
    Tok token() const { return {m_start, m_line.mid(m_start, m_pos - m_start), m_kind}; }

    void next()
    {
        m_start = m_pos;
        if (range == RangeState::BlockComment) {
            const char16_t c = at(m_pos);
            if (c == 0 || c == '\n' || c == '\r') {
                single(c);
                return;
            }
            m_kind = TokenKind::Comment;
            do {
                if (at(m_pos) == '*' && at(m_pos + 1) == '/') {
                    m_pos += 2;
                    range = RangeState::Unknown;
                    return;
                }
                advance();
            } while (!atLineEnd(m_pos));
            return;
        }
        // The resume flag survives only if the token just read was a brace group closed by '}'
        // directly before this position. At position 0 nothing resumes, which matches the case
        // where "{x}y" on the next line leaves the string closed.
        if (!(m_pos > 0 && at(m_pos - 1) == '}'))
            m_resume = false;
        // A resumed string has no opening quote. It reads to the closing quote or the next '{',
        // and it may be empty: "\"ab{x}" ends with an empty String token at 6.
        if (m_resume) {
            m_resume = false;
            range = RangeState::String;
            readTo('"', '{');
            m_kind = TokenKind::String;
            return;
        }
        const char16_t c = at(m_pos);
        if (c == '"') {
            ++m_pos;
            range = RangeState::String;
            readTo('"', '{');
            m_kind = TokenKind::String;
        } else if (c == '#') {
            // On the lowered copy, "#inc" and "#log" in any case go to word(), which then decides
            // between Directives, Identifier (as for "#include") or Label. Any other '#' starts a
            // hex string up to the next '#'.
            if ((at(m_pos + 1) == 'i' && at(m_pos + 2) == 'n' && at(m_pos + 3) == 'c')
                || (at(m_pos + 1) == 'l' && at(m_pos + 2) == 'o' && at(m_pos + 3) == 'g')) {
                word();
                return;
            }
            ++m_pos;
            range = RangeState::HexString;
            readTo('#');
            m_kind = TokenKind::HexString;
        } else if (c == '/') {
            ++m_pos;
            m_kind = TokenKind::Comment;
            if (at(m_pos) == '/') {
                ++m_pos;
                range = RangeState::LineComment;
                while (!atLineEnd(m_pos))
                    advance();
            } else if (at(m_pos) == '*') {
                ++m_pos;
                range = RangeState::BlockComment;
            } else {
                m_kind = TokenKind::Identifier;
            }
        } else if (c == '{') {
            if (m_kind == TokenKind::String)
                m_resume = true;
            ++m_pos;
            range = RangeState::InBraces;
            readTo('}');
            m_kind = TokenKind::InBraces;
        } else if (c < 0x80 && (std::isalnum(int(c)) || c == '!' || c == '$' || c == '_')) {
            word();
        } else {
            single(c);
        }
    }

private:
    // Reading past the end gives NUL, which is what turns the line end into a Null token.
    char16_t at(int p) const { return p < int(m_copy.size()) ? m_copy[std::size_t(p)] : u'\0'; }
    bool atLineEnd(int p) const
    {
        return p >= int(m_copy.size()) || at(p) == '\n' || at(p) == '\r';
    }
    // Never steps onto a line end, so CR, LF and the end of the text are always left for the next
    // token.
    void advance()
    {
        if (!atLineEnd(m_pos))
            ++m_pos;
    }
    // Units that may continue a word once started. Colon, slash, star, quote, comma, brackets and
    // space are excluded. For example, "(eax)" gives a single '(' and then the word "eax)".
    static bool identChar(char16_t c)
    {
        return c != 0
            && std::u16string_view(u"!#$'().0123456789=?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_`"
                                   u"abcdefghijklmnopqrstuvwxyz~")
                   .find(c)
            != std::u16string_view::npos;
    }
    // Repeats: consume the closing unit and stop with the range cleared; advance; until the line
    // ends. stopBefore also stops, without consuming it.
    void readTo(char16_t closing, char16_t stopBefore = 0)
    {
        do {
            if (at(m_pos) == closing) {
                ++m_pos;
                range = RangeState::Unknown;
                return;
            }
            if (stopBefore && at(m_pos) == stopBefore) {
                range = RangeState::Unknown;
                return;
            }
            advance();
        } while (!atLineEnd(m_pos));
    }

    // A CR followed by LF forms one token. NUL gets kind Null; every other unit gets Unknown.
    void single(char16_t c)
    {
        ++m_pos;
        if (c == '\r' && at(m_pos) == '\n')
            ++m_pos;
        m_kind = c == 0 ? TokenKind::Null : TokenKind::Unknown;
    }

    void word()
    {
        bool inComment = false;
        bool inString = false;
        for (int i = m_pos; !atLineEnd(i); ++i) {
            if (at(i) == '/' && at(i + 1) == '/')
                break;
            if (at(i) == '/' && at(i + 1) == '*')
                inComment = true;
            if (at(i) == '*' && at(i + 1) == '/')
                inComment = false;
            if (at(i) == '"')
                inString = !inString;
            if (at(i) == ':' && !inComment && !inString) {
                while (at(m_pos) != ':') // the label ends at the first colon after its start
                    ++m_pos;
                ++m_pos;
                range = RangeState::Unknown;
                m_kind = TokenKind::Label;
                return;
            }
        }
        // Without a label, the word extends over identChar units. Its lowered form is looked up as
        // a keyword, and only a non-keyword is then checked against the user commands.
        int end = m_pos;
        while (identChar(at(end)))
            ++end;
        const std::u16string word(m_copy.begin() + m_pos, m_copy.begin() + end);
        const auto keyword = m_keywords.find(word);
        m_kind = keyword != m_keywords.end() ? keyword->second : TokenKind::Identifier;
        if (m_kind == TokenKind::Identifier && m_commands
            && m_commands->contains(QStringView(word.data(), qsizetype(word.size()))))
            m_kind = TokenKind::Commands;
        m_pos = end;
    }

    const UserCommandSet *m_commands;
    std::map<std::u16string, TokenKind> m_keywords;
    QString m_line;
    // The lowered copy drives every decision, while m_line supplies the token text in its original
    // case.
    std::u16string m_copy;
    int m_pos = 0;
    int m_start = 0;
    TokenKind m_kind = TokenKind::Null;
    // Set when a '{' follows a String token, and consumed by the token right after the matching
    // '}'.
    bool m_resume = false;
};

// Random lines made of every ASCII code unit, some outside ASCII (a letter that lowers to ASCII,
// one that does not, surrogates, the largest units), keywords in any case, user command names and
// words longer than any keyword; read by both with the range carried over, set to any byte now
// and then (even in the middle of a line), and lines left early.
TEST(ScriptTokenizer, AgreesWithAPlainReadingOfTheRules)
{
    // Names cover mixed case, a keyword (EAX), a single letter, lengths beyond any keyword, and a
    // first unit outside ASCII.
    const QStringList names
        = {u"MyCmd"_s,  u"EAX"_s, u"k"_s, u"averyveryverylongcommandname"_s, u"sixteen_letters_"_s,
           u"\u212Aa"_s};
    const UserCommandSnapshot commands = std::make_shared<const UserCommandSet>(names);
    QStringList pieces;
    // Every ASCII unit is a piece of its own, including NUL, CR and LF.
    for (char16_t c = 0; c < 0x80; ++c)
        pieces.append(QString(QChar(c)));
    for (const char16_t c : u"\u00e9\u0130\u212A\u00c0\xD83D\xDE00\uFFFF\u8000")
        pieces.append(QString(QChar(c)));
    // Keywords appear both as listed and upper-cased by asciiUpper, so case folding is exercised
    // on every one of them.
    for (const Keyword &k : KeyWords) {
        pieces.append(qs(k.word));
        pieces.append(asciiUpper(qs(k.word)));
    }
    for (const QString &name : names)
        pieces.append(name);
    pieces.append({u"abcdefghijklmnopq"_s, u"$result_12345678901"_s, u"#Inc"_s, u"//"_s, u"/*"_s,
                   u"*/"_s, u"{"_s, u"}"_s, u"\""_s, u"\":"_s, u"lbl:"_s, u"    "_s, u"\r\n"_s});

    std::mt19937 rng(4242);
    const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 1500; ++round) {
        ScriptTokenizer tokenizer;
        // Odd rounds give both readers the user commands, and even rounds give neither.
        ReferenceTokenizer reference(round % 2 ? commands.get() : nullptr);
        if (round % 2)
            tokenizer.setUserCommands(commands);
        std::vector<Tok> got;
        std::vector<Tok> expected;
        QStringList lines;
        for (int n = 1 + below(8); n > 0; --n) {
            QString line;
            // One line in five is long (up to 119 pieces); the others have up to 15.
            for (int k = below(5) == 0 ? below(120) : below(16); k > 0; --k)
                line += pieces[below(int(pieces.size()))];
            lines.append(line);
            // Before about one line in six, both readers get the same arbitrary byte as their
            // range, so unnamed values must behave alike and round-trip through range().
            if (below(6) == 0) {
                const int range = below(256);
                tokenizer.setRange(quintptr(range));
                reference.range = RangeState(range);
            }
            // About one line in five is abandoned after 0 to 5 tokens, so the next setLine must
            // not depend on having reached the end.
            const int stopAfter = below(5) == 0 ? below(6) : -1;
            tokenizer.setLine(line);
            reference.setLine(line);
            for (int t = 0; !reference.eol() && t != stopAfter; ++t) {
                got.push_back(
                    {tokenizer.tokenPos(), tokenizer.token().toString(), tokenizer.tokenKind()});
                expected.push_back(reference.token());
                // A range in 0..7 is set between tokens now and then, in the middle of a line.
                if (below(40) == 0) { // a range set between two tokens
                    const int range = below(8);
                    tokenizer.setRange(quintptr(range));
                    reference.range = RangeState(range);
                }
                tokenizer.next();
                reference.next();
            }
            // Even after an early stop, both readers must agree on the end state and on the range
            // they hold.
            EXPECT_EQ(tokenizer.atEol(), reference.eol());
            EXPECT_EQ(tokenizer.range(), quintptr(reference.range));
            if (HasFailure())
                break;
        }
        // The first round with differing tokens ends the test, printing the lines joined with '|'.
        ASSERT_EQ(got, expected) << lines.join(u'|').toStdString();
    }
}

} // namespace
