#pragma once

#include "base/Error.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

namespace quillon {

// The search flags that the find and replace dialogs share, one byte as the dialogs keep them.
// The whole set is handed to a search engine; each engine picks the flags that concern it.
namespace search_option {
enum SearchOption : quint8 {
    MatchCase = 1,
    WholeWord = 2,
    Backwards = 4,
    EntireScope = 8,
    SelectedOnly = 16,
    Replace = 32,
    ReplaceAll = 64,
    Prompt = 128,
};
} // namespace search_option
using search_option::SearchOption;
using SearchOptionSet = quint8;

// The word rule of both engines' whole-word test: the units that end a word are the control
// codes, the blank and the ASCII punctuation but the underscore, and the section, degree and
// acute accent signs. Everything else belongs to a word: digits, DEL, the letters of every
// script, the middle dot, surrogates.
constexpr bool isWordDelimiter(char16_t c)
{
    return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96
        || (c >= 123 && c <= 126) || c == 167 || c == 176 || c == 180;
}

// How both engines ignore case: each UTF-16 code unit is read as its lower case, one unit for
// one unit, so that positions in the folded text are positions in the text. Units with no
// one-unit lower case (surrogates among them) stay as they are.
char16_t foldedUnit(char16_t c);

// Raised by a search that cannot start, e.g. "Pattern is empty".
class SearchError : public Error
{
public:
    using Error::Error;
};

// What the editor's search-and-replace driver and the find dialog need of a search engine:
// set the options, then the pattern, then list every occurrence in a text with findAll() and read
// the hits back. Positions are 1-based code-unit positions in the text given to findAll().
class SearchEngine
{
public:
    SearchEngine() = default;
    SearchEngine(const SearchEngine &) = delete;
    SearchEngine &operator=(const SearchEngine &) = delete;
    virtual ~SearchEngine();

    // The pattern exactly as last given, in its own casing.
    virtual QString pattern() const = 0;
    virtual void setPattern(const QString &value) = 0;
    virtual void setOptions(SearchOptionSet options) = 0;

    // Replaces the result list with every occurrence in text, ascending; returns their number.
    virtual int findAll(const QString &text) = 0;
    virtual int resultCount() const = 0;
    // The 1-based position of hit number index (0-based); 0 when there is no such hit.
    virtual int result(int index) const = 0;
    // The length in code units of hit number index.
    virtual int length(int index) const = 0;
    // The text that replaces hit number index of the last findAll(), which searched text.
    virtual QString replace(const QString &text, int index, const QString &replacement) = 0;
};

// The plain-text engine: finds the pattern as it is (optionally ignoring case, optionally only
// as a whole word) in UTF-16 text.
//
// Occurrences never overlap: the scan goes left to right, reports a match and resumes after it.
// A candidate refused by the whole-word test consumes nothing, so a later one may start inside
// it. Ignoring case folds every code unit to one lower-case code unit, so positions in the folded
// text are positions in the given text.
//
// A pass looks for windows whose first and last units match, several windows at a time (SSE2 on
// x86-64), and compares the rest of the pattern only there; where that is not possible it
// takes a Quick Search skip table. Both report the same occurrences.
class PlainSearchEngine final : public SearchEngine
{
public:
    PlainSearchEngine();
    ~PlainSearchEngine() override;

    QString pattern() const override { return m_casedPattern; }
    void setPattern(const QString &value) override;
    void setOptions(SearchOptionSet options) override;

    int findAll(const QString &text) override;
    int resultCount() const override { return static_cast<int>(m_results.size()); }
    int result(int index) const override;
    int length(int index) const override;
    QString replace(const QString &text, int index, const QString &replacement) override;

    // Starts a pass over text and returns the first occurrence (1-based) or 0. Throws SearchError
    // when the pattern is empty. The engine keeps its own reference to text for next().
    int findFirst(const QString &text);
    // The next occurrence of the current pass, or 0 once it is exhausted.
    int next();

private:
    void setCaseSensitive(bool value);
    void searchPatternChanged();
    void buildShiftTable();
    void endPass();
    template<bool Fold>
    int scan();
    template<bool Fold>
    int scanCandidates();

    QString m_casedPattern;
    QString m_searchPattern; // m_casedPattern, or its fold when case is ignored
    bool m_caseSensitive = false;
    bool m_wholeWord = false;

    // Quick-Search skip for every UTF-16 code unit: the window moves by m_shift[unit just after
    // it]. When case is ignored, the entry of a unit is the entry of its fold, so the text itself
    // need not be folded. Allocated once, rebuilt only after the pattern or the case mode changed.
    std::unique_ptr<qint32[]> m_shift;
    bool m_shiftTableBuilt = false;
    qsizetype m_patternLength = 0;
    // The step after a window whose last unit matched but which was refused.
    qsizetype m_lookAt = 0;
    // The units of the text that match the first and the last pattern unit (the unit itself, or
    // with case ignored every unit that folds to it), for the vector scan of candidates. Empty
    // when a unit has more such units than the scan compares at once: the pass then takes the
    // skip table.
    struct UnitSet
    {
        std::array<char16_t, 4> units {};
        int count = 0;
    };
    UnitSet m_firstUnits;
    UnitSet m_lastUnits;

    // The current pass: the text (held, so next() can go on reading it) and the index of the
    // last unit of the current window.
    QString m_text;
    qsizetype m_windowEnd = -1;

    std::vector<int> m_results;
};

} // namespace quillon
