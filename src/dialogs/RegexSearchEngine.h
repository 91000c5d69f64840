#pragma once

#include "dialogs/SearchEngine.h"

#include <QRegularExpression>

#include <vector>

namespace quillon {

// The regular-expression engine (Perl-compatible, as QRegularExpression reads it). Each line of
// a text is searched on its own, so ^ and $ stand for a line's start and end and no hit spans a
// line break; hits of no length count (one column on, the search goes on).
//
// Case, words and odd units follow the plain engine's rules, not the expression library's:
//   - Unless MatchCase is set, case is ignored as the plain engine ignores it: the text is read
//     folded unit by unit, and so are the expression's characters, its classes and the
//     characters it writes as \x escapes (names, properties and escapes such as \D keep their
//     case). So a sigma does not find a final sigma, and "i" finds a capital I with a dot.
//   - WholeWord takes the plain engine's word rule (isWordDelimiter) on both sides of a hit.
//   - An unpaired surrogate in the text is read as U+FFFD, a word unit too, so the rest of the
//     text is still searched.
//
// In a replacement \0 ... \9 stand for the whole hit and its groups, as matched in the hit's
// own line (a look-around sees the line around it), \\ for one backslash; any other backslash
// is kept as it is.
class RegexSearchEngine final : public SearchEngine
{
public:
    RegexSearchEngine() = default;
    ~RegexSearchEngine() override;

    QString pattern() const override { return m_pattern; }
    void setPattern(const QString &value) override;
    void setOptions(SearchOptionSet options) override;

    // Throws SearchError ("Invalid regular expression: ...") for a pattern the engine rejects,
    // and "Pattern is empty" for none.
    int findAll(const QString &text) override;
    int resultCount() const override { return int(m_results.size()); }
    int result(int index) const override;
    int length(int index) const override;
    QString replace(const QString &text, int index, const QString &replacement) override;

    // Empty when the pattern is a valid expression; otherwise what is wrong with it, as the
    // user is told: "Invalid regular expression: " + the engine's message.
    QString patternError() const;
    static QString patternError(const QString &pattern);

private:
    void build();

    QString m_pattern;
    SearchOptionSet m_options = 0;
    QRegularExpression m_expression;
    int m_groupCount = 0; // the groups a replacement can name, 9 at most
    struct Hit
    {
        int position; // 1-based
        int length;
    };
    std::vector<Hit> m_results;
    // For every hit, the 0-based start (-1 when it took no part) and the length of each of its
    // m_groupCount groups in the searched text.
    std::vector<int> m_groups;
};

} // namespace quillon
