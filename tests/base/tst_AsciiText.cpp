/*
 * Checks ASCII-only case folding, case-insensitive comparison and equality, and trimming of
 * control codes and blanks, with all non-ASCII code units passing through unchanged.
 */
#include "base/AsciiText.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(AsciiText, FoldsOnlyAsciiLetters)
{
    // Only a-z and A-Z change; every code unit above ASCII is left as it was.
    EXPECT_EQ(asciiUpper(u"abz_09éÿ\u212A"), QStringView(u"ABZ_09éÿ\u212A"));
    EXPECT_EQ(asciiLower(u"ABZ_09ÉŸ\u0130"), QStringView(u"abz_09ÉŸ\u0130"));
    EXPECT_EQ(asciiUpper(u"").size(), 0);
}

TEST(AsciiText, CompareOrdersLikeSortedNameLists)
{
    struct Case
    {
        const char16_t *a, *b;
        int sign;
    };
    const Case cases[] = {
        {u"abc", u"ABC", 0},   {u"abc", u"abd", -1},   {u"ab", u"abc", -1},
        {u"ABC_", u"ABCD", 1}, // "_" sorts after the letters once folded to upper case
        {u"a_", u"aZ", 1},     {u"Zeta", u"alpha", 1}, {u"", u"", 0},
        {u"", u"a", -1},       {u"é", u"É", 1}, // non-ASCII is not folded
    };
    for (const Case &c : cases) {
        const int r = asciiCompareNoCase(c.a, c.b);
        // Only the sign of the result is checked: (r > 0) - (r < 0) maps r = 5 to 1 and r = -3 to
        // -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QStringView(c.a).toString().toStdString() << " vs "
                                             << QStringView(c.b).toString().toStdString();
        EXPECT_EQ(asciiEqualsNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(AsciiText, TrimmingRemovesControlCodesAndBlanksOnly)
{
    // Leading and trailing control codes and blanks go, while the blank between x and y stays.
    EXPECT_EQ(trimCtl(u"\x01\t  x y \r\n\x1f"), QStringView(u"x y"));
    EXPECT_EQ(trimCtl(u"\u00a0x\u00a0"), QStringView(u"\u00a0x\u00a0"));
    EXPECT_EQ(trimLeftCtl(u"  x  "), QStringView(u"x  "));
    EXPECT_EQ(trimRightCtl(u"  x  "), QStringView(u"  x"));
    EXPECT_TRUE(trimCtl(u" \t ").isEmpty());
}
