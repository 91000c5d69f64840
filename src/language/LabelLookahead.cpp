#include "language/LabelLookahead.h"

namespace quillon {

namespace {

constexpr bool isLineBreak(char16_t c) noexcept
{
    return c == u'\n' || c == u'\r';
}

} // namespace

bool labelAheadDirect(QStringView line, qsizetype start) noexcept
{
    bool inComment = false;
    bool inString = false;
    for (qsizetype i = start; i < line.size() && !isLineBreak(line[i].unicode()); ++i) {
        const char16_t c = line[i].unicode();
        const char16_t after = i + 1 < line.size() ? line[i + 1].unicode() : u'\0';
        if (c == u'/' && after == u'/')
            return false;
        if (c == u'/' && after == u'*')
            inComment = true;
        if (c == u'*' && after == u'/')
            inComment = false;
        if (c == u'"')
            inString = !inString;
        if (c == u':' && !inComment && !inString)
            return true;
    }
    return false;
}

void LabelLookahead::build(QStringView line, qsizetype lastColon)
{
    // Each entry holds four answers, one per state the test can be in when it reaches the
    // position: bit (inComment * 2 + inString). An entry follows from the one to its right.
    constexpr unsigned Plain = 1u, InString = 2u, InComment = 4u, InBoth = 8u;
    const char16_t *s = line.utf16();
    m_limit = lastColon + 1;
    if (m_limit == 0)
        return;
    if (m_bits.size() < std::size_t(m_limit))
        m_bits.resize(std::size_t(m_limit));
    unsigned right = 0; // nothing follows the last colon that could end a label
    for (qsizetype i = lastColon; i >= 0; --i) {
        const char16_t c = s[i];
        const char16_t after = i + 1 < line.size() ? s[i + 1] : u'\0';
        unsigned here = right;
        switch (c) {
        case u'\n':
        case u'\r':
            here = 0;
            break;
        case u'/':
            if (after == u'/') {
                here = 0;
            } else if (after == u'*') { // the comment flag is set whatever it was
                const unsigned commented = right >> 2;
                here = commented | (commented << 2);
            }
            break;
        case u'*':
            if (after == u'/') { // the comment flag is cleared whatever it was
                const unsigned open = right & (Plain | InString);
                here = open | (open << 2);
            }
            break;
        case u'"': // the string flag toggles
            here = ((right & (Plain | InComment)) << 1) | ((right & (InString | InBoth)) >> 1);
            break;
        case u':':
            here = right | Plain;
            break;
        default:
            break;
        }
        m_bits[std::size_t(i)] = std::uint8_t(here);
        right = here;
    }
}

} // namespace quillon
