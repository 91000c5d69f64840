/*
 * Tests PlainSearchEngine against fixed examples, against a straightforward scan on random and
 * very long texts, and on its option handling, out-of-range accessors, empty-pattern errors,
 * stepwise findFirst/next passes and use through the SearchEngine base. Every test follows the
 * same order: setOptions and setPattern first, then findAll or findFirst on a text. Hits are
 * 1-based start positions. referenceScan states the behaviour the engine must match:
 * non-overlapping hits taken left to right, optional case folding of single units, and an optional
 * whole-word test against a fixed delimiter set. The findAll and search helpers collect the hits
 * so each test can compare whole lists.
 */
#include "dialogs/SearchEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace quillon;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Hits = std::vector<int>;

// Reads every hit through result(i) for i below the count that findAll returned, and checks that
// resultCount reports the same count, so the two accessors are tested on every search.
Hits findAll(PlainSearchEngine &engine, const QString &text)
{
    const int count = engine.findAll(text);
    Hits hits;
    for (int i = 0; i < count; ++i)
        hits.push_back(engine.result(i));
    EXPECT_EQ(engine.resultCount(), count);
    return hits;
}

// Builds a fresh engine on each call, so nothing left by an earlier search or option change can
// affect the result.
Hits search(const QString &pattern, SearchOptionSet options, const QString &text)
{
    PlainSearchEngine engine;
    engine.setOptions(options);
    engine.setPattern(pattern);
    return findAll(engine, text);
}

// The obvious scan the engine must agree with: left to right; where the pattern matches (and,
// for whole words, has a delimiter or the text's edge on both sides) report it and jump past it,
// else move one unit on.
bool referenceDelimiter(char16_t c)
{
    static const QString others
        = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~\u00a7\u00b0\u00b4");
    // The <= 32 test also covers code unit 0, so the NUL units the generated texts contain act as
    // delimiters.
    return c <= 32 || others.contains(QChar(c));
}

// Folds one unit to one unit, so positions in the folded text equal those in the original. For
// example, the Kelvin sign and K both become k, and U+0130 stays a single unit.
char16_t referenceFold(char16_t c)
{
    return QChar(c).toLower().unicode();
}

// Non-overlapping, leftmost first. Tracing "aa" in "aaaa": i=0 matches, so 1 is recorded and i
// jumps to 2; i=2 matches, so 3 is recorded; i=4 fails the loop test. The result is {1, 3}.
Hits referenceScan(const QString &pattern, SearchOptionSet options, const QString &text)
{
    const bool matchCase = options & SearchOption::MatchCase;
    const bool wholeWord = options & SearchOption::WholeWord;
    // Folds text and pattern units alike unless MatchCase is set, so the comparison is
    // case-insensitive by default.
    const auto unit = [&](const QString &s, qsizetype i) {
        return matchCase ? s[i].unicode() : referenceFold(s[i].unicode());
    };
    const qsizetype n = text.size(), m = pattern.size();
    Hits hits;
    qsizetype i = 0;
    // A pattern longer than the text never enters the loop, so "abc" in "ab" yields no hits.
    while (i + m <= n) {
        bool match = true;
        for (qsizetype k = 0; k < m && match; ++k)
            match = unit(text, i + k) == unit(pattern, k);
        // The text's edges count as delimiters. The neighbours are tested after folding, which
        // makes no difference for the delimiter set above.
        if (match && wholeWord)
            match = (i == 0 || referenceDelimiter(unit(text, i - 1)))
                && (i + m == n || referenceDelimiter(unit(text, i + m)));
        if (match) {
            hits.push_back(static_cast<int>(i + 1));
            // After a failed whole-word test the scan moves on by only one unit. In "foofoo foo",
            // "foo" at 0 is followed by 'f' and fails, and no later window qualifies until index
            // 7, which gives the single hit 8.
            i += m;
        } else {
            ++i;
        }
    }
    return hits;
}

