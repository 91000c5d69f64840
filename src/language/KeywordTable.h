#pragma once

#include "base/AsciiText.h"
#include "language/TokenKinds.h"
#include "language/UserCommands.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillon {

struct Keyword
{
    std::u16string_view word;
    TokenKind kind;
};

inline constexpr int KeywordCount = 169;
inline constexpr int KeywordBucketCount = 883;

// The keywords of the script language in lower case, in ascending order of their code units.
inline constexpr std::array<Keyword, KeywordCount> KeyWords = {{
    {u"!af", TokenKind::Flags},
    {u"!cf", TokenKind::Flags},
    {u"!df", TokenKind::Flags},
    {u"!of", TokenKind::Flags},
    {u"!pf", TokenKind::Flags},
    {u"!sf", TokenKind::Flags},
    {u"!zf", TokenKind::Flags},
    {u"#inc", TokenKind::Directives},
    {u"#log", TokenKind::Directives},
    {u"$result", TokenKind::DeclaredVars},
    {u"$result_1", TokenKind::DeclaredVars},
    {u"$result_2", TokenKind::DeclaredVars},
    {u"$result_3", TokenKind::DeclaredVars},
    {u"$result_4", TokenKind::DeclaredVars},
    {u"$version", TokenKind::DeclaredVars},
    {u"add", TokenKind::Commands},
    {u"ai", TokenKind::Commands},
    {u"alloc", TokenKind::Commands},
    {u"an", TokenKind::Commands},
    {u"and", TokenKind::Commands},
    {u"ao", TokenKind::Commands},
    {u"ask", TokenKind::Commands},
    {u"asm", TokenKind::Commands},
    {u"asmtxt", TokenKind::Commands},
    {u"atoi", TokenKind::Commands},
    {u"bc", TokenKind::Commands},
    {u"bd", TokenKind::Commands},
    {u"beginsearch", TokenKind::Containers},
    {u"bp", TokenKind::Commands},
    {u"bpcnd", TokenKind::Commands},
    {u"bpd", TokenKind::Commands},
    {u"bpgoto", TokenKind::Commands},
    {u"bphwc", TokenKind::Commands},
    {u"bphwcall", TokenKind::Commands},
    {u"bphws", TokenKind::Commands},
    {u"bpl", TokenKind::Commands},
    {u"bplcnd", TokenKind::Commands},
    {u"bpmc", TokenKind::Commands},
    {u"bprm", TokenKind::Commands},
    {u"bpwm", TokenKind::Commands},
    {u"bpx", TokenKind::Commands},
    {u"buf", TokenKind::Commands},
    {u"call", TokenKind::CallRet},
    {u"cmp", TokenKind::Commands},
    {u"cmt", TokenKind::Commands},
    {u"cob", TokenKind::Commands},
    {u"coe", TokenKind::Commands},
    {u"dbh", TokenKind::Commands},
    {u"dbs", TokenKind::Commands},
    {u"dec", TokenKind::Commands},
    {u"div", TokenKind::Commands},
    {u"dm", TokenKind::Commands},
    {u"dma", TokenKind::Commands},
    {u"dpe", TokenKind::Commands},
    {u"eax", TokenKind::Registers},
    {u"ebp", TokenKind::Registers},
    {u"ebx", TokenKind::Registers},
    {u"ecx", TokenKind::Registers},
    {u"edi", TokenKind::Registers},
    {u"edx", TokenKind::Registers},
    {u"eip", TokenKind::Registers},
    {u"ende", TokenKind::Containers},
    {u"endsearch", TokenKind::Containers},
    {u"eob", TokenKind::Commands},
    {u"eoe", TokenKind::Commands},
    {u"erun", TokenKind::Commands},
    {u"esi", TokenKind::Registers},
    {u"esp", TokenKind::Registers},
    {u"esti", TokenKind::Commands},
    {u"esto", TokenKind::Commands},
    {u"eval", TokenKind::Commands},
    {u"exec", TokenKind::Containers},
    {u"fill", TokenKind::Commands},
    {u"find", TokenKind::Commands},
    {u"findcalls", TokenKind::Commands},
    {u"findcmd", TokenKind::Commands},
    {u"findcmds", TokenKind::Commands},
    {u"findmem", TokenKind::Commands},
    {u"findop", TokenKind::Commands},
    {u"free", TokenKind::Commands},
    {u"gapi", TokenKind::Commands},
    {u"gbpm", TokenKind::Commands},
    {u"gbpr", TokenKind::Commands},
    {u"gci", TokenKind::Commands},
    {u"gcmt", TokenKind::Commands},
    {u"gma", TokenKind::Commands},
    {u"gmemi", TokenKind::Commands},
    {u"gmi", TokenKind::Commands},
    {u"gn", TokenKind::Commands},
    {u"go", TokenKind::Commands},
    {u"gopi", TokenKind::Commands},
    {u"gpa", TokenKind::Commands},
    {u"gpi", TokenKind::Commands},
    {u"gpp", TokenKind::Commands},
    {u"gref", TokenKind::Commands},
    {u"gro", TokenKind::Commands},
    {u"handle", TokenKind::Commands},
    {u"history", TokenKind::Commands},
    {u"inc", TokenKind::Commands},
    {u"itoa", TokenKind::Commands},
    {u"ja", TokenKind::CondJumps},
    {u"jae", TokenKind::CondJumps},
    {u"jb", TokenKind::CondJumps},
    {u"jbe", TokenKind::CondJumps},
    {u"je", TokenKind::CondJumps},
    {u"jg", TokenKind::CondJumps},
    {u"jge", TokenKind::CondJumps},
    {u"jmp", TokenKind::UnCondJumps},
    {u"jne", TokenKind::CondJumps},
    {u"jnz", TokenKind::CondJumps},
    {u"jz", TokenKind::CondJumps},
    {u"key", TokenKind::Commands},
    {u"lbl", TokenKind::Commands},
    {u"lc", TokenKind::Commands},
    {u"lclr", TokenKind::Commands},
    {u"len", TokenKind::Commands},
    {u"lm", TokenKind::Commands},
    {u"log", TokenKind::Commands},
    {u"logbuf", TokenKind::Commands},
    {u"memcpy", TokenKind::Commands},
    {u"mov", TokenKind::Commands},
    {u"msg", TokenKind::Commands},
    {u"msgyn", TokenKind::Commands},
    {u"mul", TokenKind::Commands},
    {u"neg", TokenKind::Commands},
    {u"not", TokenKind::Commands},
    {u"opcode", TokenKind::Commands},
    {u"opendump", TokenKind::Commands},
    {u"opentrace", TokenKind::Commands},
    {u"or", TokenKind::Commands},
    {u"pause", TokenKind::Commands},
    {u"pop", TokenKind::Commands},
    {u"preop", TokenKind::Commands},
    {u"push", TokenKind::Commands},
    {u"readstr", TokenKind::Commands},
    {u"ref", TokenKind::Commands},
    {u"refresh", TokenKind::Commands},
    {u"repl", TokenKind::Commands},
    {u"reset", TokenKind::Commands},
    {u"ret", TokenKind::CallRet},
    {u"rev", TokenKind::Commands},
    {u"rol", TokenKind::Commands},
    {u"ror", TokenKind::Commands},
    {u"rtr", TokenKind::Commands},
    {u"rtu", TokenKind::Commands},
    {u"run", TokenKind::Commands},
    {u"scmp", TokenKind::Commands},
    {u"scmpi", TokenKind::Commands},
    {u"setoption", TokenKind::Commands},
    {u"shl", TokenKind::Commands},
    {u"shr", TokenKind::Commands},
    {u"sti", TokenKind::Commands},
    {u"sto", TokenKind::Commands},
    {u"str", TokenKind::Commands},
    {u"sub", TokenKind::Commands},
    {u"tc", TokenKind::Commands},
    {u"test", TokenKind::Commands},
    {u"ti", TokenKind::Commands},
    {u"tick", TokenKind::Commands},
    {u"ticnd", TokenKind::Commands},
    {u"to", TokenKind::Commands},
    {u"tocnd", TokenKind::Commands},
    {u"ubp", TokenKind::Commands},
    {u"unicode", TokenKind::Commands},
    {u"var", TokenKind::Commands},
    {u"wrt", TokenKind::Commands},
    {u"wrta", TokenKind::Commands},
    {u"xchg", TokenKind::Commands},
    {u"xor", TokenKind::Commands},
}};

