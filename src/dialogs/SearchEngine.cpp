#include "dialogs/SearchEngine.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QUILLON_SEARCH_SSE2 1
#endif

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

#if defined(QUILLON_SEARCH_SSE2)
// The units to look for, each repeated in every lane, for the first and the last unit of a
// window.
struct LaneSets
{
    __m128i first[4];
    __m128i last[4];
};

// Lanes (one bit per byte, two per unit) of eight units equal to one of the set's units.
template<int Count>
inline __m128i matchesOf(__m128i units, const __m128i *set)
{
    __m128i any = _mm_cmpeq_epi16(units, set[0]);
    for (int i = 1; i < Count; ++i)
        any = _mm_or_si128(any, _mm_cmpeq_epi16(units, set[i]));
    return any;
}

// The first window start s in [from, last] (eight at a time, while whole blocks of eight fit)
// whose first unit is in the first set and whose last unit (at s + span) is in the last set;
// from itself once fewer than eight starts are left to look at, for the scalar tail.
template<int FirstCount, int LastCount>
qsizetype vectorCandidate(const char16_t *t, qsizetype from, qsizetype last, qsizetype span,
                          const LaneSets &sets)
{
    while (from + 8 <= last + 1) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + from + span));
        const int mask = _mm_movemask_epi8(_mm_and_si128(matchesOf<FirstCount>(a, sets.first),
                                                         matchesOf<LastCount>(b, sets.last)));
        if (mask != 0)
            return from + std::countr_zero(unsigned(mask)) / 2;
        from += 8;
    }
    return from;
}

using CandidateScan
    = qsizetype (*)(const char16_t *, qsizetype, qsizetype, qsizetype, const LaneSets &);

template<int FirstCount, int... LastCounts>
constexpr std::array<CandidateScan, 4> scansFor(std::integer_sequence<int, LastCounts...>)
{
    return {&vectorCandidate<FirstCount, LastCounts + 1>...};
}

// Indexed by the sizes of the two sets less one.
constexpr std::array<std::array<CandidateScan, 4>, 4> candidateScans {
    scansFor<1>(std::make_integer_sequence<int, 4>()),
    scansFor<2>(std::make_integer_sequence<int, 4>()),
    scansFor<3>(std::make_integer_sequence<int, 4>()),
    scansFor<4>(std::make_integer_sequence<int, 4>())};
#endif

} // namespace

char16_t foldedUnit(char16_t c)
{
    return foldTable()[c];
}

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

QString PlainSearchEngine::replace(const QString &, int, const QString &replacement)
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
#if defined(QUILLON_SEARCH_SSE2)
    if (m_firstUnits.count > 0 && m_lastUnits.count > 0)
        return m_caseSensitive ? scanCandidates<false>() : scanCandidates<true>();
#endif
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

    // The units the candidate scan compares with: those that read as the first and the last
    // pattern unit.
    const auto unitsMatching = [&](char16_t wanted) {
        UnitSet set;
        if (m_caseSensitive) {
            set.units[0] = wanted;
            set.count = 1;
            return set;
        }
        const char16_t *fold = foldTable();
        for (qsizetype c = 0; c < unitCount; ++c) {
            if (fold[c] != wanted)
                continue;
            if (set.count == int(set.units.size()))
                return UnitSet {};
            set.units[size_t(set.count++)] = char16_t(c);
        }
        return set;
    };
    m_firstUnits = unitsMatching(p[0]);
    m_lastUnits = unitsMatching(p[m - 1]);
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
                || ((s == 0 || isWordDelimiter(unit(t[s - 1])))
                    && isWordDelimiter(unit(after(r + 1)))))) {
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

// The same pass as scan(), by candidates: windows whose first and last units match are found
// eight at a time, and only those are compared whole. The window that ends at m_windowEnd was
// the last one looked at; the next starts just after it.
template<bool Fold>
int PlainSearchEngine::scanCandidates()
{
#if defined(QUILLON_SEARCH_SSE2)
    const char16_t *t = QStringView(m_text).utf16();
    const qsizetype n = m_text.size();
    const char16_t *p = QStringView(m_searchPattern).utf16();
    const qsizetype m = m_patternLength;
    const char16_t *fold = foldTable();
    const auto unit = [fold](char16_t c) {
        if constexpr (Fold)
            return fold[c];
        else
            return c;
    };
    const auto after = [t, n](qsizetype i) -> char16_t { return i < n ? t[i] : 0; };
    const auto inSet = [](const UnitSet &set, char16_t c) {
        for (int i = 0; i < set.count; ++i) {
            if (set.units[size_t(i)] == c)
                return true;
        }
        return false;
    };
    LaneSets sets;
    __m128i *first = sets.first;
    __m128i *last = sets.last;
    for (int i = 0; i < 4; ++i) {
        first[i] = _mm_set1_epi16(
            short(m_firstUnits.units[size_t(std::min(i, m_firstUnits.count - 1))]));
        last[i]
            = _mm_set1_epi16(short(m_lastUnits.units[size_t(std::min(i, m_lastUnits.count - 1))]));
    }
    const CandidateScan candidate
        = candidateScans[size_t(m_firstUnits.count - 1)][size_t(m_lastUnits.count - 1)];

    const qsizetype lastStart = n - m;
    qsizetype s = m_windowEnd + 1;
    while (s <= lastStart) {
        s = candidate(t, s, lastStart, m - 1, sets);
        if (s > lastStart)
            break;
        // Found by the vector scan, or a start of the tail still to be looked at.
        if (!inSet(m_firstUnits, t[s]) || !inSet(m_lastUnits, t[s + m - 1])) {
            ++s;
            continue;
        }
        qsizetype i = 1;
        while (i < m - 1 && unit(t[s + i]) == p[i])
            ++i;
        if (i >= m - 1
            && (!m_wholeWord
                || ((s == 0 || isWordDelimiter(unit(t[s - 1])))
                    && isWordDelimiter(unit(after(s + m)))))) {
            m_windowEnd = s + m - 1;
            return static_cast<int>(s + 1);
        }
        ++s;
    }
    m_windowEnd = n;
    return 0;
#else
    return scan<Fold>();
#endif
}

} // namespace quillon
