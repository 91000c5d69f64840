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
    TtkTokenKind kind;
};

inline constexpr int KeywordCount = 169;
inline constexpr int KeywordBucketCount = 883;

// The keywords of the script language in lower case, in ascending order of their code units.
inline constexpr std::array<Keyword, KeywordCount> KeyWords = {{
    {u"!af", tkFlags},
    {u"!cf", tkFlags},
    {u"!df", tkFlags},
    {u"!of", tkFlags},
    {u"!pf", tkFlags},
    {u"!sf", tkFlags},
    {u"!zf", tkFlags},
    {u"#inc", tkDirectives},
    {u"#log", tkDirectives},
    {u"$result", tkDeclaredVars},
    {u"$result_1", tkDeclaredVars},
    {u"$result_2", tkDeclaredVars},
    {u"$result_3", tkDeclaredVars},
    {u"$result_4", tkDeclaredVars},
    {u"$version", tkDeclaredVars},
    {u"add", tkCommands},
    {u"ai", tkCommands},
    {u"alloc", tkCommands},
    {u"an", tkCommands},
    {u"and", tkCommands},
    {u"ao", tkCommands},
    {u"ask", tkCommands},
    {u"asm", tkCommands},
    {u"asmtxt", tkCommands},
    {u"atoi", tkCommands},
    {u"bc", tkCommands},
    {u"bd", tkCommands},
    {u"beginsearch", tkContainers},
    {u"bp", tkCommands},
    {u"bpcnd", tkCommands},
    {u"bpd", tkCommands},
    {u"bpgoto", tkCommands},
    {u"bphwc", tkCommands},
    {u"bphwcall", tkCommands},
    {u"bphws", tkCommands},
    {u"bpl", tkCommands},
    {u"bplcnd", tkCommands},
    {u"bpmc", tkCommands},
    {u"bprm", tkCommands},
    {u"bpwm", tkCommands},
    {u"bpx", tkCommands},
    {u"buf", tkCommands},
    {u"call", tkCallRet},
    {u"cmp", tkCommands},
    {u"cmt", tkCommands},
    {u"cob", tkCommands},
    {u"coe", tkCommands},
    {u"dbh", tkCommands},
    {u"dbs", tkCommands},
    {u"dec", tkCommands},
    {u"div", tkCommands},
    {u"dm", tkCommands},
    {u"dma", tkCommands},
    {u"dpe", tkCommands},
    {u"eax", tkRegisters},
    {u"ebp", tkRegisters},
    {u"ebx", tkRegisters},
    {u"ecx", tkRegisters},
    {u"edi", tkRegisters},
    {u"edx", tkRegisters},
    {u"eip", tkRegisters},
    {u"ende", tkContainers},
    {u"endsearch", tkContainers},
    {u"eob", tkCommands},
    {u"eoe", tkCommands},
    {u"erun", tkCommands},
    {u"esi", tkRegisters},
    {u"esp", tkRegisters},
    {u"esti", tkCommands},
    {u"esto", tkCommands},
    {u"eval", tkCommands},
    {u"exec", tkContainers},
    {u"fill", tkCommands},
    {u"find", tkCommands},
    {u"findcalls", tkCommands},
    {u"findcmd", tkCommands},
    {u"findcmds", tkCommands},
    {u"findmem", tkCommands},
    {u"findop", tkCommands},
    {u"free", tkCommands},
    {u"gapi", tkCommands},
    {u"gbpm", tkCommands},
    {u"gbpr", tkCommands},
    {u"gci", tkCommands},
    {u"gcmt", tkCommands},
    {u"gma", tkCommands},
    {u"gmemi", tkCommands},
    {u"gmi", tkCommands},
    {u"gn", tkCommands},
    {u"go", tkCommands},
    {u"gopi", tkCommands},
    {u"gpa", tkCommands},
    {u"gpi", tkCommands},
    {u"gpp", tkCommands},
    {u"gref", tkCommands},
    {u"gro", tkCommands},
    {u"handle", tkCommands},
    {u"history", tkCommands},
    {u"inc", tkCommands},
    {u"itoa", tkCommands},
    {u"ja", tkCondJumps},
    {u"jae", tkCondJumps},
    {u"jb", tkCondJumps},
    {u"jbe", tkCondJumps},
    {u"je", tkCondJumps},
    {u"jg", tkCondJumps},
    {u"jge", tkCondJumps},
    {u"jmp", tkUnCondJumps},
    {u"jne", tkCondJumps},
    {u"jnz", tkCondJumps},
    {u"jz", tkCondJumps},
    {u"key", tkCommands},
    {u"lbl", tkCommands},
    {u"lc", tkCommands},
    {u"lclr", tkCommands},
    {u"len", tkCommands},
    {u"lm", tkCommands},
    {u"log", tkCommands},
    {u"logbuf", tkCommands},
    {u"memcpy", tkCommands},
    {u"mov", tkCommands},
    {u"msg", tkCommands},
    {u"msgyn", tkCommands},
    {u"mul", tkCommands},
    {u"neg", tkCommands},
    {u"not", tkCommands},
    {u"opcode", tkCommands},
    {u"opendump", tkCommands},
    {u"opentrace", tkCommands},
    {u"or", tkCommands},
    {u"pause", tkCommands},
    {u"pop", tkCommands},
    {u"preop", tkCommands},
    {u"push", tkCommands},
    {u"readstr", tkCommands},
    {u"ref", tkCommands},
    {u"refresh", tkCommands},
    {u"repl", tkCommands},
    {u"reset", tkCommands},
    {u"ret", tkCallRet},
    {u"rev", tkCommands},
    {u"rol", tkCommands},
    {u"ror", tkCommands},
    {u"rtr", tkCommands},
    {u"rtu", tkCommands},
    {u"run", tkCommands},
    {u"scmp", tkCommands},
    {u"scmpi", tkCommands},
    {u"setoption", tkCommands},
    {u"shl", tkCommands},
    {u"shr", tkCommands},
    {u"sti", tkCommands},
    {u"sto", tkCommands},
    {u"str", tkCommands},
    {u"sub", tkCommands},
    {u"tc", tkCommands},
    {u"test", tkCommands},
    {u"ti", tkCommands},
    {u"tick", tkCommands},
    {u"ticnd", tkCommands},
    {u"to", tkCommands},
    {u"tocnd", tkCommands},
    {u"ubp", tkCommands},
    {u"unicode", tkCommands},
    {u"var", tkCommands},
    {u"wrt", tkCommands},
    {u"wrta", tkCommands},
    {u"xchg", tkCommands},
    {u"xor", tkCommands},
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
    TtkTokenKind kind;
    int length; // code units of the word
};

// The kind of the keyword that the word with this hash is, or tkIdentifier when it is none.
inline TtkTokenKind keywordKind(const char16_t *word, const WordHash &hash) noexcept
{
    const int index = KeyIndices[std::size_t(hash.bucket)];
    if (index < 0)
        return tkIdentifier;
    const Keyword &keyword = KeyWords[std::size_t(index)];
    if (keyword.word.size() != std::size_t(hash.length))
        return tkIdentifier;
    for (std::size_t i = 0; i < keyword.word.size(); ++i) {
        if (word[i] != keyword.word[i])
            return tkIdentifier;
    }
    return keyword.kind;
}

// A word that is no keyword is a command when userCommands (may be null) holds it, ignoring ASCII
// case; a keyword keeps its own kind even when a user command has the same name.
inline TtkTokenKind withUserCommands(TtkTokenKind kind, QStringView word,
                                     const UserCommandSet *userCommands) noexcept
{
    if (kind == tkIdentifier && userCommands && !userCommands->isEmpty()
        && userCommands->contains(word))
        return tkCommands;
    return kind;
}

// Classifies the word at the start of text, the run of identifier characters there; the text after
// it is not read. The word is matched as given, so it should be in lower case already (the
// tokenizer passes its lower-cased copy of the line; other callers fold the name first).
inline WordClass identKind(QStringView text, const UserCommandSet *userCommands = nullptr) noexcept
{
    const WordHash hash = hashKey(text);
    const TtkTokenKind kind = keywordKind(text.utf16(), hash);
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
    TtkTokenKind kind;
};

// One entry per keyword and a last one, with a key that no word has (a word is never empty).
constexpr std::array<KeywordKey, KeywordCount + 1> makeKeywordKeys() noexcept
{
    std::array<KeywordKey, KeywordCount + 1> entries {};
    for (std::size_t k = 0; k < KeyWords.size(); ++k)
        entries[k] = {wordKey(KeyWords[k].word), KeyWords[k].kind};
    entries[KeywordCount] = {WordKey {}, tkIdentifier};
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
QString getKeyWords();

} // namespace quillon
