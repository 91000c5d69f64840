#include "dialogs/SearchEngine.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace quillon {

namespace {

constexpr qsizetype unitCount = 65536;

// Lower-case fold of every UTF-16 code unit, one unit to one unit. A whole-string lower-casing
// may turn one unit into several (U+0130 becomes "i" plus a combining dot), which would shift
// every position after it; the per-character mapping never does.
const char16_t *foldTable()
{
    static const auto table = [] {
        std::array<char16_t, unitCount> t {};
        for (qsizetype c = 0; c < unitCount; ++c) {
            const char32_t lower = QChar::toLower(static_cast<char32_t>(c));
            t[c] = lower <= 0xFFFF ? static_cast<char16_t>(lower) : static_cast<char16_t>(c);
        }
        return t;
    }();
    return table.data();
}

QString folded(const QString &s)
{
    const char16_t *fold = foldTable();
    QString out(s.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (const QChar ch : s)
        *d++ = fold[ch.unicode()];
    return out;
}

// The units that end a word: control codes, blank and the ASCII punctuation except the
// underscore, and the section, degree and acute accent signs. Everything else, digits and
// letters of every script included, belongs to a word.
constexpr bool isDelimiter(char16_t c)
{
    return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96
        || (c >= 123 && c <= 126) || c == 167 || c == 176 || c == 180;
}

} // namespace

SearchEngine::~SearchEngine() = default;

PlainSearchEngine::PlainSearchEngine()
    : m_shift(std::make_unique<qint32[]>(unitCount))
{ }

PlainSearchEngine::~PlainSearchEngine() = default;

void PlainSearchEngine::setPattern(const QString &value)
{
    if (value == m_casedPattern)
        return;
    m_casedPattern = value;
    searchPatternChanged();
}

void PlainSearchEngine::setOptions(SearchOptionSet options)
{
    setCaseSensitive((options & SearchOption::MatchCase) != 0);
    m_wholeWord = (options & SearchOption::WholeWord) != 0;
}

void PlainSearchEngine::setCaseSensitive(bool value)
{
    if (value == m_caseSensitive)
        return;
    m_caseSensitive = value;
    searchPatternChanged();
}

// The table and a pass under way belong to the pattern they were made for.
void PlainSearchEngine::searchPatternChanged()
{
    m_searchPattern = m_caseSensitive ? m_casedPattern : folded(m_casedPattern);
    m_shiftTableBuilt = false;
    endPass();
}

int PlainSearchEngine::result(int index) const
{
    return index >= 0 && index < resultCount() ? m_results[static_cast<size_t>(index)] : 0;
}

int PlainSearchEngine::length(int) const
{
    // The fold keeps lengths, so this is also the length of every hit in the given text.
    return static_cast<int>(m_searchPattern.size());
}

QString PlainSearchEngine::replace(const QString &, const QString &replacement)
{
    return replacement;
}

int PlainSearchEngine::findAll(const QString &text)
{
    m_results.clear();
    for (int p = findFirst(text); p > 0; p = next())
        m_results.push_back(p);
    // The pass is exhausted; don't keep a whole document alive until the next search.
    endPass();
    return resultCount();
}

int PlainSearchEngine::findFirst(const QString &text)
{
    if (!m_shiftTableBuilt)
        buildShiftTable();
    endPass();
    if (text.size() < m_patternLength)
        return 0;
    m_text = text;
    return next();
}

int PlainSearchEngine::next()
{
    if (m_text.isEmpty())
        return 0;
    return m_caseSensitive ? scan<false>() : scan<true>();
}

void PlainSearchEngine::endPass()
{
    m_text = QString();
    m_windowEnd = -1;
}

void PlainSearchEngine::buildShiftTable()
{
    const qsizetype m = m_searchPattern.size();
    m_patternLength = m;
    if (m == 0)
        throw SearchError(QStringLiteral("Pattern is empty"));

    const char16_t *p = QStringView(m_searchPattern).utf16();
    qint32 *shift = m_shift.get();
    std::fill_n(shift, unitCount, static_cast<qint32>(m + 1));
    // Left to right, so that the rightmost occurrence of a unit decides its skip.
    for (qsizetype i = 0; i < m; ++i)
        shift[p[i]] = static_cast<qint32>(m - i);

    if (!m_caseSensitive) {
        // Give every unit the skip of its fold. Units that fold to themselves keep theirs and
        // are never overwritten here, so they can be read as the skip of the folded unit.
        const char16_t *fold = foldTable();
        for (qsizetype c = 0; c < unitCount; ++c) {
            const char16_t f = fold[c];
            if (f == c)
                continue;
            if (fold[f] == f) {
                shift[c] = shift[f];
            } else {
                const qsizetype last = m_searchPattern.lastIndexOf(QChar(f));
                shift[c] = static_cast<qint32>(last < 0 ? m + 1 : m - last);
            }
        }
    }

    // The nearest earlier copy of the last pattern unit: where the window may end next after
    // a refused candidate without skipping an occurrence.
    m_lookAt = m;
    for (qsizetype k = 1; k < m; ++k) {
        if (p[m - 1 - k] == p[m - 1]) {
            m_lookAt = k;
            break;
        }
    }
    m_shiftTableBuilt = true;
}

// One step of the pass: moves the window on until it ends on an occurrence, and returns that
// occurrence's 1-based position, or 0 at the end of the text. With Fold, every text unit is
// compared as its lower-case fold (the pattern is folded already, and so is the skip table).
template<bool Fold>
int PlainSearchEngine::scan()
{
    const char16_t *t = QStringView(m_text).utf16();
    const qsizetype n = m_text.size();
    const char16_t *p = QStringView(m_searchPattern).utf16();
    const qsizetype m = m_patternLength;
    const qint32 *shift = m_shift.get();
    const char16_t *fold = foldTable();
    const auto unit = [fold](char16_t c) {
        if constexpr (Fold)
            return fold[c];
        else
            return c;
    };
    // The unit one past the end of the text reads as 0, a delimiter.
    const auto after = [t, n](qsizetype i) -> char16_t { return i < n ? t[i] : 0; };
    const char16_t lastUnit = p[m - 1];

    const qsizetype lastWindowEnd = n - 1;
    qsizetype r = m_windowEnd + m;
    while (r < n) {
        // The hot loop: windows that have a unit after them, while their last unit differs.
        while (r < lastWindowEnd && unit(t[r]) != lastUnit)
            r += shift[t[r + 1]];
        if (r >= n)
            break;
        if (unit(t[r]) != lastUnit) {
            r += shift[0]; // the window at the very end, followed by the terminating 0
            continue;
        }
        const qsizetype s = r - m + 1;
        qsizetype i = 0;
        while (i < m - 1 && unit(t[s + i]) == p[i])
            ++i;
        if (i == m - 1
            && (!m_wholeWord
                || ((s == 0 || isDelimiter(unit(t[s - 1]))) && isDelimiter(unit(after(r + 1)))))) {
            m_windowEnd = r;
            return static_cast<int>(s + 1);
        }
        r += m_lookAt;
        if (r >= n)
            break;
        r += shift[t[r]] - 1;
    }
    m_windowEnd = r;
    return 0;
}

} // namespace quillon
