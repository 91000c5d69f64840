/*
 * Checks that RegexSearchEngine and PlainSearchEngine keep one set of rules for whole words,
 * ignored case and odd UTF-16 units. It also checks that the expression engine folds the
 * characters of a pattern, builds replacements from groups, reports bad expressions and searches
 * line by line. Every search goes through search(), which sets the options, then the pattern, then
 * collects each hit of findAll as a 1-based position and a length. Both engines get the same text,
 * the expression being the escaped plain pattern, so equal hit lists mean equal rules. Positions
 * count UTF-16 units, so an astral character takes two.
 */
#include "dialogs/RegexSearchEngine.h"
#include "dialogs/SearchEngine.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace quillon;
using namespace quillon::search_option;

namespace {

// One hit as the engines report it through result() and length(); defaulted equality lets whole
// hit lists be compared.
struct Hit
{
    int position; // 1-based
    int length;
    friend bool operator==(const Hit &, const Hit &) = default;
};

// Lets GoogleTest print a hit as position+length, for example 6+3, in failure messages.
void PrintTo(const Hit &h, std::ostream *os)
{
    *os << h.position << "+" << h.length;
}

// Collects the hits of the last findAll in order, reading result(i) and length(i) for each i below
// the count findAll returned.
std::vector<Hit> hitsOf(SearchEngine &engine, const QString &text)
{
    std::vector<Hit> hits;
    const int count = engine.findAll(text);
    for (int i = 0; i < count; ++i)
        hits.push_back({engine.result(i), engine.length(i)});
    return hits;
}

// Applies the options before the pattern, the order every test here keeps, then searches the whole
// text.
std::vector<Hit> search(SearchEngine &engine, const QString &pattern, SearchOptionSet options,
                        const QString &text)
{
    engine.setOptions(options);
    engine.setPattern(pattern);
    return hitsOf(engine, text);
}

// Whole words, ignoring case and odd units are one rule for both engines: the same text as a
// plain pattern and as an expression that stands for just that text finds the same hits.
struct RuleCase
{
    const char *name;
    const char16_t *pattern;
    SearchOptionSet options;
    const char16_t *text;
    std::vector<int> hits; // 1-based positions, each as long as the pattern
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

// Parameterised fixture: each RuleCase runs once, under its own name.
class BothEngines : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(BothEngines, FollowTheSameWordCaseAndUnitRules)
{
    const RuleCase &c = GetParam();
    const QString pattern = QString::fromUtf16(c.pattern);
    const QString text = QString::fromUtf16(c.text);
    // Every expected hit has the pattern's length in UTF-16 units: 3 for caf.
    std::vector<Hit> expected;
    for (int position : c.hits)
        expected.push_back({position, int(pattern.size())});
    // The plain engine takes the pattern as it is and the expression engine takes it escaped, so
    // both must find the same literal text under the same options.
    PlainSearchEngine plain;
    EXPECT_EQ(search(plain, pattern, c.options, text), expected) << "plain";
    RegexSearchEngine regex;
    EXPECT_EQ(search(regex, QRegularExpression::escape(pattern), c.options, text), expected)
        << "regular expression " << QRegularExpression::escape(pattern).toStdString();
}

// Lone surrogates built at run time: a literal could not hold them.
const QString loneHigh(QChar(char16_t(0xD800)));
const QString loneLow(QChar(char16_t(0xDC00)));

// Test names come from each case's name. In café caf, café fills 1 to 4, so the only whole word
// caf starts at 6; in the astral case the letter fills 1 and 2, so the lone a is at 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, BothEngines,
    ::testing::Values(
        RuleCase {"AccentedLetterIsPartOfTheWord", u"caf", WholeWord, u"caf\u00e9 caf", {6}},
        RuleCase {"WordEndingInAHyphen", u"foo-", WholeWord, u"foo- foo-x xfoo-", {1}},
        RuleCase {"DelIsAWordUnit", u"a", WholeWord, u"\u007fa a\u007f a", {7}},
        RuleCase {"MiddleDotIsAWordUnit", u"a", WholeWord, u"a\u00b7 \u00b7a a", {7}},
        RuleCase {"SectionDegreeAndAcuteEndWords",
                  u"foo",
                  WholeWord,
                  u"\u00a7foo\u00b0 \u00b4foo\u00b4",
                  {2, 8}},
        RuleCase {"UnderscoreAndDigitsAreWordUnits", u"foo", WholeWord, u"foo_ 1foo foo", {11}},
        RuleCase {"LettersOfOtherScriptsAreWordUnits", u"x", WholeWord, u"\u0434x x\u4e00 x", {7}},
        RuleCase {"AstralLetterIsPartOfTheWord", u"a", WholeWord, u"\U0001D400a a", {5}},
        RuleCase {"CaseIgnored", u"ABC", 0, u"abc Abc ABC", {1, 5, 9}},
        RuleCase {"CaseMatched", u"ABC", MatchCase, u"abc Abc ABC", {9}},
        RuleCase {"SigmaIsNotAFinalSigma", u"\u03c3", 0, u"\u03c2 \u03c3 \u03a3", {3, 5}},
        RuleCase {"FinalSigmaOnlyItself", u"\u03c2", 0, u"\u03c2 \u03c3 \u03a3", {1}},
        RuleCase {"CapitalSigmaIsSigma", u"\u03a3", 0, u"\u03c2 \u03c3 \u03a3", {3, 5}},
        RuleCase {"DottedAndDotlessIAreLettersOfTheirOwn", u"i", 0, u"\u0130 i I \u0131", {3, 5}},
        RuleCase {"KelvinSignFoldsToK", u"K", 0, u"k \u212a K", {1, 3, 5}},
        RuleCase {"MicroSignIsNotMu", u"\u03bc", 0, u"\u00b5 \u03bc \u039c", {3, 5}},
        RuleCase {"LongSIsNotS", u"s", 0, u"\u017f s S", {3, 5}},
        RuleCase {"AstralLettersKeepTheirCase", u"\U00010400", 0, u"\U00010428 \U00010400", {4}},
        RuleCase {"FoldedWholeWord", u"STRASSE", WholeWord, u"strasse Strassen", {1}}),
    [](const auto &info) { return std::string(info.param.name); });

// Layout: lone high at 1, a at 2, space, a at 4, space, lone low at 6, a at 7, space, lone low,
// lone high. All three a's are found, but only the one at 4 is a whole word, because the lone
// surrogates beside the others count as word units.
TEST(BothEngines, LoneSurrogatesAreWordUnitsAndHideNothing)
{
    const QString text
        = loneHigh + QStringLiteral("a a ") + loneLow + QStringLiteral("a ") + loneLow + loneHigh;
    // Each check runs with case ignored and with case matched, on both engines through their
    // common base.
    for (const SearchOptionSet options : {SearchOptionSet(0), SearchOptionSet(MatchCase)}) {
        PlainSearchEngine plain;
        RegexSearchEngine regex;
        for (SearchEngine *engine :
             {static_cast<SearchEngine *>(&plain), static_cast<SearchEngine *>(&regex)}) {
            EXPECT_EQ(search(*engine, QStringLiteral("a"), options, text),
                      (std::vector<Hit> {{2, 1}, {4, 1}, {7, 1}}))
                << int(options);
            EXPECT_EQ(search(*engine, QStringLiteral("a"), options | WholeWord, text),
                      (std::vector<Hit> {{4, 1}}))
                << int(options);
        }
    }
    // A lone surrogate among lines does not hide the other lines either.
    RegexSearchEngine regex;
    EXPECT_EQ(search(regex, QStringLiteral("^b$"), 0,
                     QStringLiteral("b\n") + loneHigh + QStringLiteral("\nB")),
              (std::vector<Hit> {{1, 1}, {5, 1}}));
}

// The same rules on generated cases: a literal expression finds just what the plain engine
// finds, with units that fold in odd ways, word delimiters of every kind, surrogates paired and
// lone in the text.
TEST(BothEngines, AgreeOnGeneratedLiteralSearches)
{
    // Units that fold in odd ways, word delimiters, and a letter stored as a surrogate pair at the
    // end.
    const QString patternUnits = QStringLiteral("aAsS\u017f\u03a3\u03c3\u03c2kK\u212a\u0130i"
                                                "\u00b5\u03bc\u00e9\u00c9 -_.\u00a7\u00b7\u007f")
        + QStringLiteral("\U0001D400");
    // The text can also draw a lone high and a lone low surrogate, a tab and a dollar sign.
    const QString textUnits = patternUnits + QChar(char16_t(0xD800)) + QStringLiteral("\t")
        + QChar(char16_t(0xDC00)) + QStringLiteral("$");
    // A fixed seed makes all 3000 rounds the same on every run, so a failure can be replayed.
    std::mt19937 rng(4101);
    // count units or more; a pattern keeps its pairs whole and has no lone surrogate.
    const auto pick = [&](const QString &units, int count, bool lone) {
        QString s;
        std::uniform_int_distribution<qsizetype> at(0, units.size() - 1);
        // Draws until the string has at least count units; a pair adds two, so the string may end
        // one unit over. A surrogate that does not start a pair is added only when lone is set.
        // Non-surrogate units always exist, so a pattern still gets filled.
        while (s.size() < count) {
            const qsizetype i = at(rng);
            if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate())
                s += units.mid(i, 2);
            else if (lone || !units[i].isSurrogate())
                s += units[i];
        }
        return s;
    };
    // Patterns of 1 to 3 units, texts of 0 to 24 so the empty text comes up, and option values 0
    // to 3: every mix of the two lowest option bits.
    std::uniform_int_distribution<int> patternLength(1, 3), textLength(0, 24), optionBits(0, 3);
    PlainSearchEngine plain;
    RegexSearchEngine regex;
    for (int round = 0; round < 3000; ++round) {
        const QString pattern = pick(patternUnits, patternLength(rng), false);
        const QString text = pick(textUnits, textLength(rng), true);
        const auto options = SearchOptionSet(optionBits(rng));
        // ASSERT stops at the first disagreement, and its message gives the pattern, text and
        // options needed to repeat it.
        ASSERT_EQ(search(regex, QRegularExpression::escape(pattern), options, text),
                  search(plain, pattern, options, text))
            << "pattern " << pattern.toStdString() << ", text " << text.toStdString()
            << ", options " << int(options);
    }
}