struct WordHash
{
    std::uint32_t hash;
    int length; // code units of the word
    int bucket; // 0 .. KeywordBucketCount - 1
};

// Hashes the word at the start of text: the run of identifier characters there (the text after it
// is not read; an empty run hashes to 0). The arithmetic wraps at 32 bits on purpose: the bucket of
// many keywords depends on it.
constexpr WordHash hashWord(const char16_t *text, std::size_t size) noexcept
{
    std::uint32_t h = 0;
    std::size_t n = 0;
    while (n < size && isIdentChar(text[n])) {
        h = h * 79u + std::uint32_t(text[n]) * 629u;
        ++n;
    }
    return {h, int(n), int(h % std::uint32_t(KeywordBucketCount))};
}

inline WordHash hashKey(QStringView text) noexcept
{
    return hashWord(text.utf16(), std::size_t(text.size()));
}

namespace detail {
constexpr WordHash hashKeyword(std::u16string_view word) noexcept
{
    return hashWord(word.data(), word.size());
}

constexpr std::array<int, KeywordBucketCount> makeKeyIndices() noexcept
{
    std::array<int, KeywordBucketCount> indices {};
    indices.fill(-1);
    for (int k = 0; k < KeywordCount; ++k)
        indices[std::size_t(hashKeyword(KeyWords[std::size_t(k)].word).bucket)] = k;
    return indices;
}
} // namespace detail

