/*
 * Checks the script language's keyword lookup against the reference lists in KeywordsByKind.
 * hashKey gives a word's hash, length and bucket; KeyIndices maps each bucket to an entry of
 * KeyWords, or to -1 when the bucket is empty. identKind classifies the word at the start of a
 * text and consults a user command set only when no keyword matches. tokenizeLines shows that
 * upper-case keywords are recognized inside a line, and keyWords gives the whole list as one
 * upper-case text.
 */
#include "Tokens.h"

#include "base/AsciiText.h"
#include "language/KeywordTable.h"
#include "language/UserCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace quillon;
using namespace quillon::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The keywords by kind, as the script language defines them.
const std::map<TokenKind, QString> KeywordsByKind = {
    {TokenKind::CallRet, u"call ret"_s},
    {TokenKind::CondJumps, u"ja jae jb jbe je jg jge jne jnz jz"_s},
    {TokenKind::Containers, u"beginsearch ende endsearch exec"_s},
    {TokenKind::DeclaredVars, u"$result $result_1 $result_2 $result_3 $result_4 $version"_s},
    {TokenKind::Directives, u"#inc #log"_s},
    {TokenKind::Flags, u"!af !cf !df !of !pf !sf !zf"_s},
    {TokenKind::Registers, u"eax ebp ebx ecx edi edx eip esi esp"_s},
    {TokenKind::UnCondJumps, u"jmp"_s},
    {TokenKind::Commands,
     u"add ai alloc an and ao ask asm asmtxt atoi bc bd bp bpcnd bpd bpgoto bphwc bphwcall bphws "
     u"bpl bplcnd bpmc bprm bpwm bpx buf cmp cmt cob coe dbh dbs dec div dm dma dpe eob eoe erun "
     u"esti esto eval fill find findcalls findcmd findcmds findmem findop free gapi gbpm gbpr gci "
     u"gcmt gma gmemi gmi gn go gopi gpa gpi gpp gref gro handle history inc itoa key lbl lc lclr "
     u"len lm log logbuf memcpy mov msg msgyn mul neg not opcode opendump opentrace or pause pop "
     u"preop push readstr ref refresh repl reset rev rol ror rtr rtu run scmp scmpi setoption shl "
     u"shr sti sto str sub tc test ti tick ticnd to tocnd ubp unicode var wrt wrta xchg xor"_s},
};

// Pins exact buckets, including two collisions: "dw" shares the bucket of "jmp", and "c" shares
// the bucket of "bphwc". NearMissesAreIdentifiers relies on these to show that a shared bucket
// still yields Identifier.
TEST(KeywordTable, HashesAndBucketsOfKnownWords)
{
    struct Case
    {
        const char16_t *word;
        qint64 hash; // -1: not checked
        int bucket;
    };
    const Case cases[] = {
        {u"eax", 401379996, 867},
        {u"add", -1, 528},
        {u"jmp", -1, 255},
        {u"a", 61013, 86},
        {u"call", 1023477190, 720}, // 155 if the hash did not wrap at 32 bits
        {u"", 0, 0},
        {u"dw", -1, 255},
        {u"c", -1, 461},
    };
    // A case with hash -1 checks only the bucket and the length.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.word).toStdString());
        const WordHash h = hashKey(c.word);
        if (c.hash >= 0) {
            EXPECT_EQ(h.hash, quint32(c.hash));
        }
        EXPECT_EQ(h.bucket, c.bucket);
        EXPECT_EQ(h.length, QStringView(c.word).size());
    }
    // Bucket 0, where the empty word lands, holds no keyword.
    EXPECT_EQ(KeyIndices[0], -1);
    EXPECT_EQ(KeyWords[std::size_t(KeyIndices[255])].word, u"jmp");
    EXPECT_EQ(KeyWords[std::size_t(KeyIndices[461])].word, u"bphwc");
}

