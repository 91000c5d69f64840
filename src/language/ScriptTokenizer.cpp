#include "language/ScriptTokenizer.h"

#include "base/AsciiText.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#include <emmintrin.h>
#define QUILLON_TOKENIZER_SSE2 1
#else
#define QUILLON_TOKENIZER_SSE2 0
#endif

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

struct LineCopy
{
    int lastColon; // -1 when the line has no colon
    bool nonAscii; // some code unit is U+0080 or above; the copy has not lowered those yet
};

#if QUILLON_TOKENIZER_SSE2

// Copies eight code units to line and, with A-Z lowered, to copy; returns the bit mask of the
// colons among them (two bits per code unit) and collects all bits of the units in seen.
inline unsigned copyBlock(const char16_t *from, char16_t *line, char16_t *copy,
                          __m128i &seen) noexcept
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(line), v);
    // c - 'A' < 26 as unsigned numbers, done as a signed comparison after moving 'A' to the
    // bottom of the signed range.
    const __m128i fromA = _mm_add_epi16(v, _mm_set1_epi16(short(0x8000 - u'A')));
    const __m128i upper = _mm_cmplt_epi16(fromA, _mm_set1_epi16(short(-0x8000 + 26)));
    const __m128i lower = _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi16(0x20)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(copy), lower);
    seen = _mm_or_si128(seen, v);
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(u':')))));
}

inline int lastColonIn(unsigned colons, int at, int before) noexcept
{
    return colons ? at + (31 - std::countl_zero(colons)) / 2 : before;
}

// Copies the line in blocks of eight code units; the last block overlaps the one before it
// rather than read past the caller's text. Both buffers have room for a whole block after length.
LineCopy copyLine(const char16_t *src, int length, char16_t *line, char16_t *copy) noexcept
{
    __m128i seen = _mm_setzero_si128();
    int lastColon = -1;
    if (length >= 8) {
        int at = 0;
        for (; at + 8 <= length; at += 8)
            lastColon = lastColonIn(copyBlock(src + at, line + at, copy + at, seen), at, lastColon);
        if (at < length) {
            at = length - 8;
            lastColon = lastColonIn(copyBlock(src + at, line + at, copy + at, seen), at, lastColon);
        }
    } else if (length > 0) {
        alignas(16) char16_t block[8] = {};
        std::memcpy(block, src, std::size_t(length) * sizeof(char16_t));
        lastColon = lastColonIn(copyBlock(block, line, copy, seen), 0, lastColon);
    }
    const __m128i ascii
        = _mm_cmpeq_epi16(_mm_and_si128(seen, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    return {lastColon, _mm_movemask_epi8(ascii) != 0xFFFF};
}

#else

LineCopy copyLine(const char16_t *src, int length, char16_t *line, char16_t *copy) noexcept
{
    std::uint16_t seen = 0;
    int lastColon = -1;
    for (int i = 0; i < length; ++i) {
        const std::uint16_t c = src[i];
        line[i] = char16_t(c);
        copy[i] = char16_t(c | (std::uint16_t(c - u'A') < 26 ? 0x20 : 0));
        seen |= c;
        if (c == u':')
            lastColon = i;
    }
    return {lastColon, seen >= 0x80};
}

#endif

#if QUILLON_TOKENIZER_SSE2

// Bit i set when byte i is an identifier character. The bytes come from the scanning copy, which
// holds no capital letters; packed into bytes, a code unit outside ASCII becomes 0 or a byte of
// 0x80 or above, and none of those passes.
inline unsigned identCharBits(__m128i b) noexcept
{
    const auto range = [b](char from, char to) {
        // b - from < to - from + 1 as unsigned bytes, as a signed comparison moved by 0x80
        const __m128i moved = _mm_add_epi8(b, _mm_set1_epi8(char(0x80 - from)));
        return _mm_cmplt_epi8(moved, _mm_set1_epi8(char(to - from + 1 - 0x80)));
    };
    const auto is = [b](char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
    const __m128i ranges = _mm_or_si128(_mm_or_si128(range('a', 'z'), range('0', '9')),
                                        _mm_or_si128(range('#', '$'), range('\'', ')')));
    const __m128i singles = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(is('!'), is('.')), _mm_or_si128(is('='), is('?'))),
        _mm_or_si128(_mm_or_si128(is('\\'), is('_')), _mm_or_si128(is('`'), is('~'))));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(ranges, singles)));
}