// For each bucket, the index in KeyWords of the one keyword that hashes to it, or -1.
inline constexpr std::array<int, KeywordBucketCount> KeyIndices = detail::makeKeyIndices();

struct WordClass
{
    TokenKind kind;
    int length; // code units of the word
};

// The kind of the keyword that the word with this hash is, or TokenKind::Identifier when it is
// none.
inline TokenKind keywordKind(const char16_t *word, const WordHash &hash) noexcept
{
    const int index = KeyIndices[std::size_t(hash.bucket)];
    if (index < 0)
        return TokenKind::Identifier;
    const Keyword &keyword = KeyWords[std::size_t(index)];
    if (keyword.word.size() != std::size_t(hash.length))
        return TokenKind::Identifier;
    for (std::size_t i = 0; i < keyword.word.size(); ++i) {
        if (word[i] != keyword.word[i])
            return TokenKind::Identifier;
    }
    return keyword.kind;
}

// A word that is no keyword is a command when userCommands (may be null) holds it, ignoring ASCII
// case; a keyword keeps its own kind even when a user command has the same name.
inline TokenKind withUserCommands(TokenKind kind, QStringView word,
                                  const UserCommandSet *userCommands) noexcept
{
    if (kind == TokenKind::Identifier && userCommands && !userCommands->isEmpty()
        && userCommands->contains(word))
        return TokenKind::Commands;
    return kind;
}

// Classifies the word at the start of text, the run of identifier characters there; the text after
// it is not read. The word is matched as given, so it should be in lower case already (the
// tokenizer passes its lower-cased copy of the line; other callers fold the name first).
inline WordClass identKind(QStringView text, const UserCommandSet *userCommands = nullptr) noexcept
{
    const WordHash hash = hashKey(text);
    const TokenKind kind = keywordKind(text.utf16(), hash);
    return {withUserCommands(kind, text.first(hash.length), userCommands), hash.length};
}

// A second index over the keywords, for the tokenizer, which reads words in blocks of 16 code
// units: the word's code units as bytes, zero after its end, read as two little-endian 64-bit
// numbers, pick one of 2048 slots by multiplication. No two keywords share a slot, so a word is
// still one look-up and one comparison; it only gets there without a loop over its characters.
namespace detail {
inline constexpr int WordKeyBytes = 16;
inline constexpr int WordSlotBits = 11;
inline constexpr std::uint64_t WordSlotLowMultiplier = 0x8e4dc3a3578a60d9u;
inline constexpr std::uint64_t WordSlotHighMultiplier = 0x51bcd77a1751f579u;

struct WordKey
{
    std::uint64_t low = 0; // code units 0 to 7
    std::uint64_t high = 0; // code units 8 to 15
};

// The key of a word of ASCII identifier characters: its first WordKeyBytes code units, capitals
// lowered, as bytes (zero after the word's end) in two little-endian numbers.
constexpr WordKey wordKey(std::u16string_view word) noexcept
{
    WordKey key;
    for (std::size_t i = 0; i < word.size() && i < std::size_t(WordKeyBytes); ++i)
        (i < 8 ? key.low : key.high) |= std::uint64_t(asciiLower(word[i]) & 0xFF) << (8 * (i % 8));
    return key;
}

constexpr std::size_t wordSlot(const WordKey &key) noexcept
{
    // The two products are independent, so the slot is ready soon after the word's bytes.
    return std::size_t((key.low * WordSlotLowMultiplier + key.high * WordSlotHighMultiplier)
                       >> (64 - WordSlotBits));
}

struct KeywordKey
{
    WordKey key;
    TokenKind kind;
};

// One entry per keyword and a last one, with a key that no word has (a word is never empty).
constexpr std::array<KeywordKey, KeywordCount + 1> makeKeywordKeys() noexcept
{
    std::array<KeywordKey, KeywordCount + 1> entries {};
    for (std::size_t k = 0; k < KeyWords.size(); ++k)
        entries[k] = {wordKey(KeyWords[k].word), KeyWords[k].kind};
    entries[KeywordCount] = {WordKey {}, TokenKind::Identifier};
    return entries;
}
inline constexpr std::array<KeywordKey, KeywordCount + 1> KeywordKeys = makeKeywordKeys();

// For each slot, the index of its keyword's entry, or of the last entry.
constexpr std::array<std::uint8_t, std::size_t(1) << WordSlotBits> makeWordSlots() noexcept
{
    std::array<std::uint8_t, std::size_t(1) << WordSlotBits> table {};
    table.fill(std::uint8_t(KeywordCount));
    for (std::size_t k = 0; k < KeyWords.size(); ++k)
        table[wordSlot(KeywordKeys[k].key)] = std::uint8_t(k);
    return table;
}
inline constexpr std::array<std::uint8_t, std::size_t(1) << WordSlotBits> WordSlots
    = makeWordSlots();
} // namespace detail

// All keywords in KeyWords order, in upper case, joined by "," without blanks.
QString keyWords();

} // namespace quillon