// Ignoring case, what an expression writes as characters is folded as the text is, while the
// names of its escapes, groups, classes and verbs keep their case.
TEST(RegexSearchEngine, IgnoringCaseFoldsTheCharactersOfTheExpression)
{
    // Each case searches with case ignored, options 0; a hit is a position and a length.
    const struct
    {
        const char16_t *pattern;
        const char16_t *text;
        std::vector<Hit> hits;
    } cases[] = {
        {u"[A-C]+", u"xAbCx", {{2, 3}}},
        {u"[^a-z]", u"aB1", {{3, 1}}},
        {u"[\\x{C0}-\\x{C2}]", u"\u00e0\u00c1\u00e2d", {{1, 1}, {2, 1}, {3, 1}}},
        {u"[\\w\\-]+", u"a-B c", {{1, 3}, {5, 1}}},
        {u"[[:alpha:]]+", u"Ab1", {{1, 2}}},
        {u"[[:upper:]]+", u"Ab1", {{1, 2}}},
        {u"[[:^upper:]]", u"Ab1", {{3, 1}}},
        {u"[]A]+", u"x]a", {{2, 2}}},
        {u"[\\QA-\\E]+", u"xa-", {{2, 2}}},
        {u"\\x{41}\\x42", u"ab AB", {{1, 2}, {4, 2}}},
        {u"\\D\\W\\S", u"a1 -x", {{3, 3}}},
        {u"\\Qa.B\\E", u"A.b axb", {{1, 3}}},
        {u"\\\u00c9", u"\u00e9", {{1, 1}}},
        {u"(?<Word>B)\\k<Word>", u"bB", {{1, 2}}},
        {u"(?P<Word>B)(?P=Word)", u"Bb", {{1, 2}}},
        {u"(B)\\1", u"Bb", {{1, 2}}},
        {u"A(?=B)", u"ab ac", {{1, 1}}},
        {u"(?<=A)B", u"ab cb", {{2, 1}}},
        {u"(?#Comment)A", u"a", {{1, 1}}},
        {u"(?i)A", u"a", {{1, 1}}},
        {u"(*UCP)\\w\u00c9", u"x\u00e9", {{1, 2}}},
        {u"(*pla:A)A", u"a", {{1, 1}}},
        {u"(?(?=A)A|B)", u"ab", {{1, 1}, {2, 1}}},
        {u"\\p{Ll}+", u"aBc", {{1, 3}}},
        {u"A{2}", u"AaA", {{1, 2}}},
    };
    // One engine serves every case, with setPattern replacing the previous expression each time.
    // For example, [A-C]+ on xAbCx is the single hit 2+3, and [^a-z] on aB1 also leaves out B,
    // hitting only the 1 at 3.
    RegexSearchEngine engine;
    for (const auto &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        // The pattern error is printed so that a refused expression shows why.
        EXPECT_EQ(search(engine, pattern, 0, QString::fromUtf16(c.text)), c.hits)
            << pattern.toStdString() << " " << engine.patternError().toStdString();
    }
    // Matching case, the expression is the library's own.
    EXPECT_EQ(search(engine, QStringLiteral("[A-C]+"), MatchCase, QStringLiteral("xAbCx")),
              (std::vector<Hit> {{2, 1}, {4, 1}}));
    // A class the library refuses is still refused.
    engine.setOptions(0);
    // With options 0, the refusal of [z-a] holds even when the class is folded.
    engine.setPattern(QStringLiteral("[z-a]"));
    EXPECT_FALSE(engine.patternError().isEmpty());
}