// Each unit is drawn uniformly from the alphabet; a length of 0 gives an empty string.
QString randomText(std::mt19937 &rng, const QString &alphabet, qsizetype length)
{
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    QString s;
    for (qsizetype i = 0; i < length; ++i)
        s += alphabet[pick(rng)];
    return s;
}

struct Example
{
    const char16_t *pattern;
    SearchOptionSet options;
    const char16_t *text;
    Hits hits;
};

// Lets gtest print a parameter as readable pattern, options and text when a case fails.
void PrintTo(const Example &e, std::ostream *os)
{
    *os << "'" << QStringView(e.pattern).toString().toStdString() << "' options " << int(e.options)
        << " in '" << QStringView(e.text).toString().toStdString() << "'";
}

class SearchExamples : public ::testing::TestWithParam<Example>
{
};

} // namespace

// Besides the positions, each hit's length(i) must equal the pattern's length, because folding
// never changes the number of units.
TEST_P(SearchExamples, FindsExactlyTheseOccurrences)
{
    const Example &e = GetParam();
    PlainSearchEngine engine;
    engine.setOptions(e.options);
    engine.setPattern(QString::fromUtf16(e.pattern));
    EXPECT_EQ(findAll(engine, QString::fromUtf16(e.text)), e.hits);
    for (int i = 0; i < engine.resultCount(); ++i)
        EXPECT_EQ(engine.length(i), QStringView(e.pattern).size());
}

// Each entry gives pattern, options, text and the expected 1-based hits. For example, "abc" in
// "xabcabc" gives {2, 5}, and MatchCase keeps only the "ABC" at 9 in "abc Abc ABC".
INSTANTIATE_TEST_SUITE_P(
    PlainSearchEngine, SearchExamples,
    ::testing::Values(Example {u"aa", 0, u"aaaa", {1, 3}}, Example {u"abc", 0, u"xabcabc", {2, 5}},
                      Example {u"abc", 0, u"ab", {}},
                      Example {u"foo", SearchOption::WholeWord, u"foo_bar foo", {9}},
                      Example {u"foo", SearchOption::WholeWord, u"foo.bar", {1}},
                      Example {u"foo", SearchOption::WholeWord, u"foo1 foo", {6}},
                      Example {u"foo", SearchOption::WholeWord, u"\u00a7foo\u00b0", {2}},
                      Example {u"foo", SearchOption::WholeWord, u"\u00b4foo\u00b4 foo\u007f", {2}},
                      Example {u"foo", SearchOption::WholeWord, u"foofoo foo", {8}},
                      Example {u"ABC", 0, u"abc Abc ABC", {1, 5, 9}},
                      Example {u"ABC", SearchOption::MatchCase, u"abc Abc ABC", {9}},
                      // Folding keeps every unit in place, even where a full lower-casing of
                      // U+0130 would add a unit.
                      Example {u"abc", 0, u"\u0130abc", {2}},
                      Example {u"k", 0, u"K \u212a k", {1, 3, 5}},
                      Example {u"\u00e9t\u00c9", 0, u"\u00c9T\u00e9", {1}}));

// Compares 20000 random cases with referenceScan. Patterns are 1 to 4 units long and texts 0 to 30
// units, drawn from an alphabet that mixes cases, delimiters and U+0130.
TEST(PlainSearchEngine, AgreesWithAPlainScanOnGeneratedCases)
{
    // Code unit 0 as well: the end of a text reads as one.
    const QString alphabet = QStringLiteral("aAbi _.\u00a7\u00b0\u0130") + QChar(0);
    // A fixed seed makes every run meet the same cases, so a failure reproduces.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> patternLength(1, 4), textLength(0, 30), optionBits(0, 3);
    // One engine for all cases, so that pattern and option changes between searches are covered
    // as well as the searches themselves.
    PlainSearchEngine engine;
    for (int round = 0; round < 20000; ++round) {
        const QString pattern = randomText(rng, alphabet, patternLength(rng));
        const QString text = randomText(rng, alphabet, textLength(rng));
        // 0 to 3 spans every combination of MatchCase and WholeWord, which lie in the two low
        // bits, as the 0xFC and 0xFF cases of HonoursOnlyMatchCaseAndWholeWord show.
        const auto options = static_cast<SearchOptionSet>(optionBits(rng));
        engine.setOptions(options);
        engine.setPattern(pattern);
        // ASSERT stops at the first disagreement; the message carries the pattern, text and
        // options needed to rebuild the case.
        ASSERT_EQ(findAll(engine, text), referenceScan(pattern, options, text))
            << "pattern " << pattern.toStdString() << ", text " << text.toStdString()
            << ", options " << int(options);
    }
}