// Bytes 0 .. n - 1 set, for n from 0 to 16.
constexpr std::array<std::array<std::uint8_t, 16>, 17> makePrefixMasks() noexcept
{
    std::array<std::array<std::uint8_t, 16>, 17> masks {};
    for (std::size_t n = 0; n < masks.size(); ++n) {
        for (std::size_t i = 0; i < n; ++i)
            masks[n][i] = 0xFF;
    }
    return masks;
}
alignas(16) constexpr std::array<std::array<std::uint8_t, 16>, 17> PrefixMasks = makePrefixMasks();

#endif

} // namespace

ScriptTokenizer::ScriptTokenizer()
    : m_line(Slack, u'\0')
    , m_copy(Slack, u'\0')
{ }

void ScriptTokenizer::setUserCommands(UserCommandSnapshot userCommands)
{
    m_userCommands = std::move(userCommands);
    m_userCommandSlots.fill(0);
    if (!m_userCommands)
        return;
    for (const QString &name : m_userCommands->names()) {
        // A word is made of ASCII identifier characters, so a name with a code unit outside ASCII
        // never equals one; the others take the slot that their word would take.
        if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
            continue;
        const std::size_t slot = detail::wordSlot(
            detail::wordKey({QStringView(name).utf16(), std::size_t(name.size())}));
        m_userCommandSlots[slot / 64] |= std::uint64_t(1) << (slot % 64);
    }
}

void ScriptTokenizer::setLine(QStringView text, int lineNumber)
{
    Q_UNUSED(lineNumber);
    // Positions are 32-bit; a longer line is read up to that length.
    m_length = int(std::min<qsizetype>(text.size(), INT_MAX - int(Slack)));
    const std::size_t size = std::size_t(m_length) + Slack;
    if (m_copy.size() < size) {
        m_copy.resize(size);
        m_line.resize(size);
    }
    const LineCopy result = copyLine(text.utf16(), m_length, m_line.data(), m_copy.data());
    char16_t *copy = m_copy.data();
    copy[m_length] = u'\0';
    if (result.nonAscii) {
        for (int i = 0; i < m_length; ++i) {
            if (copy[i] >= 0x80)
                copy[i] = lowerNonAscii(copy[i]);
        }
    }
    m_lastColon = result.lastColon;
    m_pos = 0;
    m_kind = TokenKind::Null;
    m_labelSplit = -1;
    m_labelTableBuilt = false;
    next();
}

QStringView ScriptTokenizer::token() const noexcept
{
    return QStringView(m_line.data() + m_tokenStart, std::min(m_pos, m_length) - m_tokenStart);
}

