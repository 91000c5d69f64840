#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace quillon {

// Kind of a script token. The ordinals are fixed: callers store kinds by number, and the editor
// uses the ordinal as its style number.
enum TtkTokenKind : std::uint8_t {
    tkCallRet = 0,
    tkCommands = 1,
    tkComment = 2,
    tkCondJumps = 3,
    tkContainers = 4,
    tkDeclaredVars = 5,
    tkDirectives = 6,
    tkFlags = 7,
    tkHexString = 8,
    tkIdentifier = 9,
    tkInBraces = 10,
    tkKey = 11, // no text ever gets this kind; it exists for its colour setting
    tkLabel = 12,
    tkNull = 13,
    tkRegisters = 14,
    tkString = 15,
    tkUnCondJumps = 16,
    tkUnknown = 17,
};
inline constexpr int TokenKindCount = 18;

// What the last token left open; one line hands it to the next. Only rsBlockComment changes how
// the next token is read, the others are carried along for the callers. The editor stores the
// ordinal per line, so values outside the named ones can come back through setRange and are
// carried like the others.
enum TRangeState : std::uint8_t {
    rsUnKnown = 0,
    rsLineComment = 1,
    rsBlockComment = 2,
    rsString = 3,
    rsHexString = 4,
    rsLabel = 5, // only while a label token is read
    rsInBraces = 6,
};

namespace detail {
// The 75 identifier characters, as two 64-bit masks over U+0000..U+003F and U+0040..U+007F.
inline constexpr std::u16string_view IdentChars
    = u"!#$'().0123456789=?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_`"
      u"abcdefghijklmnopqrstuvwxyz~";
constexpr std::uint64_t identMask(char16_t from)
{
    std::uint64_t bits = 0;
    for (const char16_t c : IdentChars) {
        if (c >= from && c < from + 64)
            bits |= std::uint64_t(1) << (c - from);
    }
    return bits;
}
inline constexpr std::uint64_t IdentCharsLow = identMask(0x00);
inline constexpr std::uint64_t IdentCharsHigh = identMask(0x40);
static_assert(std::popcount(IdentCharsLow) + std::popcount(IdentCharsHigh) == 75);
} // namespace detail

// Whether a code unit continues a word. Only ASCII code units ever do; the colon, blanks and
// every non-ASCII code unit end a word.
constexpr bool isIdentChar(char16_t c) noexcept
{
    if (c >= 0x80)
        return false;
    const std::uint64_t bits = c < 0x40 ? detail::IdentCharsLow : detail::IdentCharsHigh;
    return (bits >> (c & 0x3F)) & 1u;
}

} // namespace quillon
