#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace quillon {

// The kinds of a script token with their ordinals, which are fixed: callers store kinds by
// number, and the editor's style numbers follow from them. Each line is one kind, in ordinal
// order; a new kind goes at the end with the next number and needs its row in TokenKindTable
// (the build fails without it). The enumeration, the count and the names are made from this list.
#define QUILLON_TOKEN_KINDS(KIND)                                                                  \
    KIND(CallRet, 0)                                                                               \
    KIND(Commands, 1)                                                                              \
    KIND(Comment, 2)                                                                               \
    KIND(CondJumps, 3)                                                                             \
    KIND(Containers, 4)                                                                            \
    KIND(DeclaredVars, 5)                                                                          \
    KIND(Directives, 6)                                                                            \
    KIND(Flags, 7)                                                                                 \
    KIND(HexString, 8)                                                                             \
    KIND(Identifier, 9)                                                                            \
    KIND(InBraces, 10)                                                                             \
    KIND(Key, 11) /* no text ever gets this kind; it exists for its colour setting */              \
    KIND(Label, 12)                                                                                \
    KIND(Null, 13)                                                                                 \
    KIND(Registers, 14)                                                                            \
    KIND(String, 15)                                                                               \
    KIND(UnCondJumps, 16)                                                                          \
    KIND(Unknown, 17)

// Kind of a script token. Written TokenKind::Name; the enumerators stay in their own namespace,
// and a kind converts to its number without a cast.
namespace token_kind {
enum TokenKind : std::uint8_t {
#define QUILLON_TOKEN_KIND_ENUMERATOR(name, ordinal) name = ordinal,
    QUILLON_TOKEN_KINDS(QUILLON_TOKEN_KIND_ENUMERATOR)
#undef QUILLON_TOKEN_KIND_ENUMERATOR
};
} // namespace token_kind
using token_kind::TokenKind;

// The kinds' names as the enumeration writes them, by ordinal.
inline constexpr std::array TokenKindNames = {
#define QUILLON_TOKEN_KIND_NAME(name, ordinal) std::string_view(#name),
    QUILLON_TOKEN_KINDS(QUILLON_TOKEN_KIND_NAME)
#undef QUILLON_TOKEN_KIND_NAME
};
inline constexpr int TokenKindCount = int(TokenKindNames.size());

namespace detail {
constexpr bool kindsAreNumberedInOrder()
{
    constexpr TokenKind kinds[] = {
#define QUILLON_TOKEN_KIND_VALUE(name, ordinal) TokenKind::name,
        QUILLON_TOKEN_KINDS(QUILLON_TOKEN_KIND_VALUE)
#undef QUILLON_TOKEN_KIND_VALUE
    };
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        if (kinds[i] != i)
            return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::kindsAreNumberedInOrder(), "token kinds are numbered 0, 1, 2, ... in order");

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