// Texts long enough for the scan that looks at several windows at once, with units that fold
// to the same unit as others (K and the Kelvin sign to k, U+0130 to i), so that candidates are
// found in every lane, across block edges and in the tail.
TEST(PlainSearchEngine, AgreesWithAPlainScanAcrossBlocksOfWindows)
{
    const QString alphabet = QStringLiteral("kKi _\u212a\u0130I") + QChar(0);
    std::mt19937 rng(99);
    // Patterns of up to 9 units and texts of up to 70 units reach past the short lengths the
    // previous test covers.
    std::uniform_int_distribution<int> patternLength(1, 9), textLength(0, 70), optionBits(0, 3);
    PlainSearchEngine engine;
    for (int round = 0; round < 20000; ++round) {
        const QString pattern = randomText(rng, alphabet, patternLength(rng));
        const QString text = randomText(rng, alphabet, textLength(rng));
        const auto options = static_cast<SearchOptionSet>(optionBits(rng));
        engine.setOptions(options);
        engine.setPattern(pattern);
        ASSERT_EQ(findAll(engine, text), referenceScan(pattern, options, text))
            << "pattern " << pattern.toStdString() << ", text " << text.toStdString()
            << ", options " << int(options);
    }
}

// Each pattern is searched in a new 300000-unit text under all four option combinations. EXPECT
// lets the remaining combinations run after a failure.
TEST(PlainSearchEngine, AgreesWithAPlainScanOnLongTexts)
{
    std::mt19937 rng(7);
    for (const QString &pattern : {QStringLiteral("ab"), QStringLiteral("aBa_a"),
                                   QStringLiteral("a.a"), QStringLiteral("b")}) {
        // The generator advances, so each pattern gets a different text.
        const QString text = randomText(rng, QStringLiteral("aAbB._ "), 300000);
        for (SearchOptionSet options = 0; options < 4; ++options)
            EXPECT_EQ(search(pattern, options, text), referenceScan(pattern, options, text))
                << pattern.toStdString() << " options " << int(options);
    }
}

// With the default options the search folds case. Switching to MatchCase on the same engine must
// give what a fresh MatchCase engine gives, and pattern() must return the text exactly as it was
// set, not folded.
TEST(PlainSearchEngine, CaseModeChangeRebuildsAndPatternKeepsItsCasing)
{
    const QString text = QStringLiteral("abc ABC aBc");
    PlainSearchEngine engine;
    engine.setPattern(QStringLiteral("aBc"));
    EXPECT_THAT(findAll(engine, text), ElementsAre(1, 5, 9));
    EXPECT_EQ(engine.pattern(), QStringLiteral("aBc"));

    engine.setOptions(SearchOption::MatchCase);
    EXPECT_EQ(findAll(engine, text), search(QStringLiteral("aBc"), SearchOption::MatchCase, text));
    EXPECT_EQ(engine.pattern(), QStringLiteral("aBc"));

    // A new pattern that differs only in case is a new pattern in either mode.
    engine.setPattern(QStringLiteral("ABC"));
    // With MatchCase only the "ABC" at 5 matches. Clearing the options afterwards must fold again
    // and find all three hits.
    EXPECT_THAT(findAll(engine, text), ElementsAre(5));
    engine.setOptions(0);
    EXPECT_THAT(findAll(engine, text), ElementsAre(1, 5, 9));
    EXPECT_EQ(engine.pattern(), QStringLiteral("ABC"));
}