void ScriptTokenizer::nextToken()
{
    if (m_pos > m_length) { // the end-of-line token stays current
        m_tokenStart = m_length;
        m_kind = TokenKind::Null;
        return;
    }
    m_tokenStart = m_pos;
    if (m_range == RangeState::BlockComment) {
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
    // Words are the commonest tokens that come here.
    if (detail::startOf(m_copy[std::size_t(m_pos)]) == detail::Start::Word)
        identProc();
    else
        dispatch();
}

void ScriptTokenizer::dispatch()
{
    const char16_t c = m_copy[std::size_t(m_pos)];
    switch (detail::startOf(c)) {
    case detail::Start::Single:
        // A code unit of its own: blanks, punctuation, a lone LF, anything outside ASCII, and the
        // identifier characters that continue a word but start none.
        ++m_pos;
        m_kind = TokenKind::Unknown;
        return;
    case detail::Start::Word:
        identProc();
        return;
    case detail::Start::Null:
        ++m_pos;
        m_kind = TokenKind::Null;
        return;
    case detail::Start::CarriageReturn:
        ++m_pos;
        if (m_copy[std::size_t(m_pos)] == u'\n')
            ++m_pos;
        m_kind = TokenKind::Unknown;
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

int ScriptTokenizer::scanOnLine(int from, char16_t a, char16_t b) const noexcept
{
    const char16_t *s = m_copy.data();
    int p = from;
#if QUILLON_TOKENIZER_SSE2
    // Whole blocks of eight, also past the line end (the buffer's slack keeps that readable); a
    // hit there counts as the line end.
    const __m128i wantA = _mm_set1_epi16(short(a));
    const __m128i wantB = _mm_set1_epi16(short(b));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    for (;; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + p));
        const __m128i hits
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, wantA), _mm_cmpeq_epi16(v, wantB)),
                           _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        const unsigned mask = unsigned(_mm_movemask_epi8(hits));
        if (mask)
            return std::min(p + std::countr_zero(mask) / 2, m_length);
        if (p + 8 >= m_length)
            return m_length;
    }
#else
    while (p < m_length && s[p] != a && s[p] != b && s[p] != u'\n' && s[p] != u'\r')
        ++p;
    return p;
#endif
}

bool ScriptTokenizer::seekOnLine(char16_t a, char16_t b) noexcept
{
    m_pos = scanOnLine(m_pos, a, b);
    const char16_t c = m_copy[std::size_t(m_pos)];
    return m_pos < m_length && (c == a || c == b);
}

void ScriptTokenizer::blockCommentProc()
{
    const char16_t *s = m_copy.data();
    const char16_t c = s[m_pos];
    if (c == u'\0' || c == u'\n' || c == u'\r') { // such a code unit is a token of its own
        dispatch();
        return;
    }
    m_kind = TokenKind::Comment;
    while (seekOnLine(u'*', u'*')) {
        ++m_pos;
        if (s[m_pos] == u'/') { // the copy's closing NUL makes this safe after a final "*"
            ++m_pos;
            m_range = RangeState::Unknown;
            return;
        }
    }
}

void ScriptTokenizer::slashProc()
{
    ++m_pos;
    const char16_t c = m_copy[std::size_t(m_pos)];
    if (c == u'/') {
        m_pos = scanOnLine(m_pos + 1, u'\n', u'\r'); // to the line end
        m_range = RangeState::LineComment;
        m_kind = TokenKind::Comment;
    } else if (c == u'*') {
        ++m_pos;
        m_range = RangeState::BlockComment;
        m_kind = TokenKind::Comment;
    } else {
        m_kind = TokenKind::Identifier;
    }
}

