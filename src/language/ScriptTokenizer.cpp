#include "language/ScriptTokenizer.h"

#include <QChar>

#include <algorithm>
#include <climits>

namespace quillon {

namespace {

// The scanning copy is lower-cased with the platform's simple per-character lowering
// (QChar::toLower), so that words match the keyword table in any letter case. It folds one code
// unit into one, never with the full mapping of QString::toLower (which can turn one unit into
// two), so that every position in the copy is the same position in the caller's line. Besides A-Z,
// only the Kelvin sign U+212A lowers to ASCII ('k') and so reads as a letter.
char16_t lowerNonAscii(char16_t c) noexcept
{
    const char32_t lower = QChar::toLower(char32_t(c));
    return lower <= 0xFFFF ? char16_t(lower) : c;
}

inline bool isLineBreak(char16_t c) noexcept
{
    return c == u'\n' || c == u'\r';
}

} // namespace

ScriptTokenizer::ScriptTokenizer()
    : m_line(1, u'\0')
    , m_copy(1, u'\0')
{ }

void ScriptTokenizer::setUserCommands(UserCommandSnapshot userCommands)
{
    m_userCommands = std::move(userCommands);
}

void ScriptTokenizer::setLine(QStringView text, int lineNumber)
{
    Q_UNUSED(lineNumber);
    // Positions are 32-bit; a longer line is read up to that length.
    m_length = int(std::min<qsizetype>(text.size(), INT_MAX - 1));
    const std::size_t size = std::size_t(m_length) + 1;
    if (m_copy.size() < size) {
        m_copy.resize(size);
        m_line.resize(size);
    }
    const char16_t *__restrict src = text.utf16();
    char16_t *__restrict copy = m_copy.data();
    char16_t *__restrict line = m_line.data();
    // ASCII first, in a loop the compiler can vectorise; the rare other code units after it.
    std::uint16_t allBits = 0;
    std::uint16_t colon = 0;
    for (int i = 0; i < m_length; ++i) {
        const std::uint16_t c = src[i];
        line[i] = char16_t(c);
        copy[i] = char16_t(c | (std::uint16_t(c - u'A') < 26 ? 0x20 : 0));
        allBits |= c;
        colon |= std::uint16_t(c == u':');
    }
    if (allBits >= 0x80) {
        for (int i = 0; i < m_length; ++i) {
            if (src[i] >= 0x80)
                copy[i] = lowerNonAscii(src[i]);
        }
    }
    copy[m_length] = u'\0';
    m_lastColon = -1;
    if (colon) {
        for (int i = m_length - 1; m_lastColon < 0; --i) {
            if (copy[i] == u':')
                m_lastColon = i;
        }
    }
    m_pos = 0;
    m_kind = tkNull;
    m_labelsBuilt = false;
    next();
}

QStringView ScriptTokenizer::getToken() const noexcept
{
    return QStringView(m_line.data() + m_tokenStart, std::min(m_pos, m_length) - m_tokenStart);
}

void ScriptTokenizer::nextToken()
{
    if (m_pos > m_length) { // the end-of-line token stays current
        m_tokenStart = m_length;
        m_kind = tkNull;
        return;
    }
    m_tokenStart = m_pos;
    if (m_range == rsBlockComment) {
        blockCommentProc();
        return;
    }
    if (m_stringBraceResume) {
        m_stringBraceResume = false;
        // Only a token that begins right after the brace group resumes the string before it.
        if (m_pos > 0 && m_copy[std::size_t(m_pos) - 1] == u'}') {
            stringProc();
            return;
        }
    }
    dispatch();
}

void ScriptTokenizer::dispatch()
{
    const char16_t c = m_copy[std::size_t(m_pos)];
    switch (c < 0x80 ? detail::StartOf[c] : detail::Start::Single) {
    case detail::Start::Single:
        // A code unit of its own: blanks, punctuation, a lone LF, anything outside ASCII, and the
        // identifier characters that continue a word but start none.
        ++m_pos;
        m_kind = tkUnknown;
        return;
    case detail::Start::Word:
        identProc();
        return;
    case detail::Start::Null:
        ++m_pos;
        m_kind = tkNull;
        return;
    case detail::Start::CarriageReturn:
        ++m_pos;
        if (m_copy[std::size_t(m_pos)] == u'\n')
            ++m_pos;
        m_kind = tkUnknown;
        return;
    case detail::Start::Quote:
        ++m_pos;
        stringProc();
        return;
    case detail::Start::Hash:
        hashProc();
        return;
    case detail::Start::Slash:
        slashProc();
        return;
    case detail::Start::Brace:
        braceOpenProc();
        return;
    }
}

bool ScriptTokenizer::seekOnLine(char16_t a, char16_t b) noexcept
{
    const char16_t *s = m_copy.data();
    int p = m_pos;
    for (;;) {
        const char16_t c = s[p];
        if (c == a || c == b) {
            m_pos = p;
            return true;
        }
        if (p >= m_length || isLineBreak(c))
            break;
        ++p;
    }
    m_pos = p;
    return false;
}

void ScriptTokenizer::blockCommentProc()
{
    const char16_t *s = m_copy.data();
    const char16_t c = s[m_pos];
    if (c == u'\0' || c == u'\n' || c == u'\r') { // such a code unit is a token of its own
        dispatch();
        return;
    }
    m_kind = tkComment;
    int p = m_pos;
    do {
        if (s[p] == u'*' && s[p + 1] == u'/') { // the copy's closing NUL makes s[p + 1] safe
            m_pos = p + 2;
            m_range = rsUnKnown;
            return;
        }
        ++p;
    } while (!atLineEnd(p));
    m_pos = p;
}

void ScriptTokenizer::slashProc()
{
    ++m_pos;
    const char16_t c = m_copy[std::size_t(m_pos)];
    if (c == u'/') {
        ++m_pos;
        m_range = rsLineComment;
        while (!atLineEnd(m_pos))
            ++m_pos;
        m_kind = tkComment;
    } else if (c == u'*') {
        ++m_pos;
        m_range = rsBlockComment;
        m_kind = tkComment;
    } else {
        m_kind = tkIdentifier;
    }
}

void ScriptTokenizer::stringProc()
{
    // Ends after a closing double quote, or before a "{" that interrupts the string.
    m_kind = tkString;
    m_range = rsString;
    if (seekOnLine(u'"', u'{')) {
        if (m_copy[std::size_t(m_pos)] == u'"')
            ++m_pos;
        m_range = rsUnKnown;
    }
}

void ScriptTokenizer::hashProc()
{
    const char16_t *s = m_copy.data() + m_pos;
    const bool directive = m_length - m_pos >= 4
        && ((s[1] == u'i' && s[2] == u'n' && s[3] == u'c')
            || (s[1] == u'l' && s[2] == u'o' && s[3] == u'g'));
    if (directive) {
        identProc();
        return;
    }
    ++m_pos;
    m_range = rsHexString;
    if (seekOnLine(u'#', u'#')) {
        ++m_pos;
        m_range = rsUnKnown;
    }
    m_kind = tkHexString;
}

void ScriptTokenizer::braceOpenProc()
{
    // m_kind still holds the kind of the token before this one.
    if (m_kind == tkString)
        m_stringBraceResume = true;
    ++m_pos;
    m_range = rsInBraces;
    if (seekOnLine(u'}', u'}')) { // groups do not nest: the first "}" closes
        ++m_pos;
        m_range = rsUnKnown;
    }
    m_kind = tkInBraces;
}

void ScriptTokenizer::identProc()
{
    if (m_lastColon > m_pos) { // else no colon follows, and there is no label to look for
        if (!m_labelsBuilt) {
            m_labels.build(QStringView(m_copy.data(), m_length), m_lastColon);
            m_labelsBuilt = true;
        }
        if (m_labels.labelAt(m_pos)) {
            m_range = rsLabel;
            labelProc();
            return;
        }
    }
    const WordClass word
        = identKind(QStringView(m_copy.data() + m_pos, m_length - m_pos), m_userCommands.get());
    m_pos += word.length;
    m_kind = word.kind;
}

void ScriptTokenizer::labelProc()
{
    // The label ends at the first colon after its start, even when that colon lies inside a string
    // or a "/*" comment and the label test decided on a later one: a label name never holds a
    // colon, and the text after it is read by the ordinary rules.
    const char16_t *s = m_copy.data();
    const char16_t *colon = std::find(s + m_pos, s + m_length, u':');
    m_pos = int(colon - s) + 1;
    m_range = rsUnKnown;
    m_kind = tkLabel;
}

} // namespace quillon
