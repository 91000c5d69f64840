#pragma once

#include "base/SettingsValues.h"
#include "language/TokenKinds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace quillon {

// How each token kind is painted and named: the one place that says it. The highlighter's
// attributes, their order in attribute files and the highlighting dialog's list are all made
// from this table.
struct TokenKindRow
{
    enum class Paint : std::uint8_t {
        Own, // with an attribute of its own, stored under storageName
        Like, // with the attribute of the kind `like`
        Editor, // with the editor's own colours: no attribute
    };
    TokenKind kind;
    Paint paint = Paint::Editor;
    TokenKind like = TokenKind::Null; // Paint::Like only
    // Paint::Own only: the attribute's storage name (the name of its section in an attribute
    // file), its friendly name, its caption in the highlighting dialog (null: not listed there)
    // and its default look ($00BBGGRR colours, FontStyle bits).
    const char *storageName = nullptr;
    const char *friendlyName = nullptr;
    const char *caption = nullptr;
    Color32 foreground = Color::None;
    Color32 background = Color::None;
    quint8 style = 0;
};

namespace detail {
constexpr TokenKindRow own(TokenKind kind, const char *storageName, const char *friendlyName,
                           const char *caption, Color32 foreground, Color32 background,
                           quint8 style)
{
    return {kind,
            TokenKindRow::Paint::Own,
            TokenKind::Null,
            storageName,
            friendlyName,
            caption,
            foreground,
            background,
            style};
}
constexpr TokenKindRow like(TokenKind kind, TokenKind other)
{
    return {kind, TokenKindRow::Paint::Like, other};
}
constexpr TokenKindRow unpainted(TokenKind kind)
{
    return {kind, TokenKindRow::Paint::Editor};
}
} // namespace detail

// One row per kind, in the order of the kinds' ordinals.
inline constexpr std::array<TokenKindRow, TokenKindCount> TokenKindTable = {{
    detail::own(TokenKind::CallRet, "CallRet", "CallRet", "Calls & Returns", 0x000000, 0xFFFF00, 0),
    detail::own(TokenKind::Commands, "Commands", "Commands", "Commands", 0x8000FF, Color::None, 0),
    detail::own(TokenKind::Comment, "Comment", "Comment", "Comments", 0x008000, Color::None,
                FontStyle::Italic),
    detail::own(TokenKind::CondJumps, "CondJumps", "CondJumps", "Conditional Jumps", 0x0000FF,
                0x00FFFF, 0),
    detail::own(TokenKind::Containers, "Containers", "Containers", "Containers", 0x808080,
                Color::None, 0),
    detail::own(TokenKind::DeclaredVars, "DeclaredVars", "DeclaredVars", "Result Variables",
                0x800000, Color::None, 0),
    detail::own(TokenKind::Directives, "Directives", "Directives", "Compiler Directives", 0x808000,
                Color::None, 0),
    detail::own(TokenKind::Flags, "Flags", "Flags", "Flags", 0x800000, Color::None,
                FontStyle::Bold),
    detail::own(TokenKind::HexString, "HexString", "HexString", "Hex Strings", 0x008000,
                Color::None, 0),
    detail::own(TokenKind::Identifier, "Identifier", "Identifier", "Identifiers", 0x000000,
                Color::None, 0),
    detail::own(TokenKind::InBraces, "InBraces", "InBraces", "Implicit Variables", 0x008080,
                Color::None, 0),
    // The reserved words' colours: no text is of this kind, and the dialog does not list it.
    detail::own(TokenKind::Key, "ReservedWord", "Reserved Word", nullptr, 0x000000, Color::None, 0),
    detail::own(TokenKind::Label, "Label", "Label", "Labels", 0x000000, Color::None,
                FontStyle::Bold),
    detail::unpainted(TokenKind::Null), // the end-of-line token
    detail::own(TokenKind::Registers, "Registers", "Registers", "Registers", 0x800000, Color::None,
                FontStyle::Bold),
    detail::own(TokenKind::String, "String", "String", "Strings", 0xFF0000, Color::None, 0),
    detail::own(TokenKind::UnCondJumps, "UnCondJumps", "UnCondJumps", "Unconditional Jumps",
                0x000000, 0x00FFFF, 0),
    detail::like(TokenKind::Unknown, TokenKind::Identifier), // blanks and punctuation
}};