// The groups of a replacement are those of the hit as it was matched in its line: a look-ahead
// or look-behind still sees the text around the hit.
TEST(RegexSearchEngine, ReplacementTakesTheGroupsOfTheMatchInItsLine)
{
    const struct
    {
        const char *pattern;
        const char *text;
        const char *replacement;
        SearchOptionSet options;
        QStringList replaced; // the replacement of each hit
    } cases[] = {
        {"(\\d+)(?=px)", "w 12px 3px", "\\1em", 0, {"12em", "3em"}},
        {"(?<=\\$)(\\d+)", "$5 6 $7", "<\\1>", 0, {"<5>", "<7>"}},
        {"\\d(?=px)", "1px 2", "[\\0]", 0, {"[1]"}},
        {"(?<=a)(b)|(c)", "abc", "\\1/\\2/\\0", 0, {"b//b", "/c/c"}},
        {"(k\\w+)=(v\\w+)", "Key=Value", "\\2=\\1", 0, {"Value=Key"}},
        {"(x)", "x\ny", "\\1\\9\\\\", WholeWord, {"x\\"}},
    };
    RegexSearchEngine engine;
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        engine.setOptions(c.options);
        engine.setPattern(QString::fromUtf8(c.pattern));
        // replace() is called for each hit index after findAll, so it works from the hits findAll
        // stored.
        const int count = engine.findAll(text);
        QStringList replaced;
        for (int i = 0; i < count; ++i)
            replaced << engine.replace(text, i, QString::fromUtf8(c.replacement));
        EXPECT_EQ(replaced, c.replaced) << c.pattern;
    }
}

