#include "dialogs/RegexSearchEngine.h"

#include <QStringView>

namespace quillon {

RegexSearchEngine::~RegexSearchEngine() = default;

void RegexSearchEngine::setPattern(const QString &value)
{
    m_pattern = value;
    build();
}

void RegexSearchEngine::setOptions(SearchOptionSet options)
{
    const SearchOptionSet relevant = SearchOption::MatchCase | SearchOption::WholeWord;
    if ((options & relevant) == (m_options & relevant))
        return;
    m_options = options;
    build();
}

void RegexSearchEngine::build()
{
    QString source = m_pattern;
    if (m_options & SearchOption::WholeWord)
        source = QStringLiteral("\\b(?:") + source + QStringLiteral(")\\b");
    QRegularExpression::PatternOptions flags = QRegularExpression::NoPatternOption;
    if (!(m_options & SearchOption::MatchCase))
        flags |= QRegularExpression::CaseInsensitiveOption;
    m_expression = QRegularExpression(source, flags);
    m_anchored = QRegularExpression(QRegularExpression::anchoredPattern(source), flags);
    m_results.clear();
}

QString RegexSearchEngine::patternError() const
{
    if (m_expression.isValid())
        return {};
    return QStringLiteral("Invalid regular expression: ") + m_expression.errorString();
}

QString RegexSearchEngine::patternError(const QString &pattern)
{
    const QRegularExpression expression(pattern);
    if (expression.isValid())
        return {};
    return QStringLiteral("Invalid regular expression: ") + expression.errorString();
}

int RegexSearchEngine::findAll(const QString &text)
{
    m_results.clear();
    if (m_pattern.isEmpty())
        throw SearchError(QStringLiteral("Pattern is empty"));
    if (!m_expression.isValid())
        throw SearchError(patternError());
    // One line at a time: a line ends at LF, and a CR just before it belongs to the break.
    const QStringView all(text);
    qsizetype lineStart = 0;
    while (lineStart <= all.size()) {
        qsizetype lineEnd = all.indexOf(u'\n', lineStart);
        const qsizetype next = lineEnd < 0 ? all.size() + 1 : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = all.size();
        if (lineEnd > lineStart && all[lineEnd - 1] == u'\r')
            --lineEnd;
        const QStringView line = all.sliced(lineStart, lineEnd - lineStart);
        auto matches = m_expression.globalMatch(line);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            m_results.push_back(
                {int(lineStart + match.capturedStart() + 1), int(match.capturedLength())});
        }
        lineStart = next;
    }
    return int(m_results.size());
}

int RegexSearchEngine::result(int index) const
{
    return index >= 0 && index < int(m_results.size()) ? m_results[size_t(index)].position : 0;
}

int RegexSearchEngine::length(int index) const
{
    return index >= 0 && index < int(m_results.size()) ? m_results[size_t(index)].length : 0;
}

QString RegexSearchEngine::replace(const QString &found, const QString &replacement)
{
    // The groups come from matching the found text again as a whole; a hit that only matched
    // in its context (a look-around) has its whole text as \0 and no groups.
    QRegularExpressionMatch match = m_anchored.match(found);
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c != u'\\' || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        const QChar n = replacement[i + 1];
        if (n == u'\\') {
            out += u'\\';
            ++i;
        } else if (n >= u'0' && n <= u'9') {
            const int group = n.unicode() - u'0';
            if (match.hasMatch())
                out += match.captured(group);
            else if (group == 0)
                out += found;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace quillon
