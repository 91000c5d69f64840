#include "language/KeywordTable.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace quillon {

namespace {

constexpr bool keywordsAreOrdered()
{
    return std::is_sorted(KeyWords.begin(), KeyWords.end(),
                          [](const Keyword &a, const Keyword &b) { return a.word < b.word; });
}

// A word costs one hash, one table look-up and at most one comparison only while no two keywords
// share a bucket; a keyword added to the table must keep it that way.
constexpr bool keywordBucketsAreDistinct()
{
    int filled = 0;
    for (const int index : KeyIndices)
        filled += index >= 0;
    return filled == KeywordCount;
}

constexpr bool keywordsFitTheirSlots()
{
    int filled = 0;
    for (const std::uint8_t index : detail::WordSlots)
        filled += index < KeywordCount;
    return filled == KeywordCount
        && std::all_of(KeyWords.begin(), KeyWords.end(), [](const Keyword &k) {
               return k.word.size() < std::size_t(detail::WordKeyBytes);
           });
}

static_assert(keywordsAreOrdered(), "KeyWords must be sorted by code unit");
static_assert(KeywordCount < 255, "slots hold keyword indices as bytes");
static_assert(keywordsFitTheirSlots(), "two keywords share a word slot, or one is too long");
static_assert(keywordBucketsAreDistinct(), "two keywords share a hash bucket");

} // namespace

QString keyWords()
{
    QString text;
    text.reserve(KeywordCount * 6);
    for (const Keyword &keyword : KeyWords) {
        if (!text.isEmpty())
            text += u',';
        for (const char16_t c : keyword.word)
            text += QChar(asciiUpper(c));
    }
    return text;
}

} // namespace quillon