void ScriptTokenizer::stringProc()
{
    // Ends after a closing double quote, or before a "{" that interrupts the string.
    m_kind = TokenKind::String;
    m_range = RangeState::String;
    if (seekOnLine(u'"', u'{')) {
        if (m_copy[std::size_t(m_pos)] == u'"')
            ++m_pos;
        m_range = RangeState::Unknown;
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
    m_range = RangeState::HexString;
    if (seekOnLine(u'#', u'#')) {
        ++m_pos;
        m_range = RangeState::Unknown;
    }
    m_kind = TokenKind::HexString;
}

void ScriptTokenizer::braceOpenProc()
{
    // m_kind still holds the kind of the token before this one.
    if (m_kind == TokenKind::String)
        m_stringBraceResume = true;
    ++m_pos;
    m_range = RangeState::InBraces;
    if (seekOnLine(u'}', u'}')) { // groups do not nest: the first "}" closes
        ++m_pos;
        m_range = RangeState::Unknown;
    }
    m_kind = TokenKind::InBraces;
}

void ScriptTokenizer::identProc()
{
    if (m_lastColon > m_pos && startsLabel()) {
        labelProc();
        return;
    }
    const char16_t *word = m_copy.data() + m_pos;
#if QUILLON_TOKENIZER_SSE2
    // The word's first 16 code units as bytes, read past the line end where it is near (the
    // buffer's slack keeps that readable; the NUL after the line ends every word).
    const auto *units = reinterpret_cast<const __m128i *>(word);
    const __m128i head = _mm_packus_epi16(_mm_loadu_si128(units), _mm_loadu_si128(units + 1));
    int length = std::countr_zero(~identCharBits(head) | 0x10000u);
    const __m128i bytes = _mm_and_si128(
        head,
        _mm_load_si128(reinterpret_cast<const __m128i *>(PrefixMasks[std::size_t(length)].data())));
    if (length == detail::WordKeyBytes) { // longer than any keyword
        while (isIdentChar(word[length]))
            ++length;
    }
    const detail::WordKey key {std::uint64_t(_mm_cvtsi128_si64(bytes)),
                               std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)))};
#else
    int length = 0;
    while (isIdentChar(word[length])) // the NUL after the line ends every word
        ++length;
    const detail::WordKey key
        = detail::wordKey({word, std::size_t(std::min(length, detail::WordKeyBytes))});
#endif
    const std::size_t slot = detail::wordSlot(key);
    const detail::KeywordKey &entry = detail::KeywordKeys[detail::WordSlots[slot]];
    // Chosen without a branch: a branch on the end of this long chain of steps would be hard to
    // predict, and nothing else waits for the kind.
    const unsigned match = ((entry.key.low ^ key.low) | (entry.key.high ^ key.high)) == 0;
    const TokenKind kind
        = TokenKind((entry.kind & (0u - match)) | (unsigned(TokenKind::Identifier) & (match - 1)));
    m_pos += length;
    m_kind = kind;
    // Only a word in the slot of some user command can be one. That is asked first: it hardly
    // ever holds, while the kind comes late and is hard to predict.
    if ((m_userCommandSlots[slot / 64] >> (slot % 64)) & 1u) [[unlikely]] {
        if (kind == TokenKind::Identifier)
            m_kind = withUserCommands(kind, QStringView(word, length), m_userCommands.get());
    }
}

bool ScriptTokenizer::startsLabel()
{
    if (m_labelSplit < 0) {
        // From the first word that asks up to the next double quote, slash or line break (the
        // split), nothing can stop the test or set one of its flags. A word before the split
        // starts a label when a colon lies between it and the split, or else when the test
        // started at the split itself finds one.
        const char16_t *s = m_copy.data();
        const int split = scanOnLine(m_pos, u'"', u'/');
        int colon = std::min(m_lastColon, split - 1);
        while (colon >= m_pos && s[colon] != u':')
            --colon;
        m_labelSplit = split;
        m_labelColonBeforeSplit = colon;
        m_labelFromSplit = split < m_length && labelAheadDirect(QStringView(s, m_length), split);
    }
    if (m_pos < m_labelSplit)
        return m_labelFromSplit || m_labelColonBeforeSplit > m_pos;
    if (!m_labelTableBuilt) {
        m_labelTable.build(QStringView(m_copy.data(), m_length), m_lastColon);
        m_labelTableBuilt = true;
    }
    return m_labelTable.labelAt(m_pos);
}

void ScriptTokenizer::labelProc()
{
    // The label ends at the first colon after its start, even when that colon lies inside a string
    // or a "/*" comment and the label test decided on a later one: a label name never holds a
    // colon, and the text after it is read by the ordinary rules.
    const char16_t *s = m_copy.data();
    const char16_t *colon = std::find(s + m_pos, s + m_length, u':');
    m_pos = int(colon - s) + 1;
    m_range = RangeState::Unknown;
    m_kind = TokenKind::Label;
}

} // namespace quillon