namespace detail {
constexpr char asciiLowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
constexpr bool lessNoCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return asciiLowerChar(x) < asciiLowerChar(y);
    });
}
constexpr bool equalNoCase(std::string_view a, std::string_view b)
{
    return !lessNoCase(a, b) && !lessNoCase(b, a);
}

constexpr bool everyKindHasItsRow()
{
    for (std::size_t i = 0; i < TokenKindTable.size(); ++i) {
        if (TokenKindTable[i].kind != i)
            return false;
    }
    return true;
}
constexpr bool rowsAreWhole()
{
    for (const TokenKindRow &row : TokenKindTable) {
        switch (row.paint) {
        case TokenKindRow::Paint::Own:
            if (!row.storageName || !*row.storageName || !row.friendlyName
                || (row.caption && !*row.caption))
                return false;
            break;
        case TokenKindRow::Paint::Like:
            // Painted like a kind that has an attribute of its own.
            if (row.like >= TokenKindCount
                || TokenKindTable[row.like].paint != TokenKindRow::Paint::Own)
                return false;
            [[fallthrough]];
        case TokenKindRow::Paint::Editor:
            if (row.storageName || row.friendlyName || row.caption)
                return false;
            break;
        }
    }
    return true;
}
constexpr bool namesAreDistinct()
{
    for (std::size_t i = 0; i < TokenKindTable.size(); ++i) {
        for (std::size_t j = i + 1; j < TokenKindTable.size(); ++j) {
            const TokenKindRow &a = TokenKindTable[i];
            const TokenKindRow &b = TokenKindTable[j];
            if (a.storageName && b.storageName && equalNoCase(a.storageName, b.storageName))
                return false;
            if (a.caption && b.caption && std::string_view(a.caption) == b.caption)
                return false;
        }
    }
    return true;
}
} // namespace detail

static_assert(detail::everyKindHasItsRow(), "one row per token kind, in ordinal order");
static_assert(detail::rowsAreWhole(), "a row names exactly what its way of painting needs");
static_assert(detail::namesAreDistinct(), "storage names and captions are each used once");

// The number of attributes: the kinds with an attribute of their own.
inline constexpr int TokenAttributeCount
    = int(std::count_if(TokenKindTable.begin(), TokenKindTable.end(), [](const TokenKindRow &row) {
          return row.paint == TokenKindRow::Paint::Own;
      }));

// The kinds with an attribute of their own in list order: ascending storage name, ignoring
// ASCII case. Attribute files are read and written in this order, and an attribute's index is
// its place here.
inline constexpr std::array<TokenKind, TokenAttributeCount> AttributeKinds = [] {
    std::array<TokenKind, TokenAttributeCount> kinds {};
    std::size_t n = 0;
    for (const TokenKindRow &row : TokenKindTable) {
        if (row.paint == TokenKindRow::Paint::Own)
            kinds[n++] = row.kind;
    }
    std::sort(kinds.begin(), kinds.end(), [](TokenKind a, TokenKind b) {
        return detail::lessNoCase(TokenKindTable[a].storageName, TokenKindTable[b].storageName);
    });
    return kinds;
}();

// The index of the attribute a token of that kind is painted with; -1 for a kind painted with
// the editor's own colours and for any number that is no kind.
constexpr int attributeIndexOfKind(int kind)
{
    if (kind < 0 || kind >= TokenKindCount)
        return -1;
    const TokenKindRow &row = TokenKindTable[std::size_t(kind)];
    if (row.paint == TokenKindRow::Paint::Editor)
        return -1;
    const TokenKind owner = row.paint == TokenKindRow::Paint::Like ? row.like : row.kind;
    return int(std::find(AttributeKinds.begin(), AttributeKinds.end(), owner)
               - AttributeKinds.begin());
}

} // namespace quillon
