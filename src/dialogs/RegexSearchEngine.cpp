#include "dialogs/RegexSearchEngine.h"

#include <QStringView>

#include <optional>
#include <utility>

namespace quillon {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

char32_t foldedCodePoint(char32_t c)
{
    return c <= 0xFFFF ? foldedUnit(char16_t(c)) : c;
}

// A character written so that an expression reads it as itself, wherever it stands.
void appendCodePoint(QString &out, char32_t c)
{
    out += QStringLiteral("\\x{") + QString::number(uint(c), 16) + u'}';
}

// Writes the units 0..FFFF that are in a set as the members of a class, in runs.
template<typename InSet>
void appendMembers(QString &out, InSet inSet)
{
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (!inSet(c))
            continue;
        char32_t last = c;
        while (last < 0xFFFF && inSet(last + 1))
            ++last;
        appendCodePoint(out, c);
        if (last > c) {
            out += u'-';
            appendCodePoint(out, last);
        }
        c = last;
    }
}

// The code point at i (a surrogate pair as one); moves i past it.
char32_t readCodePoint(QStringView p, qsizetype &i)
{
    const QChar c = p[i++];
    if (c.isHighSurrogate() && i < p.size() && p[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, p[i++]);
    return c.unicode();
}

// The position just after the first close at or after from; the end when there is none.
qsizetype pastClose(QStringView p, qsizetype from, QChar close)
{
    const qsizetype at = p.indexOf(close, from);
    return at < 0 ? p.size() : at + 1;
}

// The character of an escape with a number at i (\xhh, \x{h...}, \ooo, \o{o...}) and the position
// after it; none when it is not one.
std::optional<std::pair<char32_t, qsizetype>> numberedCharacter(QStringView p, qsizetype i)
{
    const qsizetype n = p.size();
    if (i + 1 >= n)
        return {};
    const QChar kind = p[i + 1];
    int base = 16;
    qsizetype from = i + 2, to = from, next = from;
    if ((kind == u'x' || kind == u'o') && from < n && p[from] == u'{') {
        base = kind == u'x' ? 16 : 8;
        to = p.indexOf(u'}', from);
        if (to < 0)
            return {};
        ++from;
        next = to + 1;
    } else if (kind == u'x') {
        while (to < n && to - from < 2 && isHexDigit(p[to]))
            ++to;
        next = to;
    } else if (kind >= u'0' && kind <= u'7') {
        base = 8;
        from = i + 1;
        to = from;
        while (to < n && to - from < 3 && p[to] >= u'0' && p[to] <= u'7')
            ++to;
        next = to;
    } else {
        return {};
    }
    bool ok = false;
    const uint value = p.sliced(from, to - from).toUInt(&ok, base);
    if (!ok || value > 0x10FFFF)
        return {};
    return std::pair {char32_t(value), next};
}

// An escape outside a class at i: letters that name something keep their case, characters
// are folded. Returns the position after it.
qsizetype foldEscape(QStringView p, qsizetype i, QString &out)
{
    const qsizetype n = p.size();
    if (i + 1 >= n) {
        out += p.sliced(i);
        return n;
    }
    const QChar d = p[i + 1];
    if (d == u'Q') {
        // Quoted characters, up to \E.
        const qsizetype end = p.indexOf(u"\\E", i + 2);
        const qsizetype stop = end < 0 ? n : end;
        out += QStringLiteral("\\Q");
        for (qsizetype k = i + 2; k < stop; ++k)
            out += QChar(foldedUnit(p[k].unicode()));
        out += QStringLiteral("\\E");
        return end < 0 ? n : end + 2;
    }
    if (d == u'x' || d == u'o') {
        if (const auto character = numberedCharacter(p, i)) {
            appendCodePoint(out, foldedCodePoint(character->first));
            return character->second;
        }
    }
    if (isAsciiLetterOrDigit(d)) {
        // \d, \b, \1 ...; with their name or number in brackets where they have one.
        qsizetype next = i + 2;
        if (d == u'c' && next < n) {
            ++next;
        } else if (next < n && (d == u'p' || d == u'P' || d == u'k' || d == u'g' || d == u'N')) {
            const QChar open = p[next];
            if (open == u'{')
                next = pastClose(p, next + 1, u'}');
            else if (open == u'<')
                next = pastClose(p, next + 1, u'>');
            else if (open == u'\'')
                next = pastClose(p, next + 1, u'\'');
            else if (d == u'p' || d == u'P')
                ++next;
        }
        out += p.sliced(i, next - i);
        return next;
    }
    // A character taken as itself.
    qsizetype k = i + 1;
    const char32_t c = readCodePoint(p, k);
    if (c < 128) {
        out += u'\\';
        out += QChar(char16_t(c));
    } else {
        appendCodePoint(out, foldedCodePoint(c));
    }
    return k;
}

// A class at i ('['), as the class of the folded characters of its members; members that are
// not characters (\d, \p{..}, [:alpha:]) keep their case. Returns the position after it.
qsizetype foldClass(QStringView p, qsizetype i, QString &out)
{
    const qsizetype n = p.size();
    qsizetype k = i + 1;
    const bool negated = k < n && p[k] == u'^';
    if (negated)
        ++k;
    QString kept;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    // One member at k: its character, or none when it is kept as written.
    const auto member = [&](qsizetype &at, QString &keep) -> std::optional<char32_t> {
        const QChar c = p[at];
        if (c == u'[' && at + 1 < n
            && (p[at + 1] == u':' || p[at + 1] == u'.' || p[at + 1] == u'=')) {
            const QString close = QString(p[at + 1]) + u']';
            const qsizetype end = p.indexOf(close, at + 2);
            if (end >= 0) {
                // Ignoring case, upper-case letters are letters of either case: in the folded
                // text those are lower-case.
                QString name = p.sliced(at, end + 2 - at).toString();
                name.replace(QStringLiteral("upper:"), QStringLiteral("lower:"));
                keep += name;
                at = end + 2;
                return std::nullopt;
            }
        }
        if (c != u'\\' || at + 1 >= n)
            return readCodePoint(p, at);
        const QChar d = p[at + 1];
        if (const auto character = numberedCharacter(p, at)) {
            at = character->second;
            return character->first;
        }
        static constexpr std::pair<char16_t, char16_t> controls[]
            = {{u'b', 8}, {u'n', 10}, {u't', 9}, {u'r', 13}, {u'f', 12}, {u'e', 27}, {u'a', 7}};
        for (const auto &[name, code] : controls) {
            if (d == QChar(name)) {
                at += 2;
                return code;
            }
        }
        if (isAsciiLetterOrDigit(d)) {
            qsizetype next = at + 2;
            if ((d == u'p' || d == u'P') && next < n)
                next = p[next] == u'{' ? pastClose(p, next + 1, u'}') : next + 1;
            keep += p.sliced(at, next - at);
            at = next;
            return std::nullopt;
        }
        ++at;
        return readCodePoint(p, at);
    };
    bool first = true;
    while (k < n && (first || p[k] != u']')) {
        first = false;
        if (p[k] == u'\\' && k + 1 < n && (p[k + 1] == u'Q' || p[k + 1] == u'E')) {
            if (p[k + 1] == u'E') {
                k += 2;
                continue;
            }
            const qsizetype end = p.indexOf(u"\\E", k + 2);
            const qsizetype stop = end < 0 ? n : end;
            for (qsizetype q = k + 2; q < stop;) {
                const char32_t c = readCodePoint(p, q);
                ranges.push_back({c, c});
            }
            k = end < 0 ? n : end + 2;
            continue;
        }
        const std::optional<char32_t> low = member(k, kept);
        if (!low)
            continue;
        if (k + 1 < n && p[k] == u'-' && p[k + 1] != u']') {
            qsizetype after = k + 1;
            QString keptAfter;
            if (const std::optional<char32_t> high = member(after, keptAfter)) {
                ranges.push_back({*low, *high});
                k = after;
                continue;
            }
            // Not a range: the '-' is a member of its own.
            ranges.push_back({*low, *low});
            ranges.push_back({u'-', u'-'});
            ++k;
            continue;
        }
        ranges.push_back({*low, *low});
    }
    bool wellFormed = k < n;
    for (const auto &[low, high] : ranges)
        wellFormed = wellFormed && low <= high;
    if (!wellFormed) {
        // Left as written, for the expression library to report.
        const qsizetype end = std::min(n, k + 1);
        out += p.sliced(i, end - i);
        return end;
    }
    std::vector<bool> folded(0x10000);
    QString astral;
    for (const auto &[low, high] : ranges) {
        for (char32_t c = low; c <= std::min<char32_t>(high, 0xFFFF); ++c)
            folded[foldedUnit(char16_t(c))] = true;
        if (high > 0xFFFF) {
            appendCodePoint(astral, std::max<char32_t>(low, 0x10000));
            astral += u'-';
            appendCodePoint(astral, high);
        }
    }
    out += u'[';
    if (negated)
        out += u'^';
    // Surrogates cannot be written on their own; the matcher never sees one.
    appendMembers(out, [&](char32_t c) { return folded[c] && (c < 0xD800 || c > 0xDFFF); });
    out += astral;
    out += kept;
    out += u']';
    return k + 1;
}

// A group's opening at i ('('): its kind, name or options keep their case. Returns the position
// after what was copied.
qsizetype copyGroupOpening(QStringView p, qsizetype i, QString &out)
{
    const qsizetype n = p.size();
    const auto copyTo = [&](qsizetype end) {
        out += p.sliced(i, end - i);
        return end;
    };
    if (i + 1 < n && p[i + 1] == u'*') {
        // A verb such as (*SKIP) or (*MARK:name) as written; an assertion by name such as
        // (*pla: ...) up to its colon.
        qsizetype k = i + 2;
        bool lower = false;
        while (k < n && (isAsciiLetter(p[k]) || p[k] == u'_')) {
            lower = lower || (p[k] >= u'a' && p[k] <= u'z');
            ++k;
        }
        if (lower && k < n && p[k] == u':')
            return copyTo(k + 1);
        return copyTo(pastClose(p, i, u')'));
    }
    if (i + 1 >= n || p[i + 1] != u'?') {
        out += u'(';
        return i + 1;
    }
    const QChar c = i + 2 < n ? p[i + 2] : QChar();
    const QChar c2 = i + 3 < n ? p[i + 3] : QChar();
    if (QStringView(u":|>=!*").contains(c) && !c.isNull())
        return copyTo(i + 3);
    if (c == u'<' && (c2 == u'=' || c2 == u'!' || c2 == u'*'))
        return copyTo(i + 4);
    if (c == u'<' || (c == u'P' && c2 == u'<'))
        return copyTo(pastClose(p, i + 3, u'>'));
    if (c == u'\'')
        return copyTo(pastClose(p, i + 3, u'\''));
    if (c == u'#')
        return copyTo(pastClose(p, i, u')'));
    if (c == u'(') {
        // A condition: an assertion is an expression of its own, anything else a name.
        if (c2 == u'?' || c2 == u'*')
            return copyTo(i + 2);
        return copyTo(pastClose(p, i + 3, u')'));
    }
    // Options, recursion, references by name, callouts: up to the ':' or ')' that ends them.
    qsizetype k = i + 2;
    while (k < n && p[k] != u':' && p[k] != u')')
        ++k;
    return copyTo(std::min(n, k + 1));
}

// The expression that, over a text folded unit by unit, finds what the given one finds when
// case is ignored the engines' way.
QString foldedExpression(QStringView p)
{
    QString out;
    out.reserve(p.size() + 16);
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        if (c == u'\\')
            i = foldEscape(p, i, out);
        else if (c == u'[')
            i = foldClass(p, i, out);
        else if (c == u'(')
            i = copyGroupOpening(p, i, out);
        else {
            out += QChar(foldedUnit(c.unicode()));
            ++i;
        }
    }
    return out;
}

