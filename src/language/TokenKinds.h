#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace quillon {

// Kind of a script token. The ordinals are fixed: callers store kinds by number, and the editor
// uses the ordinal as its style number. Written TokenKind::Name; the enumerators stay in their own
// namespace, and a kind converts to its number without a cast.
namespace token_kind {
enum TokenKind : std::uint8_t {
    CallRet = 0,
    Commands = 1,
    Comment = 2,
    CondJumps = 3,
    Containers = 4,
    DeclaredVars = 5,
    Directives = 6,
    Flags = 7,
    HexString = 8,
    Identifier = 9,
    InBraces = 10,
    Key = 11, // no text ever gets this kind; it exists for its colour setting
    Label = 12,
    Null = 13,
    Registers = 14,
    String = 15,
    UnCondJumps = 16,
    Unknown = 17,
};
} // namespace token_kind
using token_kind::TokenKind;
inline constexpr int TokenKindCount = 18;

// What the last token left open; one line hands it to the next. Only RangeState::BlockComment
// changes how the next token is read, the others are carried along for the callers. The editor
// stores the ordinal per line, so values outside the named ones can come back through setRange and
// are carried like the others.
namespace range_state {
enum RangeState : std::uint8_t {
    Unknown = 0,
    LineComment = 1,
    BlockComment = 2,
    String = 3,
    HexString = 4,
    Label = 5, // only while a label token is read
    InBraces = 6,
};
} // namespace range_state
using range_state::RangeState;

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