TEST(KeywordTable, EveryKeywordHasItsKindInAnyLetterCase)
{
    int count = 0;
    for (const auto &[kind, words] : KeywordsByKind) {
        for (const QString &word : words.split(u' ')) {
            SCOPED_TRACE(word.toStdString());
            ++count;
            // identKind is given the lower-case word as written in the list, and the length it
            // reports must cover the whole word.
            const WordClass c = identKind(word);
            EXPECT_EQ(int(c.kind), int(kind));
            EXPECT_EQ(c.length, word.size());
            // In a line, letter case does not matter.
            const Tokenized upper = tokenizeLines({asciiUpper(word) + u" x"_s});
            // ASSERT rather than EXPECT, so that tokens[0] is never read from an empty result.
            ASSERT_FALSE(upper.tokens.empty());
            EXPECT_EQ(int(upper.tokens[0].kind), int(kind));
            EXPECT_EQ(upper.tokens[0].text, asciiUpper(word));
        }
    }
    // The number of listed words, the keyword count and the number of occupied buckets must all
    // match, so each keyword occupies a bucket of its own.
    EXPECT_EQ(count, KeywordCount);
    EXPECT_EQ(std::count_if(KeyIndices.begin(), KeyIndices.end(), [](int i) { return i >= 0; }),
              KeywordCount);
}

TEST(KeywordTable, NearMissesAreIdentifiers)
{
    struct Case
    {
        const char16_t *text;
        TokenKind kind;
        int length;
    };
    // The reported length is that of the word at the start of the text, even when the text is not
    // a keyword. A leading blank gives length 0, and punctuation such as "," or ":" ends the word.
    const Case cases[] = {
        {u"eaxx", TokenKind::Identifier, 4},
        {u"eax.", TokenKind::Identifier, 4},
        {u"eax)", TokenKind::Identifier, 4},
        {u"$result_5", TokenKind::Identifier, 9},
        {u"$results", TokenKind::Identifier, 8},
        {u"#include", TokenKind::Identifier, 8},
        {u"!", TokenKind::Identifier, 1},
        {u"dw", TokenKind::Identifier, 2}, // bucket of "jmp"
        {u"c", TokenKind::Identifier, 1}, // bucket of "bphwc"
        {u"ea", TokenKind::Identifier, 2},
        {u"", TokenKind::Identifier, 0},
        {u" eax", TokenKind::Identifier, 0}, // no word at the start
        {u"EAX", TokenKind::Identifier, 3}, // callers pass lower case
        {u"eax,ebx", TokenKind::Registers, 3}, // the word ends before the comma
        {u"$result_4:", TokenKind::DeclaredVars, 10 - 1},
        {u"!zf", TokenKind::Flags, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const WordClass got = identKind(c.text);
        EXPECT_EQ(int(got.kind), int(c.kind));
        EXPECT_EQ(got.length, c.length);
    }
}

TEST(KeywordTable, UserCommandsComeAfterKeywords)
{
    // The names are stored in upper case, and one of them is not ASCII.
    const UserCommandSet commands({u"MYCMD"_s, u"EAX"_s, u"\u00c9T\u00c9"_s});
    EXPECT_EQ(identKind(u"mycmd", &commands).kind, TokenKind::Commands);
    EXPECT_EQ(identKind(u"mycmd2", &commands).kind, TokenKind::Identifier);
    // "EAX" is also a user command here, yet the register kind wins because keywords are checked
    // first.
    EXPECT_EQ(identKind(u"eax", &commands).kind, TokenKind::Registers);
    // A null set and an empty set both mean that there are no user commands.
    EXPECT_EQ(identKind(u"mycmd", nullptr).kind, TokenKind::Identifier);
    const UserCommandSet none;
    EXPECT_EQ(identKind(u"mycmd", &none).kind, TokenKind::Identifier);
}

// The keywords of every kind in ascending order of their code units, in upper case, joined by ","
// with no blank.
TEST(KeywordTable, KeyWordsText)
{
    QStringList words;
    for (const auto &[kind, text] : KeywordsByKind)
        words << text.split(u' ');
    // QString ordering compares UTF-16 code units, and upper-casing is applied only after the
    // join.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(keyWords(), asciiUpper(words.join(u',')));
}

} // namespace