// The members of a class of every unit that ends a word.
QString delimiterMembers()
{
    QString members;
    appendMembers(members, [](char32_t c) { return isWordDelimiter(char16_t(c)); });
    return members;
}

// The text as the expression reads it, unit for unit: folded when case is ignored, and with
// U+FFFD for every unpaired surrogate, which the expression library refuses to search through.
QString searchedText(const QString &text, bool fold)
{
    const qsizetype n = text.size();
    const auto unpaired = [&](qsizetype i) {
        const QChar c = text[i];
        if (c.isHighSurrogate())
            return i + 1 >= n || !text[i + 1].isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !text[i - 1].isHighSurrogate();
        return false;
    };
    if (!fold) {
        qsizetype i = 0;
        while (i < n && !(text[i].isSurrogate() && unpaired(i)))
            ++i;
        if (i == n)
            return text;
    }
    QString out(n, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isSurrogate())
            d[i] = unpaired(i) ? QChar(QChar::ReplacementCharacter) : c;
        else
            d[i] = fold ? QChar(foldedUnit(c.unicode())) : c;
    }
    return out;
}

} // namespace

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
    QString source
        = (m_options & SearchOption::MatchCase) ? m_pattern : foldedExpression(m_pattern);
    if (m_options & SearchOption::WholeWord) {
        static const QString notDelimiter = QStringLiteral("[^") + delimiterMembers() + u']';
        source = QStringLiteral("(?<!") + notDelimiter + QStringLiteral(")(?:") + source
            + QStringLiteral(")(?!") + notDelimiter + u')';
    }
    m_expression = QRegularExpression(source);
    m_groupCount = m_expression.isValid() ? std::min(m_expression.captureCount(), 9) : 0;
    m_results.clear();
    m_groups.clear();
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
    m_groups.clear();
    if (m_pattern.isEmpty())
        throw SearchError(QStringLiteral("Pattern is empty"));
    if (!m_expression.isValid())
        throw SearchError(patternError());
    const QString searched = searchedText(text, !(m_options & SearchOption::MatchCase));
    // One line at a time: a line ends at LF, and a CR just before it belongs to the break.
    const QStringView all(searched);
    qsizetype lineStart = 0;
    while (lineStart <= all.size()) {
        qsizetype lineEnd = all.indexOf(u'\n', lineStart);
        const qsizetype next = lineEnd < 0 ? all.size() + 1 : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = all.size();
        if (lineEnd > lineStart && all[lineEnd - 1] == u'\r')
            --lineEnd;
        const QStringView line = all.sliced(lineStart, lineEnd - lineStart);
        // The text holds no unpaired surrogate now, so the library need not check it.
        auto matches
            = m_expression.globalMatch(line, 0, QRegularExpression::NormalMatch,
                                       QRegularExpression::DontCheckSubjectStringMatchOption);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            m_results.push_back(
                {int(lineStart + match.capturedStart() + 1), int(match.capturedLength())});
            for (int group = 1; group <= m_groupCount; ++group) {
                const qsizetype start = match.capturedStart(group);
                m_groups.push_back(start < 0 ? -1 : int(lineStart + start));
                m_groups.push_back(int(match.capturedLength(group)));
            }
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

QString RegexSearchEngine::replace(const QString &text, int index, const QString &replacement)
{
    // The hit and its groups as they were matched in the text, so that what the expression saw
    // around the hit counts as it did in the search.
    const bool known = index >= 0 && index < int(m_results.size());
    const auto captured = [&](int group) -> QStringView {
        if (!known)
            return {};
        if (group == 0) {
            const Hit &hit = m_results[size_t(index)];
            return QStringView(text).mid(hit.position - 1, hit.length);
        }
        if (group > m_groupCount)
            return {};
        const size_t at = (size_t(index) * size_t(m_groupCount) + size_t(group - 1)) * 2;
        if (m_groups[at] < 0)
            return {};
        return QStringView(text).mid(m_groups[at], m_groups[at + 1]);
    };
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
            out += captured(n.unicode() - u'0');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace quillon
