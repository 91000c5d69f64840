#include "language/LineSnapshot.h"
#include "language/ScriptScans.h"
#include "language/UserCommands.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace quillon {
inline void PrintTo(const ScannedLabel &label, std::ostream *os)
{
    *os << '{' << label.name.toStdString() << " @" << label.line << '}';
}
inline void PrintTo(const ScannedVariable &use, std::ostream *os)
{
    *os << '{' << use.name.toStdString() << " @" << use.line << ':' << use.column << " \""
        << use.lineText.toStdString() << "\"}";
}
} // namespace quillon

using namespace quillon;
using namespace Qt::Literals::StringLiterals;

namespace {

QString qs(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

const StopRequested Never = [] { return false; };

QList<ScannedLabel> labelsOf(std::u16string_view text, const UserCommandSnapshot &commands = {})
{
    const auto labels = scanLabels(LineSnapshot::fromText(qs(text)), commands, Never);
    EXPECT_TRUE(labels.has_value());
    return labels.value_or(QList<ScannedLabel>());
}

QList<ScannedVariable> usesOf(std::u16string_view text, bool onlyDeclared,
                              const UserCommandSnapshot &commands = {})
{
    const auto uses
        = scanIdentifiers(LineSnapshot::fromText(qs(text)), commands, onlyDeclared, Never);
    EXPECT_TRUE(uses.has_value());
    return uses.value_or(QList<ScannedVariable>());
}

struct LabelCase
{
    std::u16string_view text; // lines separated by the line breaks written in it
    QList<ScannedLabel> labels;
};

TEST(ScanLabels, ListsTheFirstLabelOfEachLineOutsideCommentsAndStrings)
{
    const LabelCase cases[] = {
        {u"", {}},
        {u"\n\n", {}},
        // One label per line, the first; the name ends at the first colon.
        {u"start: mov eax, 1   x: y:", {{u"start"_s, 1}}},
        {u"a:\nb:\n\nc:", {{u"a"_s, 1}, {u"b"_s, 2}, {u"c"_s, 4}}},
        {u"  indented:", {{u"indented"_s, 1}}},
        {u"Mixed_Case.1:", {{u"Mixed_Case.1"_s, 1}}},
        // Lines end at CR LF, at CR and at LF alike.
        {u"a:\rb:\r\nc:\nd:\n\re:",
         {{u"a"_s, 1}, {u"b"_s, 2}, {u"c"_s, 3}, {u"d"_s, 4}, {u"e"_s, 6}}},
        // Words before a colon in comments and strings are no labels.
        {u"// c:\n/* d:\n e: */ f:", {{u"f"_s, 3}}},
        {u"msg \"a: b\"", {}},
        {u"jmp start\nstart:", {{u"start"_s, 2}}},
        // A comment opened after the listed label of a line still hides the lines it covers.
        {u"start: /* off\nlbl2:\n*/", {{u"start"_s, 1}}},
        {u"start: /* off\nlbl2:\n*/ back:", {{u"start"_s, 1}, {u"back"_s, 3}}},
    };
    for (const LabelCase &c : cases)
        EXPECT_EQ(labelsOf(c.text), c.labels) << qs(c.text).toStdString();
}

TEST(ScanLabels, ReadsTheLinesOfABufferAsTheEditorSplitsThem)
{
    const QByteArray bytes = "a:\r\xC3\xA9 b:\r\nc:\nd:"_ba;
    const auto labels = scanLabels(LineSnapshot::fromUtf8(bytes), {}, Never);
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(*labels, (QList<ScannedLabel> {{u"a"_s, 1}, {u"b"_s, 2}, {u"c"_s, 3}, {u"d"_s, 4}}));
}

struct UseCase
{
    std::u16string_view text;
    QList<ScannedVariable> uses;
};

ScannedVariable use(const QString &name, const QString &lineText, int column, int line)
{
    return {name, lineText, column, line};
}

TEST(ScanIdentifiers, AllIdentifiersFollowTheScriptRules)
{
    const UseCase cases[] = {
        {u"", {}},
        {u"mov x1, y", {use(u"x1"_s, u"mov x1, y"_s, 4, 1), use(u"y"_s, u"mov x1, y"_s, 8, 1)}},
        // Nothing after a jump, a call, EOB or EOE on its line.
        {u"jmp start\nje done\ncall sub1\neob handler\neoe handler\nret", {}},
        {u"JMP start\nEoB handler", {}},
        {u"mov v, 1\njne there\nmov w, 2",
         {use(u"v"_s, u"mov v, 1"_s, 4, 1), use(u"w"_s, u"mov w, 2"_s, 4, 3)}},
        // After BPGOTO, its first identifier (listed unless a number) ends the line.
        {u"bpgoto 401000, lbl", {}},
        {u"bpgoto addr, lbl", {use(u"addr"_s, u"bpgoto addr, lbl"_s, 7, 1)}},
        {u"bpgoto\nmov p, q\nmov r, s",
         {use(u"p"_s, u"mov p, q"_s, 4, 2), use(u"r"_s, u"mov r, s"_s, 4, 3),
          use(u"s"_s, u"mov r, s"_s, 7, 3)}},
        // Numbers are no variables; words that fail the number test are.
        {u"mov a, 10\nmov cafe, 5.", {}},
        {u"mov eax, 1FFFFFFFF", {use(u"1FFFFFFFF"_s, u"mov eax, 1FFFFFFFF"_s, 9, 1)}},
        {u"mov eax, 01FFFFFFFF", {use(u"01FFFFFFFF"_s, u"mov eax, 01FFFFFFFF"_s, 9, 1)}},
        {u"mov eax, 0FFFFFFFF\nmov eax, 00001234", {}},
        {u"mov cnt, 10.5",
         {use(u"cnt"_s, u"mov cnt, 10.5"_s, 4, 1), use(u"10.5"_s, u"mov cnt, 10.5"_s, 9, 1)}},
        // Nothing from EXEC to ENDE, across lines.
        {u"exec\nmov q, 1\nende\nmov r, 2", {use(u"r"_s, u"mov r, 2"_s, 4, 4)}},
        {u"exec\nmov q, 1\nENDE mov t, 2", {use(u"t"_s, u"ENDE mov t, 2"_s, 9, 3)}},
        // BPGOTO's address is looked for after the EXEC block.
        {u"bpgoto\nexec\nmov q, 1\nende\nmov r, s", {use(u"r"_s, u"mov r, s"_s, 4, 5)}},
        // The column counts in the line trimmed of every code unit up to U+0020 at both ends.
        {u"   mov  var1, 5", {use(u"var1"_s, u"mov  var1, 5"_s, 5, 1)}},
        {u"\t\x01 add cnt, cnt \t",
         {use(u"cnt"_s, u"add cnt, cnt"_s, 4, 1), use(u"cnt"_s, u"add cnt, cnt"_s, 9, 1)}},
        // Labels, keywords, strings, comments and brace groups are no variables.
        {u"start: mov cnt, eax", {use(u"cnt"_s, u"start: mov cnt, eax"_s, 11, 1)}},
        {u"msg \"text val\" // note\nlog {val}", {}},
        {u"mov y, $RESULT", {use(u"y"_s, u"mov y, $RESULT"_s, 4, 1)}},
        // A comment opened after the ignored rest of a line still hides the lines it covers.
        {u"jmp x /* off\nmov hidden, 1\n*/", {}},
        {u"eob h /*\nmov hidden, 1\n*/ mov shown, 1",
         {use(u"shown"_s, u"*/ mov shown, 1"_s, 7, 3)}},
        {u"bpgoto addr /*\nmov hidden, 1\n*/", {use(u"addr"_s, u"bpgoto addr /*"_s, 7, 1)}},
        // CR-only and mixed line breaks count lines as the editor does.
        {u"mov p, 1\rmov q, 1\r\nmov r, 1\n\rmov s, 1",
         {use(u"p"_s, u"mov p, 1"_s, 4, 1), use(u"q"_s, u"mov q, 1"_s, 4, 2),
          use(u"r"_s, u"mov r, 1"_s, 4, 3), use(u"s"_s, u"mov s, 1"_s, 4, 5)}},
    };
    for (const UseCase &c : cases)
        EXPECT_EQ(usesOf(c.text, false), c.uses) << qs(c.text).toStdString();
}

TEST(ScanIdentifiers, UserCommandsAreNoVariables)
{
    const auto commands = std::make_shared<const UserCommandSet>(QStringList {u"Counter"_s});
    EXPECT_EQ(usesOf(u"mov counter, k", false, commands),
              (QList<ScannedVariable> {use(u"k"_s, u"mov counter, k"_s, 13, 1)}));
    EXPECT_EQ(usesOf(u"var counter\nmov k, counter", true, commands), QList<ScannedVariable>());
}

TEST(ScanIdentifiers, OnlyDeclaredListsEveryUseOfANameThatVarDeclares)
{
    const UseCase cases[] = {
        {u"mov x, y", {}},
        // Uses match their declaration ignoring case and keep their own spelling.
        {u"var Foo\ninc foo",
         {use(u"Foo"_s, u"var Foo"_s, 4, 1), use(u"foo"_s, u"inc foo"_s, 4, 2)}},
        // Neither the number test nor EXEC, jumps or BPGOTO apply.
        {u"var cafe\nmov cafe, 1",
         {use(u"cafe"_s, u"var cafe"_s, 4, 1), use(u"cafe"_s, u"mov cafe, 1"_s, 4, 2)}},
        {u"var v\nexec\nmov v, 1\nende",
         {use(u"v"_s, u"var v"_s, 4, 1), use(u"v"_s, u"mov v, 1"_s, 4, 3)}},
        {u"jmp w\nvar w", {use(u"w"_s, u"jmp w"_s, 4, 1), use(u"w"_s, u"var w"_s, 4, 2)}},
        // VAR declares the first identifier after it on its line, and only that one.
        {u"var eax, x\nmov x, 1",
         {use(u"x"_s, u"var eax, x"_s, 9, 1), use(u"x"_s, u"mov x, 1"_s, 4, 2)}},
        {u"var a b\nmov b, a", {use(u"a"_s, u"var a b"_s, 4, 1), use(u"a"_s, u"mov b, a"_s, 7, 2)}},
        {u"var\nz", {}},
        // Declarations inside comments declare nothing; uses inside them are not listed.
        {u"/* var k */ mov k, 1", {}},
        {u"var k /*\nk\n*/ k", {use(u"k"_s, u"var k /*"_s, 4, 1), use(u"k"_s, u"*/ k"_s, 3, 3)}},
    };
    for (const UseCase &c : cases)
        EXPECT_EQ(usesOf(c.text, true), c.uses) << qs(c.text).toStdString();
}

TEST(ScanIdentifiers, NumberTest)
{
    for (const std::u16string_view word :
         {u"10.", u"0.", u"$1F.", u"x1F.", u"X1f.", u"0x1F.", u"0XFFFFFFFF.", u"09.",
          u"2147483647.", u"ff", u"a", u"cafe", u"401000", u"FFFFFFFF", u"0000000000FFFFFFFF",
          u"00001234", u"$00000000FFFFFFFF."})
        EXPECT_TRUE(isScriptNumber(qs(word))) << qs(word).toStdString();
    for (const std::u16string_view word :
         {u"", u".", u"$.", u"x.", u"0x.", u"$", u"abc.", u"10.5", u"1g", u"0x10", u"2147483648.",
          u"4294967295", u"FFFFFFFF.", u"1FFFFFFFF", u"$100000000.", u"10..", u"-1", u"$1F"})
        EXPECT_FALSE(isScriptNumber(qs(word))) << qs(word).toStdString();
}

TEST(ScanIdentifiers, GroupsByNameInTheOrderOfFirstUse)
{
    const ScannedVariable x1 = use(u"x"_s, u"mov x, y"_s, 4, 5);
    const ScannedVariable y = use(u"y"_s, u"mov y, 1"_s, 4, 2);
    const ScannedVariable x2 = use(u"x"_s, u"add x, x"_s, 10, 5);
    const ScannedVariable bigX = use(u"X"_s, u"inc X"_s, 4, 7);
    const QList<VariableGroup> groups = groupVariables({x1, y, x2, bigX});
    EXPECT_EQ(
        groups,
        (QList<VariableGroup> {{u"x"_s, 5, {x1, x2}}, {u"y"_s, 2, {y}}, {u"X"_s, 7, {bigX}}}));
    EXPECT_TRUE(groupVariables({}).isEmpty());

    // The declared scan's two spellings of one name stay two groups.
    const QList<VariableGroup> declared = groupVariables(usesOf(u"var Foo\ninc foo", true));
    ASSERT_EQ(declared.size(), 2);
    EXPECT_EQ(declared[0].name, u"Foo"_s);
    EXPECT_EQ(declared[1].name, u"foo"_s);
    EXPECT_EQ(declared[1].line, 2);
}

// A pass asks before every line and every token, and gives nothing once told to stop.
TEST(ScanPasses, StopWithinOneTokenAndGiveNothing)
{
    const LineSnapshot lines = LineSnapshot::fromText(u"start: mov cnt, 1\nvar cnt\nlbl:\ninc cnt");
    int calls = 0;
    const StopRequested counting = [&] {
        ++calls;
        return false;
    };
    ASSERT_TRUE(scanLabels(lines, {}, counting).has_value());
    const int labelChecks = calls;
    // Four lines, and the tokens of "start:", " ", "mov", " ", "cnt", ",", " ", "1" and so on.
    EXPECT_EQ(labelChecks, 4 + 8 + 3 + 1 + 3);

    using Pass = std::function<bool(const StopRequested &)>;
    const Pass passes[] = {
        [&](const StopRequested &stop) { return scanLabels(lines, {}, stop).has_value(); },
        [&](const StopRequested &stop) {
            return scanIdentifiers(lines, {}, false, stop).has_value();
        },
        // Declared: stopped in the first reading or in the second.
        [&](const StopRequested &stop) {
            return scanIdentifiers(lines, {}, true, stop).has_value();
        },
    };
    for (const Pass &pass : passes) {
        calls = 0;
        ASSERT_TRUE(pass(counting));
        const int total = calls;
        for (int stopAt = 1; stopAt <= total; ++stopAt) {
            int asked = 0;
            const bool finished = pass([&] { return ++asked >= stopAt; });
            EXPECT_FALSE(finished) << "stopped at check " << stopAt;
            EXPECT_EQ(asked, stopAt) << "asked again after being told to stop";
        }
    }
}

TEST(ScanPasses, NoDocumentGivesEmptyResults)
{
    const LineSnapshot none;
    EXPECT_EQ(scanLabels(none, {}, Never), QList<ScannedLabel>());
    EXPECT_EQ(scanIdentifiers(none, {}, false, Never), QList<ScannedVariable>());
    EXPECT_EQ(scanIdentifiers(none, {}, true, Never), QList<ScannedVariable>());
}

} // namespace