TEST(RegexSearchEngine, ReportsAnInvalidExpression)
{
    RegexSearchEngine engine;
    engine.setPattern(QStringLiteral("a("));
    EXPECT_TRUE(engine.patternError().startsWith(QStringLiteral("Invalid regular expression: ")));
    // The static overload checks an expression without touching an engine: a( fails and a(b)
    // passes.
    EXPECT_FALSE(RegexSearchEngine::patternError(QStringLiteral("a(")).isEmpty());
    EXPECT_TRUE(RegexSearchEngine::patternError(QStringLiteral("a(b)")).isEmpty());
    // After an invalid pattern, findAll throws SearchError instead of returning a count.
    EXPECT_THROW(engine.findAll(QStringLiteral("a")), SearchError);
}

TEST(RegexSearchEngine, SearchesEachLineOnItsOwn)
{
    RegexSearchEngine engine;
    engine.setPattern(QStringLiteral("b\\s+c|^c$"));
    // Lines are searched apart, so b\s+c cannot cross the CRLF and only ^c$ hits, at 5 (a, b, CR,
    // LF, then c).
    ASSERT_EQ(engine.findAll(QStringLiteral("ab\r\nc\r\n")), 1);
    EXPECT_EQ(engine.result(0), 5);
    EXPECT_EQ(engine.length(0), 1);
    engine.setPattern(QStringLiteral("$"));
    // One hit per line, the empty line after the final break included.
    ASSERT_EQ(engine.findAll(QStringLiteral("ab\r\nc\r\n")), 3);
    EXPECT_EQ(engine.result(0), 3);
    EXPECT_EQ(engine.result(1), 6);
    EXPECT_EQ(engine.result(2), 8);
    // Empty text is one empty line, so $ still hits once.
    EXPECT_EQ(engine.findAll(QString()), 1);
}

} // namespace
