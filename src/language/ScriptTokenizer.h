#pragma once

#include "language/KeywordTable.h"
#include "language/LabelLookahead.h"
#include "language/TokenKinds.h"
#include "language/UserCommands.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace quillon {

namespace detail {
// What a token that begins with a given code unit is.
enum class Start : std::uint8_t { Single, Word, Null, CarriageReturn, Quote, Hash, Slash, Brace };

// Indexed by the code unit; every unit from U+0080 on reads the last entry.
constexpr std::array<Start, 0x81> makeStartTable()
{
    std::array<Start, 0x81> table {};
    table.fill(Start::Single);
    for (char16_t c = u'0'; c <= u'9'; ++c)
        table[c] = Start::Word;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        table[c] = Start::Word;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        table[c] = Start::Word;
    table[u'!'] = table[u'$'] = table[u'_'] = Start::Word;
    table[u'\0'] = Start::Null;
    table[u'\r'] = Start::CarriageReturn;
    table[u'"'] = Start::Quote;
    table[u'#'] = Start::Hash;
    table[u'/'] = Start::Slash;
    table[u'{'] = Start::Brace;
    return table;
}
inline constexpr std::array<Start, 0x81> StartOf = makeStartTable();

constexpr Start startOf(char16_t c) noexcept
{
    return StartOf[c < 0x80 ? c : 0x80];
}

// Code units that always make a token of their own when one starts there: blanks, punctuation, a
// lone LF, everything outside ASCII.
constexpr bool isSingleUnitToken(char16_t c) noexcept
{
    return startOf(c) == Start::Single;
}
} // namespace detail

// Splits script text, one line at a time, into tokens with their kinds. An instance holds the
// whole state of one scan and is used by one thread at a time; every editor and every scan thread
// has its own.
//
// Callers go through the lines in order:
//   resetRange() (or setRange() with the value stored for the line above) before the first line;
//   per line: setLine(text); while (!atEol()) { read the current token; next(); }
// The range left after one line is the range in force when the next line begins, so a "/*"
// comment spans lines. A caller may leave a line early and go on with the next setLine. Lines are
// passed without their line breaks. An empty line yields no token.
class ScriptTokenizer
{
public:
    ScriptTokenizer();

    // The user commands that words are classified by; null means none. A scan pass sets the
    // snapshot it took once, at its start.
    void setUserCommands(UserCommandSnapshot userCommands);

    // Takes a copy of the line (the line number is not used), keeps the range and makes the
    // line's first token current.
    void setLine(QStringView text, int lineNumber = 0);
    // Makes the next token current. At the end of the line it keeps the end-of-line token.
    void next()
    {
        // Most tokens are single blanks and punctuation marks, and every line has its end: both
        // take the short way here.
        if (!m_stringBraceResume) {
            if (m_pos < m_length) {
                if (m_range != RangeState::BlockComment
                    && detail::isSingleUnitToken(m_copy[std::size_t(m_pos)])) {
                    m_tokenStart = m_pos++;
                    m_kind = TokenKind::Unknown;
                    return;
                }
            } else if (m_pos == m_length) {
                m_tokenStart = m_pos++;
                m_kind = TokenKind::Null;
                return;
            }
        }
        nextToken();
    }
    // True once the current token is the end-of-line token, which callers do not read.
    bool atEol() const noexcept { return m_pos == m_length + 1; }

    // The current token's text with the letter case of the given line. The view is valid until
    // the next setLine.
    QStringView token() const noexcept;
    int tokenPos() const noexcept { return m_tokenStart; } // 0-based, in code units
    TokenKind tokenKind() const noexcept { return m_kind; }
    int tokenKindNumber() const noexcept { return int(m_kind); }

    // The range as a number for the caller to store (the editor keeps one per line).
    quintptr range() const noexcept { return m_range; }
    // Only the lowest byte of value is taken.
    void setRange(quintptr value) noexcept { m_range = RangeState(value & 0xFFu); }
    void resetRange() noexcept { m_range = RangeState::Unknown; }

private:
    bool atLineEnd(int pos) const noexcept
    {
        return pos >= m_length || m_copy[std::size_t(pos)] == u'\n'
            || m_copy[std::size_t(pos)] == u'\r';
    }
    // The first position from from on that holds a, b, LF or CR, or the line length.
    int scanOnLine(int from, char16_t a, char16_t b) const noexcept;
    // Moves the scan position to the next a or b on this line (true), or to the line end.
    bool seekOnLine(char16_t a, char16_t b) noexcept;
    // Whether the word at the scan position starts a label; only asked while a colon follows.
    bool startsLabel();

    void nextToken();
    void dispatch();
    void blockCommentProc();
    void slashProc();
    void stringProc();
    void hashProc();
    void braceOpenProc();
    void identProc();
    void labelProc();

    // Code units after the line's end that both buffers keep readable and writable: the copy is
    // made in blocks of eight, and a word is compared with a keyword in blocks from its start.
    static constexpr std::size_t Slack = 32;

    // The line as given; tokens are taken from it.
    std::vector<char16_t> m_line;
    // The line lower-cased code unit by code unit, with a NUL after its end; every test reads it.
    std::vector<char16_t> m_copy;
    int m_length = 0;
    int m_lastColon = -1; // no label can start at or after the line's last colon
    int m_pos = 1; // no line yet reads as the end of an empty one
    int m_tokenStart = 0;
    TokenKind m_kind = TokenKind::Null;
    RangeState m_range = RangeState::Unknown;
    // A brace group opened right after a string token: the string resumes after the group.
    bool m_stringBraceResume = false;
    // The label test of this line, worked out when a word first asks (see startsLabel).
    int m_labelSplit = -1; // -1 until then
    int m_labelColonBeforeSplit = -1;
    bool m_labelFromSplit = false;
    bool m_labelTableBuilt = false; // for words at or after the split
    LabelLookahead m_labelTable;
    UserCommandSnapshot m_userCommands;
    // One bit per word slot (see KeywordTable.h) that holds a user command; no other word can be
    // one, so most words are turned away without looking at the names.
    std::array<std::uint64_t, (std::size_t(1) << detail::WordSlotBits) / 64> m_userCommandSlots {};
};

} // namespace quillon