// In "Foo foo foox": without options the hits are 1, 5 and 9; MatchCase drops "Foo" at 1;
// WholeWord drops "foox" at 9; both leave only 5. Setting every other bit (0xFC) must change none
// of this.
TEST(PlainSearchEngine, HonoursOnlyMatchCaseAndWholeWord)
{
    const QString text = QStringLiteral("Foo foo foox");
    struct Case
    {
        SearchOptionSet options;
        Hits hits;
    };
    const Case cases[] = {
        {0, {1, 5, 9}},
        {0xFC, {1, 5, 9}}, // every other flag: still case-insensitive, no whole-word test
        {0xFC | SearchOption::MatchCase, {5, 9}},
        {0xFC | SearchOption::WholeWord, {1, 5}},
        {0xFF, {5}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(QStringLiteral("foo"), c.options, text), c.hits) << int(c.options);
}

// Out-of-range indices make result return 0, while length returns the pattern's length for any
// index. replace with a plain pattern is expected to give back the replacement string as it is.
TEST(PlainSearchEngine, AccessorsOutsideTheResults)
{
    PlainSearchEngine engine;
    engine.setPattern(QStringLiteral("xy"));
    ASSERT_EQ(engine.findAll(QStringLiteral("xy xy")), 2);
    EXPECT_EQ(engine.result(-1), 0);
    EXPECT_EQ(engine.result(2), 0);
    for (int i : {-1, 0, 1, 2, 1000})
        EXPECT_EQ(engine.length(i), 2);
    EXPECT_EQ(engine.replace(QStringLiteral("xy xy"), 1, QStringLiteral("new")),
              QStringLiteral("new"));

    // A later search replaces the whole list.
    EXPECT_EQ(engine.findAll(QStringLiteral("x")), 0);
    // The search that finds nothing leaves no trace of the two earlier hits.
    EXPECT_EQ(engine.result(0), 0);
}

// A fresh engine has no pattern, so findAll throws. After a successful search, an empty pattern
// must clear the results before the error is raised, so resultCount and result read as empty.
TEST(PlainSearchEngine, EmptyPatternIsAnErrorAfterTheResultsAreCleared)
{
    PlainSearchEngine fresh;
    EXPECT_THROW(fresh.findAll(QStringLiteral("abc")), SearchError);

    PlainSearchEngine engine;
    engine.setPattern(QStringLiteral("a"));
    ASSERT_EQ(engine.findAll(QStringLiteral("aaa")), 3);
    engine.setPattern(QString());
    // Caught through Error so that its message can be checked.
    try {
        engine.findAll(QStringLiteral("aaa"));
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pattern is empty"));
    }
    EXPECT_EQ(engine.resultCount(), 0);
    EXPECT_EQ(engine.result(0), 0);
    // findFirst refuses an empty pattern too, even on an empty text.
    EXPECT_THROW(engine.findFirst(QString()), SearchError);
}

// findFirst starts a pass and next continues it, returning 1-based positions and 0 once the pass
// is over, and it keeps returning 0 on later calls.
TEST(PlainSearchEngine, StepwisePassKeepsItsOwnText)
{
    PlainSearchEngine engine;
    engine.setOptions(SearchOption::MatchCase);
    engine.setPattern(QStringLiteral("a"));
    {
        QString text = QStringLiteral("xaxa");
        EXPECT_EQ(engine.findFirst(text), 2);
        // The pass must still see "xaxa", so the engine cannot depend on the caller's string
        // staying alive or unchanged.
        text.fill(u'a'); // the caller changes and then drops its text mid-pass
    }
    EXPECT_EQ(engine.next(), 4);
    EXPECT_EQ(engine.next(), 0);
    EXPECT_EQ(engine.next(), 0);

    // A text too short for the pattern ends the previous pass as well.
    engine.setPattern(QStringLiteral("aa"));
    EXPECT_EQ(engine.findFirst(QStringLiteral("aaaaaa")), 1);
    // A text shorter than the pattern returns 0 and also ends the pass begun on "aaaaaa", so next
    // does not resume it.
    EXPECT_EQ(engine.findFirst(QStringLiteral("a")), 0);
    EXPECT_EQ(engine.next(), 0);

    // So does a change of pattern or case mode.
    EXPECT_EQ(engine.findFirst(QStringLiteral("aaaaaa")), 1);
    // Changing the pattern, and below the case mode, ends the running pass even though the text
    // would still hold hits.
    engine.setPattern(QStringLiteral("a"));
    EXPECT_EQ(engine.next(), 0);
    EXPECT_EQ(engine.findFirst(QStringLiteral("aaaaaa")), 1);
    engine.setOptions(0);
    EXPECT_EQ(engine.next(), 0);
}

// Positions are checked around the edge length and around twice that length. For "spanning",
// edge-2 'x' units come before "abcd", so "abc" starts at index edge-2, which is hit edge-1. For
// "word across the edge", the space sits at index edge-2, so "foo" is hit edge.
TEST(PlainSearchEngine, LongTextsAreSearchedWhole)
{
    // A long text is one pass: no length, such as 132367 units, splits it, so an occurrence
    // that straddles such a length is found and a word next to it is judged on its real
    // neighbours.
    constexpr int edge = 132367;
    // The filler unit 'x' is a word unit, so a word that touches the filler fails the whole-word
    // test.
    const auto filler = [](qsizetype n) { return QString(n, u'x'); };
    struct Case
    {
        const char *name;
        QString text;
        const char16_t *pattern;
        SearchOptionSet options;
        Hits hits;
    };
    const Case cases[] = {
        {"ends at the edge", filler(edge - 1) + u'a', u"a", 0, {edge}},
        {"one unit over", filler(edge) + u'a', u"a", 0, {edge + 1}},
        {"exact multiple",
         QStringLiteral("a") + filler(2 * edge - 2) + u'a',
         u"a",
         0,
         {1, 2 * edge}},
        {"spanning", filler(edge - 2) + QStringLiteral("abcd") + filler(10), u"abc", 0, {edge - 1}},
        {"spanning, folded", filler(edge - 1) + QStringLiteral("ABC"), u"abc", 0, {edge}},
        {"word ending at the edge, word unit after",
         filler(edge - 4) + QStringLiteral(" foox") + filler(5),
         u"foo",
         SearchOption::WholeWord,
         {}},
        {"word starting after the edge, word unit before",
         filler(edge) + QStringLiteral("foo ") + filler(5),
         u"foo",
         SearchOption::WholeWord,
         {}},
        {"word across the edge",
         filler(edge - 2) + QStringLiteral(" foo ") + filler(5),
         u"foo",
         SearchOption::WholeWord,
         {edge}},
        {"word at the very end",
         filler(2 * edge - 4) + QStringLiteral(" foo"),
         u"foo",
         SearchOption::WholeWord,
         {2 * edge - 2}},
    };
    for (const Case &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        EXPECT_EQ(search(pattern, c.options, c.text), c.hits) << c.name;
        // Also checks each expected list against referenceScan, so the hand-written numbers and
        // the reference cannot drift apart.
        EXPECT_EQ(search(pattern, c.options, c.text), referenceScan(pattern, c.options, c.text))
            << c.name;
    }
}

// Replace and Prompt make no difference to the search itself. "Go" without MatchCase but with
// WholeWord matches "go" at 1 and "GO" at 9, but not the start of "gone".
TEST(PlainSearchEngine, WorksThroughTheAbstractInterface)
{
    std::unique_ptr<SearchEngine> engine = std::make_unique<PlainSearchEngine>();
    engine->setOptions(SearchOption::WholeWord | SearchOption::Replace | SearchOption::Prompt);
    engine->setPattern(QStringLiteral("Go"));
    EXPECT_EQ(engine->findAll(QStringLiteral("go gone GO")), 2);
    EXPECT_EQ(engine->result(1), 9);
    EXPECT_EQ(engine->length(1), 2);
    EXPECT_EQ(engine->pattern(), QStringLiteral("Go"));
}
