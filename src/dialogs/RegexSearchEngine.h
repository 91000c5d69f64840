#pragma once

#include "dialogs/SearchEngine.h"

#include <QRegularExpression>

namespace quillon {

// The regular-expression engine (Perl-compatible, as QRegularExpression reads it). Case is
// ignored unless MatchCase is set; WholeWord wraps the expression in \b...\b. Each line of a
// text is searched on its own, so ^ and $ stand for a line's start and end and no hit spans a
// line break; hits of no length count (one column on, the search goes on).
//
// In a replacement \0 ... \9 stand for the whole hit and its groups, \\ for one backslash; any
// other backslash is kept as it is.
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
    QString replace(const QString &found, const QString &replacement) override;

    // Empty when the pattern is a valid expression; otherwise what is wrong with it, as the
    // user is told: "Invalid regular expression: " + the engine's message.
    QString patternError() const;
    static QString patternError(const QString &pattern);

private:
    void build();

    QString m_pattern;
    SearchOptionSet m_options = 0;
    QRegularExpression m_expression;
    QRegularExpression m_anchored; // the whole found text, for the groups of a replacement
    struct Hit
    {
        int position; // 1-based
        int length;
    };
    std::vector<Hit> m_results;
};

} // namespace quillon
