/*
 * Tests searchReplace, which runs a find or replace over a LineBuffer through either
 * PlainSearchEngine or RegexSearchEngine. Inputs are the starting anchor and caret, options and an
 * optional prompt. Checks cover the count returned, the selection or lines afterwards, and the
 * buffer's edit and undo-group counters. Option combinations are covered: EntireScope,
 * SelectedOnly and Backwards choose the region and the order, and Replace, ReplaceAll and Prompt
 * decide how many hits are handled. An EmptyHitMark passed across calls lets repeated searches
 * step past an empty regex match. replaceEveryHit and the replaced lambda in the Scopes test
 * rebuild the expected text independently of the code under test.
 */
#include "LineBuffer.h"
#include "dialogs/RegexSearchEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

using namespace quillon;
using namespace quillon::search_option;

namespace {

// One find case: the lines and selection before, the search and options, the count searchReplace
// must return, and the selection it must leave.
struct FindCase
{
    const char *name;
    QStringList lines;
    TextPlace anchor, caret;
    const char *search;
    SearchOptionSet options;
    bool regex;
    int count;
    TextPlace expectAnchor, expectCaret; // the selection afterwards
};

class Finding : public ::testing::TestWithParam<FindCase>
{
};

// A find selects the hit it reaches first in the search direction and edits nothing, so the
// buffer's edit counter stays 0.
TEST_P(Finding, SelectsTheNearestHitInItsDirection)
{
    const FindCase &c = GetParam();
    LineBuffer buffer(c.lines);
    buffer.anchor = c.anchor;
    buffer.caret = c.caret;
    PlainSearchEngine plain;
    RegexSearchEngine regex;
    // The cast gives both branches of ?: the common type SearchEngine &; the two engine types
    // differ, so the conditional would not compile without it.
    SearchEngine &engine = c.regex ? static_cast<SearchEngine &>(regex) : plain;
    EXPECT_EQ(searchReplace(buffer, engine, QString::fromUtf8(c.search), {}, c.options), c.count);
    EXPECT_EQ(buffer.anchor, c.expectAnchor) << buffer.anchor.line << ":" << buffer.anchor.column;
    EXPECT_EQ(buffer.caret, c.expectCaret) << buffer.caret.line << ":" << buffer.caret.column;
    EXPECT_EQ(buffer.edits, 0);
}

const QStringList text {"abc Abc", "x abc", "ABC"};

INSTANTIATE_TEST_SUITE_P(
    Options, Finding,
    ::testing::Values(
        FindCase {"ForwardFromCaret", text, {0, 1}, {0, 1}, "abc", 0, false, 1, {0, 4}, {0, 7}},
        FindCase {"MatchCase", text, {0, 1}, {0, 1}, "abc", MatchCase, false, 1, {1, 2}, {1, 5}},
        FindCase {
            "ForwardFromSelectionEnd", text, {0, 0}, {0, 3}, "abc", 0, false, 1, {0, 4}, {0, 7}},
        FindCase {"BackwardFromSelectionStart",
                  text,
                  {1, 2},
                  {1, 5},
                  "abc",
                  Backwards,
                  false,
                  1,
                  {0, 7},
                  {0, 4}},
        FindCase {"NoWrapForward", text, {2, 3}, {2, 3}, "abc", 0, false, 0, {2, 3}, {2, 3}},
        FindCase {
            "NoWrapBackward", text, {0, 0}, {0, 0}, "abc", Backwards, false, 0, {0, 0}, {0, 0}},
        FindCase {"EntireScopeStartsAtTheTop",
                  text,
                  {2, 3},
                  {2, 3},
                  "abc",
                  EntireScope,
                  false,
                  1,
                  {0, 0},
                  {0, 3}},
        FindCase {"EntireScopeBackwardStartsAtTheEnd",
                  text,
                  {0, 0},
                  {0, 0},
                  "abc",
                  EntireScope | Backwards,
                  false,
                  1,
                  {2, 3},
                  {2, 0}},
        FindCase {
            "WholeWord", {"abcd abc"}, {0, 0}, {0, 0}, "abc", WholeWord, false, 1, {0, 5}, {0, 8}},
        FindCase {"SelectedOnlyKeepsInsideTheSelection",
                  text,
                  {0, 2},
                  {1, 4},
                  "abc",
                  SelectedOnly | EntireScope,
                  false,
                  1,
                  {0, 4},
                  {0, 7}},
        FindCase {"SelectedOnlyRefusesHitsCrossingItsEnd",
                  {"abc abc"},
                  {0, 1},
                  {0, 6},
                  "abc",
                  SelectedOnly | EntireScope | Backwards,
                  false,
                  0,
                  {0, 1},
                  {0, 6}},
        FindCase {"SelectedOnlyWithoutSelectionIsGlobal",
                  text,
                  {1, 0},
                  {1, 0},
                  "abc",
                  SelectedOnly,
                  false,
                  1,
                  {1, 2},
                  {1, 5}},
        FindCase {"EmptySearchFindsNothing", text, {0, 0}, {0, 0}, "", 0, false, 0, {0, 0}, {0, 0}},
        FindCase {"RegexHitLength",
                  {"a1 b22 c333"},
                  {0, 3},
                  {0, 3},
                  "[a-z]\\d+",
                  0,
                  true,
                  1,
                  {0, 3},
                  {0, 6}},
        FindCase {"RegexLineStart", {"ab", "ab"}, {0, 1}, {0, 1}, "^a", 0, true, 1, {1, 0}, {1, 1}},
        FindCase {"RegexWholeWord",
                  {"cat scat cat"},
                  {0, 1},
                  {0, 1},
                  "c.t",
                  WholeWord,
                  true,
                  1,
                  {0, 9},
                  {0, 12}},
        FindCase {"RegexEmptyHitAtTheCaretCounts",
                  {"ab", "cd"},
                  {0, 2},
                  {0, 2},
                  "$",
                  0,
                  true,
                  1,
                  {0, 2},
                  {0, 2}},
        FindCase {"RegexEmptyHitAtTheRegionStartCounts",
                  {"ab"},
                  {0, 1},
                  {0, 1},
                  "^",
                  EntireScope,
                  true,
                  1,
                  {0, 0},
                  {0, 0}},
        FindCase {"CaretInVirtualSpace",
                  {"ab", "ab"},
                  {0, 9},
                  {0, 9},
                  "ab",
                  0,
                  false,
                  1,
                  {1, 0},
                  {1, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

// An empty search returns 0 before the engine is touched, so its earlier pattern stays set.
TEST(SearchReplace, EmptySearchLeavesTheEngineAlone)
{
    LineBuffer buffer({"abc"});
    PlainSearchEngine engine;
    engine.setPattern(QStringLiteral("old"));
    EXPECT_EQ(searchReplace(buffer, engine, {}, QStringLiteral("x"), Replace | ReplaceAll), 0);
    EXPECT_EQ(engine.pattern(), QStringLiteral("old"));
}

// One replace case: the lines before and after, the caret, the count, and optionally an anchor
// elsewhere to form a selection.
struct ReplaceCase
{
    const char *name;
    QStringList lines;
    TextPlace caret;
    const char *search;
    const char *replacement;
    SearchOptionSet options;
    bool regex;
    int count;
    QStringList after;
    std::optional<TextPlace> anchor = std::nullopt; // the selection's other end
};

class Replacing : public ::testing::TestWithParam<ReplaceCase>
{
};

// Every edit must fall inside an undo group, every group must be closed again, and there must be
// exactly one group if anything was edited and none if nothing was.
TEST_P(Replacing, ReplacesAsOneUndoStep)
{
    const ReplaceCase &c = GetParam();
    LineBuffer buffer(c.lines);
    buffer.caret = c.caret;
    buffer.anchor = c.anchor.value_or(c.caret);
    PlainSearchEngine plain;
    RegexSearchEngine regex;
    SearchEngine &engine = c.regex ? static_cast<SearchEngine &>(regex) : plain;
    EXPECT_EQ(searchReplace(buffer, engine, QString::fromUtf8(c.search),
                            QString::fromUtf8(c.replacement), c.options),
              c.count);
    EXPECT_EQ(buffer.lines, c.after);
    EXPECT_EQ(buffer.editsOutsideGroups, 0);
    EXPECT_EQ(buffer.openGroups, 0);
    EXPECT_EQ(buffer.undoGroups, buffer.edits > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replacing,
    ::testing::Values(
        ReplaceCase {
            "OneFromTheCaret", {"a a", "a"}, {0, 1}, "a", "b", Replace, false, 1, {"a b", "a"}},
        ReplaceCase {"AllFromTheCaret",
                     {"a a", "a"},
                     {0, 1},
                     "a",
                     "bb",
                     Replace | ReplaceAll,
                     false,
                     2,
                     {"a bb", "bb"}},
        ReplaceCase {"AllEntireScope",
                     {"a a", "a"},
                     {0, 1},
                     "a",
                     "b",
                     Replace | ReplaceAll | EntireScope,
                     false,
                     3,
                     {"b b", "b"}},
        ReplaceCase {"AllBackward",
                     {"a a", "a"},
                     {1, 1},
                     "a",
                     "xy",
                     Replace | ReplaceAll | Backwards,
                     false,
                     3,
                     {"xy xy", "xy"}},
        ReplaceCase {"ReplacementHoldsThePattern",
                     {"aa a"},
                     {0, 0},
                     "a",
                     "aa",
                     Replace | ReplaceAll,
                     false,
                     3,
                     {"aaaa aa"}},
        ReplaceCase {"EmptyReplacementDeletes",
                     {"a-b-c"},
                     {0, 0},
                     "-",
                     "",
                     Replace | ReplaceAll,
                     false,
                     2,
                     {"abc"}},
        ReplaceCase {"HitAtTheEndOfTheText",
                     {"x", "ab"},
                     {0, 0},
                     "b",
                     "B",
                     Replace | ReplaceAll,
                     false,
                     1,
                     {"x", "aB"}},
        ReplaceCase {
            "NothingFound", {"abc"}, {0, 0}, "z", "y", Replace | ReplaceAll, false, 0, {"abc"}},
        ReplaceCase {"RegexGroups",
                     {"key=value", "a=b"},
                     {0, 0},
                     "(\\w+)=(\\w+)",
                     "\\2=\\1 (\\0) \\\\",
                     Replace | ReplaceAll,
                     true,
                     2,
                     {"value=key (key=value) \\", "b=a (a=b) \\"}},
        ReplaceCase {"RegexEmptyMatches",
                     {"ab", ""},
                     {0, 0},
                     "x*",
                     "-",
                     Replace | ReplaceAll | EntireScope,
                     true,
                     4,
                     {"-a-b-", "-"}},
        ReplaceCase {"RegexEmptyMatchAtTheCaretCounts",
                     {"ab"},
                     {0, 1},
                     "x*",
                     "-",
                     Replace | ReplaceAll,
                     true,
                     2,
                     {"a-b-"}},
        ReplaceCase {"RegexEmptyMatchesFromTheCaretAtTheStart",
                     {"axb"},
                     {0, 0},
                     "x*",
                     "-",
                     Replace | ReplaceAll,
                     true,
                     4,
                     {"-a--b-"}},
        ReplaceCase {"RegexLineStartsFromTheCaretAtTheStart",
                     {"mov a", "ret", ""},
                     {0, 0},
                     "^",
                     "// ",
                     Replace | ReplaceAll,
                     true,
                     3,
                     {"// mov a", "// ret", "// "}},
        ReplaceCase {"RegexLineStartsInASelectionOfWholeLines",
                     {"a", "b", "c", "d"},
                     {3, 0},
                     "^",
                     "// ",
                     Replace | ReplaceAll | SelectedOnly,
                     true,
                     2,
                     {"a", "// b", "// c", "d"},
                     TextPlace {1, 0}},
        ReplaceCase {"RegexLookAroundKeepsItsContext",
                     {"w 12px 3px", "$5 6"},
                     {0, 0},
                     "(\\d+)(?=px)|(?<=\\$)(\\d)",
                     "\\1\\2em",
                     Replace | ReplaceAll,
                     true,
                     3,
                     {"w 12empx 3empx", "$5em 6"}},
        ReplaceCase {"RegexCaseAndWholeWord",
                     {"Cat cat catalog"},
                     {0, 0},
                     "cat",
                     "dog",
                     Replace | ReplaceAll | WholeWord | MatchCase,
                     true,
                     1,
                     {"Cat dog catalog"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Repeating a search, as Find Next does, from where the last one left the caret: an empty match
// that the last search ended on is passed over, so the repeats move on through the text and end;
// one that no search found before counts.
struct RepeatCase
{
    // The name also names the gtest instance.
    const char *name;
    QStringList lines;
    TextPlace caret;
    const char *search;
    const char *replacement;
    SearchOptionSet options;
    std::vector<TextPlace> carets; // after each run that finds something; then one that does not
    QStringList after;
};

class Repeating : public ::testing::TestWithParam<RepeatCase>
{
};

// Each listed run must find something and leave the caret where the case says. Then a run must
// find nothing, and a second empty run must too, showing that the failed search neither moved the
// caret nor reset the mark.
TEST_P(Repeating, MovesOnPastTheEmptyMatchItEndedOn)
{
    const RepeatCase &c = GetParam();
    LineBuffer buffer(c.lines);
    buffer.anchor = buffer.caret = c.caret;
    RegexSearchEngine engine;
    EmptyHitMark mark;
    // The same mark is passed to every run, so each run can tell whether the empty match it starts
    // at is the one the previous run ended on.
    const auto run = [&] {
        return searchReplace(buffer, engine, QString::fromUtf8(c.search),
                             QString::fromUtf8(c.replacement), c.options, {}, &mark);
    };
    for (size_t k = 0; k < c.carets.size(); ++k) {
        ASSERT_GT(run(), 0) << "run " << k;
        EXPECT_EQ(buffer.caret, c.carets[k]) << "run " << k;
    }
    const TextPlace last = buffer.caret;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(run(), 0) << "nothing found leaves the mark where it was";
    EXPECT_EQ(buffer.caret, last);
    EXPECT_EQ(buffer.lines, c.after);
}

// Examples: "^" from {0,0} finds the empty hit at {0,0} first, because no earlier run marked it,
// then {1,0}, then nothing. For "x*" in "axb" the carets run {0,0}, then {0,2} after "x", then the
// empty match at {0,2} (new, since the last hit was "x"), then {0,3}. In ReplaceOneAtATime each
// caret sits behind the inserted "-": "-axb" {0,1}, "-a-b" {0,3}, "-a--b" {0,4}, "-a--b-" {0,6}.
INSTANTIATE_TEST_SUITE_P(
    Runs, Repeating,
    ::testing::Values(
        RepeatCase {"LineStarts", {"ab", "cd"}, {0, 0}, "^", "", 0, {{0, 0}, {1, 0}}, {"ab", "cd"}},
        RepeatCase {"LineEndsBackward",
                    {"ab", "cd"},
                    {1, 2},
                    "$",
                    "",
                    Backwards,
                    {{1, 2}, {0, 2}},
                    {"ab", "cd"}},
        RepeatCase {"EmptyAndLongerMatches",
                    {"axb"},
                    {0, 0},
                    "x*",
                    "",
                    0,
                    {{0, 0}, {0, 2}, {0, 2}, {0, 3}},
                    {"axb"}},
        RepeatCase {"ReplaceOneAtATime",
                    {"axb"},
                    {0, 0},
                    "x*",
                    "-",
                    Replace,
                    {{0, 1}, {0, 3}, {0, 4}, {0, 6}},
                    {"-a--b-"}},
        RepeatCase {"ReplaceOneBackward",
                    {"ab", "cd"},
                    {1, 2},
                    "$",
                    ";",
                    Replace | Backwards,
                    {{1, 2}, {0, 2}},
                    {"ab;", "cd;"}},
        RepeatCase {"ReplaceByNothingEnds",
                    {"ab", "cd"},
                    {0, 0},
                    "^",
                    "",
                    Replace,
                    {{0, 0}, {1, 0}},
                    {"ab", "cd"}},
        RepeatCase {"ReplaceAllThenAgain",
                    {"axb"},
                    {0, 0},
                    "x*",
                    "-",
                    Replace | ReplaceAll,
                    {{0, 6}},
                    {"-a--b-"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The mark holds only while nothing is selected and the line reads as the search left it.
TEST(SearchReplace, AnEmptyMatchCountsAgainOnceItsLineChangedOrSomethingIsSelected)
{
    // Each entry changes the buffer between two "^" searches and gives where the second one must
    // leave the caret.
    const struct
    {
        const char *name;
        std::function<void(LineBuffer &)> change;
        SearchOptionSet options;
        TextPlace expected; // the caret after the second search
    } changes[] = {
        {"nothing", [](LineBuffer &) {}, 0, {1, 0}},
        {"the line edited", [](LineBuffer &b) { b.lines[0] = QStringLiteral("xab"); }, 0, {0, 0}},
        {"selected from there",
         [](LineBuffer &b) {
             // With the anchor left at {0,0}, this selects "a", so the backward search starts at
             // {0,0} and the empty hit there counts again.
             b.caret = {0, 1};
         },
         Backwards,
         {0, 0}},
    };
    for (const auto &change : changes) {
        LineBuffer buffer({"ab", "cd"});
        RegexSearchEngine engine;
        EmptyHitMark mark;
        const auto find = [&](SearchOptionSet options) {
            return searchReplace(buffer, engine, QStringLiteral("^"), {}, options, {}, &mark);
        };
        ASSERT_EQ(find(0), 1);
        change.change(buffer);
        EXPECT_EQ(find(change.options), 1) << change.name;
        EXPECT_EQ(buffer.caret, change.expected) << change.name;
    }
}

// The first run gives "bbb a a" with the caret at {0,3}. The second starts there, replaces the "a"
// at column 4 and leaves the caret at {0,7}. Each run is its own undo group, so there are two.
TEST(SearchReplace, ReplaceOneLeavesTheCaretAfterTheReplacementForTheNextRun)
{
    LineBuffer buffer({"a a a"});
    PlainSearchEngine engine;
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(
            searchReplace(buffer, engine, QStringLiteral("a"), QStringLiteral("bbb"), Replace), 1);
    EXPECT_EQ(buffer.lines, QStringList {"bbb bbb a"});
    EXPECT_EQ(buffer.caret, (TextPlace {0, 7}));
    EXPECT_EQ(buffer.undoGroups, 2);
}

// The selection {0,2}-{2,1} holds the "a" units at {0,2}, {1,0}, {1,2} and {2,0}; the one at {2,2}
// lies past its end.
TEST(SearchReplace, SelectedOnlyReplacesInsideTheSelection)
{
    LineBuffer buffer({"a a", "a a", "a a"});
    buffer.anchor = {0, 2};
    buffer.caret = {2, 1};
    PlainSearchEngine engine;
    EXPECT_EQ(searchReplace(buffer, engine, QStringLiteral("a"), QStringLiteral("b"),
                            Replace | ReplaceAll | SelectedOnly | EntireScope),
              4);
    EXPECT_EQ(buffer.lines, (QStringList {"a b", "b b", "b a"}));
}

// What replacing every hit of the text as it was gives: search and replace on the lines joined
// into one text, between from and to, the result split at its line breaks again. The caret after
// a replace-all: behind the last replacement, or going backward at the start of the topmost one.
struct Replaced
{
    // Expected lines, caret and number of replacements.
    QStringList lines;
    TextPlace caret;
    int count = 0;
};

// Joins the lines with '\n', replaces each non-overlapping hit that ends no later than to,
// starting from from, and splits the result again. Text the replacement inserts is never searched,
// because scanning continues in the original text.
Replaced replaceEveryHit(const QStringList &lines, TextPlace from, TextPlace to,
                         const QString &search, const QString &with, bool backwards)
{
    const QString text = lines.join(u'\n');
    // Converts a place to an offset in the joined text: one unit for each earlier line's break,
    // and the column clamped to the line's length.
    const auto offsetOf = [&](TextPlace place) {
        qsizetype offset = 0;
        for (int l = 0; l < place.line; ++l)
            offset += lines[l].size() + 1;
        return offset + std::min<qsizetype>(place.column, lines[place.line].size());
    };
    const qsizetype end = offsetOf(to);
    qsizetype at = offsetOf(from);
    QString out = text.left(at);
    qsizetype firstStart = -1, lastEnd = -1;
    Replaced result;
    // QString::indexOf is case-sensitive here, which matches the MatchCase the test passes.
    for (qsizetype hit; (hit = text.indexOf(search, at)) >= 0 && hit + search.size() <= end;) {
        out += text.mid(at, hit - at);
        if (firstStart < 0)
            firstStart = out.size();
        out += with;
        lastEnd = out.size();
        ++result.count;
        at = hit + search.size();
    }
    out += text.mid(at);
    // "\r\n" is tried before its parts, so a CRLF in the replacement counts as one line break, not
    // two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    result.lines = out.split(lineBreak);
    // Splitting the output up to the caret's offset gives its place: the line is the number of
    // pieces minus one, and the column is the length of the last piece.
    const QStringList before = out.left(backwards ? firstStart : lastEnd).split(lineBreak);
    result.caret = {int(before.size() - 1), int(before.last().size())};
    return result;
}

// A replacement that holds line breaks adds lines: every hit of the text as it was is still
// replaced once, none that it inserted is searched again, and the caret ends behind the last
// replacement (at the first, going backward), whichever way the replacing is asked for.
TEST(SearchReplace, ReplacementsWithLineBreaksReplaceEveryHitOnce)
{
    const QStringList lines {"X", "Y", "a1", "a2 a", "a3", "a4", "a5", "a6"};
    const QString search = QStringLiteral("a");
    const struct
    {
        const char *name;
        SearchOptionSet options;
        std::optional<ReplaceAnswer> answer; // every question's answer; none: no prompt
    } modes[] = {
        {"without asking", Replace | ReplaceAll, std::nullopt},
        {"asked each time", Replace | ReplaceAll | Prompt, ReplaceAnswer::Replace},
        {"all at the first question", Replace | ReplaceAll | Prompt, ReplaceAnswer::ReplaceAll},
    };
    const struct
    {
        const char *name;
        SearchOptionSet options;
        TextPlace anchor, caret;
    } scopes[] = {
        {"global", EntireScope, {0, 0}, {0, 0}},
        {"selected", EntireScope | SelectedOnly, {3, 1}, {6, 2}},
    };
    // The replacements cover a CRLF, a replacement that holds the pattern, bare line breaks and a
    // break before a further "a".
    for (const QString &with : {QStringLiteral("X\r\nY"), QStringLiteral("a\r\na"),
                                QStringLiteral("\n\n"), QStringLiteral("b\nc a")}) {
        for (const bool backwards : {false, true}) {
            for (const auto &mode : modes) {
                for (const auto &scope : scopes) {
                    LineBuffer buffer(lines);
                    buffer.anchor = scope.anchor;
                    buffer.caret = scope.caret;
                    // With no selection, SelectedOnly searches the whole buffer, so the expected
                    // range is the whole text.
                    const bool whole = scope.anchor == scope.caret;
                    const Replaced expected = replaceEveryHit(
                        lines, whole ? TextPlace {0, 0} : scope.anchor,
                        whole ? TextPlace {int(lines.size()) - 1, 2} : scope.caret, search, with,
                        backwards);
                    PlainSearchEngine engine;
                    int asked = 0;
                    const auto prompt = [&](const QString &) {
                        ++asked;
                        // Dereferenced only for modes with an answer, since only they pass the
                        // prompt.
                        return *mode.answer;
                    };
                    const SearchOptionSet options
                        = mode.options | scope.options | MatchCase | (backwards ? Backwards : 0);
                    const std::string what = with.toStdString()
                        + (backwards ? ", backward, " : ", forward, ") + mode.name + ", "
                        + scope.name;
                    EXPECT_EQ(searchReplace(buffer, engine, search, with, options,
                                            mode.answer ? ReplacePrompt(prompt) : ReplacePrompt()),
                              expected.count)
                        << what;
                    EXPECT_EQ(buffer.lines, expected.lines) << what;
                    EXPECT_EQ(buffer.caret, expected.caret)
                        << what << ": caret " << buffer.caret.line << ":" << buffer.caret.column;
                    // After a replace-all the selection is collapsed onto the caret.
                    EXPECT_EQ(buffer.anchor, buffer.caret) << what;
                    EXPECT_EQ(buffer.undoGroups, 1) << what;
                    EXPECT_EQ(buffer.editsOutsideGroups, 0) << what;
                    // Answering Replace each time must raise exactly one question per hit.
                    if (mode.answer == ReplaceAnswer::Replace) {
                        EXPECT_EQ(asked, expected.count) << what;
                    }
                }
            }
        }
    }
}

// Every way of searching "a" in the same text with the same selection: the scope, the origin and
// the direction decide which hits are searched and in which order; the mode (find, replace one,
// replace all, with or without questions) decides how many of them are handled. Both engines
// agree on a pattern without special characters.
struct ScopeCase
{
    const char *name;
    TextPlace anchor, caret;
    SearchOptionSet options;
    std::vector<TextPlace> hits; // in the order the search meets them
};

class Scopes : public ::testing::TestWithParam<ScopeCase>
{
};

// For each engine and each mode, the same selection and options must reach the case's hits in the
// listed order and handle as many of them as the mode allows.
TEST_P(Scopes, SearchTheRegionFromWhereTheOriginSays)
{
    const ScopeCase &c = GetParam();
    const QStringList lines {"a1 a2", "a3 a4", "a5 a6", "a7 a8"};
    const bool backwards = c.options & Backwards;
    // What replacing the first n hits of the case gives ("b" for "a" keeps every place).
    const auto replaced = [&](size_t n) {
        // Replacing "a" with "b" keeps every column, so the expected text follows from the first n
        // listed places.
        QStringList after = lines;
        for (size_t k = 0; k < n; ++k)
            after[c.hits[k].line][c.hits[k].column] = u'b';
        return after;
    };
    const struct
    {
        const char *name;
        SearchOptionSet options;
        std::vector<ReplaceAnswer> answers; // none: no prompt
        size_t handled; // of the case's hits, at most
    } modes[] = {
        {"find", 0, {}, 1},
        {"replace one", Replace, {}, 1},
        {"replace one, asked", Replace | Prompt, {ReplaceAnswer::Replace}, 1},
        {"replace all", Replace | ReplaceAll, {}, SIZE_MAX},
        {"replace all, asked each time", Replace | ReplaceAll | Prompt,
         std::vector<ReplaceAnswer>(8, ReplaceAnswer::Replace), SIZE_MAX},
        {"replace all, all at the first question",
         Replace | ReplaceAll | Prompt,
         {ReplaceAnswer::ReplaceAll},
         SIZE_MAX},
    };
    for (const bool useRegex : {false, true}) {
        for (const auto &mode : modes) {
            const std::string what
                = std::string(mode.name) + (useRegex ? ", regular expression" : ", plain");
            LineBuffer buffer(lines);
            buffer.anchor = c.anchor;
            buffer.caret = c.caret;
            PlainSearchEngine plain;
            RegexSearchEngine regex;
            SearchEngine &engine = useRegex ? static_cast<SearchEngine &>(regex) : plain;
            size_t asked = 0;
            std::vector<TextPlace> askedAt;
            const auto prompt = [&](const QString &) {
                askedAt.push_back(buffer.selectionStart());
                return mode.answers[asked++];
            };
            // A find and a replace-one handle at most one hit; the replace-all modes handle every
            // hit in the region.
            const size_t n = std::min(mode.handled, c.hits.size());
            EXPECT_EQ(searchReplace(buffer, engine, QStringLiteral("a"), QStringLiteral("b"),
                                    c.options | mode.options | MatchCase,
                                    mode.answers.empty() ? ReplacePrompt() : ReplacePrompt(prompt)),
                      int(n))
                << what;
            // A find leaves the text alone and selects the first hit, with anchor and caret
            // swapped when searching backward.
            if (!(mode.options & Replace)) {
                EXPECT_EQ(buffer.lines, lines) << what;
                if (n == 0)
                    continue;
                const TextPlace hit = c.hits[0];
                const TextPlace end {hit.line, hit.column + 1};
                EXPECT_EQ(buffer.anchor, backwards ? end : hit) << what;
                EXPECT_EQ(buffer.caret, backwards ? hit : end) << what;
                continue;
            }
            EXPECT_EQ(buffer.lines, replaced(n)) << what;
            // Each question must come with the selection starting on the next hit, in the case's
            // order, for as many questions as there are answers.
            if (!mode.answers.empty()) {
                const std::vector<TextPlace> expectAsked(
                    c.hits.begin(), c.hits.begin() + std::min(n, mode.answers.size()));
                EXPECT_EQ(askedAt, expectAsked) << what;
            }
        }
    }
}

// The selection covers "3 a4 / a5 a" (a3 and a7 stick out of it); the caret stands at its end
// unless the case turns it round.
const TextPlace selFrom {1, 1}, selTo {2, 4};
// The places where the "a" units start; every line reads "aN aM".
constexpr TextPlace a1 {0, 0}, a2 {0, 3}, a3 {1, 0}, a4 {1, 3}, a5 {2, 0}, a6 {2, 3}, a7 {3, 0},
    a8 {3, 3};

// Examples: from the caret {2,4} forward only a7 and a8 remain; backward from the selection start
// {1,1} the hits are a3, a2, a1. SelectedOnly leaves out a3 and a7, but a6 ends exactly at {2,4}
// and counts. Without a selection SelectedOnly acts globally: a hit starting at the caret counts
// forward (a4 onward) but not backward (a4 down from a5).
INSTANTIATE_TEST_SUITE_P(
    ScopeOriginDirection, Scopes,
    ::testing::Values(
        ScopeCase {"GlobalFromTheCaret", selFrom, selTo, 0, {a7, a8}},
        ScopeCase {"GlobalFromTheCaretBackward", selFrom, selTo, Backwards, {a3, a2, a1}},
        ScopeCase {
            "GlobalEntireScope", selFrom, selTo, EntireScope, {a1, a2, a3, a4, a5, a6, a7, a8}},
        ScopeCase {"GlobalEntireScopeBackward",
                   selFrom,
                   selTo,
                   EntireScope | Backwards,
                   {a8, a7, a6, a5, a4, a3, a2, a1}},
        ScopeCase {"SelectedFromTheCaret", selFrom, selTo, SelectedOnly, {a4, a5, a6}},
        ScopeCase {
            "SelectedFromTheCaretAtTheSelectionStart", selTo, selFrom, SelectedOnly, {a4, a5, a6}},
        ScopeCase {
            "SelectedFromTheCaretBackward", selFrom, selTo, SelectedOnly | Backwards, {a6, a5, a4}},
        ScopeCase {"SelectedFromTheCaretAtTheSelectionStartBackward",
                   selTo,
                   selFrom,
                   SelectedOnly | Backwards,
                   {a6, a5, a4}},
        ScopeCase {"SelectedEntireScope", selFrom, selTo, SelectedOnly | EntireScope, {a4, a5, a6}},
        ScopeCase {"SelectedEntireScopeBackward",
                   selFrom,
                   selTo,
                   SelectedOnly | EntireScope | Backwards,
                   {a6, a5, a4}},
        ScopeCase {
            "SelectedWithoutASelectionFromTheCaret", a4, a4, SelectedOnly, {a4, a5, a6, a7, a8}},
        ScopeCase {"SelectedWithoutASelectionBackward",
                   a5,
                   a5,
                   SelectedOnly | Backwards,
                   {a4, a3, a2, a1}}),
    [](const auto &info) { return std::string(info.param.name); });

// The answers are given in the order the questions come; count is what searchReplace returns and
// asked is the number of questions.
struct PromptCase
{
    const char *name;
    std::vector<ReplaceAnswer> answers;
    SearchOptionSet options;
    int count;
    QStringList after;
    int asked;
};

class Prompting : public ::testing::TestWithParam<PromptCase>
{
};

// Runs on "a a" / "a a". When the answers run out, the prompt answers Cancel. Every question must
// come with exactly the hit "a" selected. All replacements share at most one undo group, and no
// group may be left open.
TEST_P(Prompting, FollowsTheAnswers)
{
    const PromptCase &c = GetParam();
    LineBuffer buffer({"a a", "a a"});
    PlainSearchEngine engine;
    std::deque<ReplaceAnswer> answers(c.answers.begin(), c.answers.end());
    QStringList asked;
    QStringList selectedWhenAsked;
    const auto prompt = [&](const QString &search) {
        asked << search;
        selectedWhenAsked << buffer.selectedText();
        if (answers.empty())
            return ReplaceAnswer::Cancel;
        const ReplaceAnswer a = answers.front();
        answers.pop_front();
        return a;
    };
    EXPECT_EQ(searchReplace(buffer, engine, QStringLiteral("a"), QStringLiteral("b"),
                            c.options | Replace | Prompt, prompt),
              c.count);
    EXPECT_EQ(buffer.lines, c.after);
    EXPECT_EQ(asked.size(), c.asked);
    for (const QString &s : selectedWhenAsked)
        EXPECT_EQ(s, QStringLiteral("a")) << "the hit is selected while the question is asked";
    EXPECT_EQ(buffer.openGroups, 0);
    EXPECT_LE(buffer.undoGroups, 1);
}

using RA = ReplaceAnswer;
// The count is not the number of replacements: YesNoYesCancel replaces two and returns 3, and a
// Cancel at the first question returns 1 with nothing replaced. Answering ReplaceAll replaces
// every hit left, even without the ReplaceAll option, and asks nothing more.
INSTANTIATE_TEST_SUITE_P(
    Answers, Prompting,
    ::testing::Values(
        PromptCase {"YesNoYesCancel",
                    {RA::Replace, RA::Skip, RA::Replace, RA::Cancel},
                    ReplaceAll,
                    3,
                    {"b a", "b a"},
                    4},
        PromptCase {"CancelAtTheFirstStillCounts", {RA::Cancel}, ReplaceAll, 1, {"a a", "a a"}, 1},
        PromptCase {"AllAtTheFirstAsksNoMore", {RA::ReplaceAll}, ReplaceAll, 4, {"b b", "b b"}, 1},
        PromptCase {"AllAfterASkip", {RA::Skip, RA::ReplaceAll}, ReplaceAll, 3, {"a b", "b b"}, 2},
        PromptCase {
            "AllInReplaceOneModeReplacesTheRest", {RA::ReplaceAll}, 0, 4, {"b b", "b b"}, 1},
        PromptCase {"YesInReplaceOneModeStops", {RA::Replace}, 0, 1, {"b a", "a a"}, 1},
        PromptCase {"SkipInReplaceOneModeStops", {RA::Skip}, 0, 0, {"a a", "a a"}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
