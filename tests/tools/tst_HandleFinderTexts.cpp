/*
 * Tests how handleFinderTexts turns the facts of one window into display strings: the handle as
 * eight hex digits, the class name cut to 254 units, the first line of the window text, the screen
 * and client corners, and a HANDLE command. The facts helper builds a WindowFacts from a handle, a
 * top-level flag and two rectangles, so each test sets only what it checks. A child's client
 * corners are its window corners less the client rectangle's origin. A top-level window instead
 * gets (0,0) and its client area's size. The command joins the client top-left, written as
 * handleCoordinate hex, with the quoted class name.
 */
#include "tools/HandleFinderTexts.h"

#include <QString>

#include <gtest/gtest.h>

#include <climits>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// Class name defaults to Edit and text to empty. As the tests use it, client is the window's own
// client area for a top-level window and the parent's client area for a child.
WindowFacts facts(quint32 handle, bool isTopLevel, ScreenRect window, ScreenRect client,
                  const QString &className = u"Edit"_s, const QString &text = QString())
{
    WindowFacts f;
    f.handle = handle;
    f.isTopLevel = isTopLevel;
    f.className = className;
    f.text = text;
    f.windowRect = window;
    f.clientRect = client;
    return f;
}

} // namespace

TEST(HandleFinderTexts, CoordinatesAreHexWithAtLeastTwoDigits)
{
    const struct
    {
        int value;
        const char16_t *text;
    } cases[] = {
        {0, u"00"},        {10, u"0A"},        {115, u"73"},           {139, u"8B"},
        {255, u"FF"},      {256, u"100"},      {0x12345, u"12345"},    {INT_MAX, u"7FFFFFFF"},
        {-1, u"FFFFFFFF"}, {-10, u"FFFFFFF6"}, {INT_MIN, u"80000000"},
    };
    // Digits are upper case and padded to two. A negative value shows as its 32-bit two's
    // complement, so -10 gives FFFFFFF6.
    for (const auto &c : cases)
        EXPECT_EQ(handleCoordinate(c.value), QStringView(c.text).toString()) << c.value;
}

TEST(HandleFinderTexts, WindowTextShowsItsFirstLineOfTheFirst255Units)
{
    const QString long300(300, u'x');
    const struct
    {
        const char *what;
        QString text;
        QString line;
    } cases[] = {
        {"CR LF", u"abc\r\ndef"_s, u"abc"_s},
        {"CR", u"a\rb"_s, u"a"_s},
        {"LF", u"a\nb"_s, u"a"_s},
        {"a leading line break: the first line is empty", u"\nabc"_s, QString()},
        {"empty", QString(), QString()},
        {"one line", u"Line"_s, u"Line"_s},
        {"a long line is cut at 255", long300, QString(255, u'x')},
        {"cut first, then split: the break after 255 does not count",
         QString(260, u'y') + u"\r\nz"_s, QString(255, u'y')},
        {"a break right at 255 is cut away", QString(255, u'y') + u"\nz"_s, QString(255, u'y')},
        {"a break within the 255 ends the line", QString(254, u'y') + u"\nz"_s, QString(254, u'y')},
    };
    for (const auto &c : cases) {
        // The second check passes the same text through handleFinderTexts, so its text field must
        // follow the same first-line rule.
        EXPECT_EQ(firstLineOfWindowText(c.text), c.line) << c.what;
        EXPECT_EQ(handleFinderTexts(facts(1, false, {}, {}, u"C"_s, c.text)).text, c.line)
            << c.what;
    }
}

TEST(HandleFinderTexts, FirstLevelChildIsPlacedInTheTopLevelClientArea)
{
    // An edit box at (115,139) in a window whose client area starts at (300,200) on the screen.
    const HandleFinderTexts texts
        = handleFinderTexts(facts(0x1A00007, false, {415, 339, 669, 360}, {300, 200, 708, 476},
                                  u"Edit"_s, u"first\r\nsecond"_s));
    EXPECT_EQ(texts.handle, u"01A00007"_s);
    EXPECT_EQ(texts.className, u"Edit"_s);
    EXPECT_EQ(texts.text, u"first"_s);
    EXPECT_EQ(texts.screenTopLeft, u"Top Left: (415,339)"_s);
    EXPECT_EQ(texts.screenBottomRight, u"Bottom Right: (669,360)"_s);
    // 415-300 and 339-200 give (115,139). The bottom right, 669-300 and 360-200, gives (369,160).
    EXPECT_EQ(texts.clientTopLeft, u"Top Left: (115,139)"_s);
    EXPECT_EQ(texts.clientBottomRight, u"Bottom Right: (369,160)"_s);
    // 115 and 139 in hex are 73 and 8B.
    EXPECT_EQ(texts.command, u"HANDLE 73, 8B, \"Edit\""_s);
}

TEST(HandleFinderTexts, TopLevelWindowStandsForItsWholeClientArea)
{
    // The window rectangle takes in the frame; the client position does not.
    const HandleFinderTexts texts = handleFinderTexts(
        facts(0xFFFFFFFF, true, {-5, 10, 410, 330}, {0, 30, 400, 330}, u"QTest"_s));
    EXPECT_EQ(texts.handle, u"FFFFFFFF"_s);
    EXPECT_EQ(texts.screenTopLeft, u"Top Left: (-5,10)"_s);
    EXPECT_EQ(texts.screenBottomRight, u"Bottom Right: (410,330)"_s);
    // The client area spans 400 by 330-30=300, so the corners are (0,0) and (400,300), whatever
    // the frame adds.
    EXPECT_EQ(texts.clientTopLeft, u"Top Left: (0,0)"_s);
    EXPECT_EQ(texts.clientBottomRight, u"Bottom Right: (400,300)"_s);
    EXPECT_EQ(texts.command, u"HANDLE 00, 00, \"QTest\""_s);
}

TEST(HandleFinderTexts, ChildLeftOfItsParentGivesTwosComplement)
{
    const HandleFinderTexts texts = handleFinderTexts(
        facts(0x200003, false, {90, 70, 140, 110}, {100, 50, 500, 350}, QString()));
    EXPECT_EQ(texts.handle, u"00200003"_s);
    EXPECT_EQ(texts.clientTopLeft, u"Top Left: (-10,20)"_s);
    EXPECT_EQ(texts.clientBottomRight, u"Bottom Right: (40,60)"_s);
    // 90-100 gives -10, written FFFFFFF6, and 70-50 gives 20, written 14.
    EXPECT_EQ(texts.command, u"HANDLE FFFFFFF6, 14, \"\""_s);
}

TEST(HandleFinderTexts, ClassNameIsCutTo254AndTheCommandUsesTheCutName)
{
    const QString className = QString(250, u'a') + u"bcdefgh"_s;
    const HandleFinderTexts texts
        = handleFinderTexts(facts(7, false, {1, 2, 3, 4}, {0, 0, 10, 10}, className));
    // The 257-unit name loses its last three units, fgh, to reach 254.
    EXPECT_EQ(texts.className, QString(250, u'a') + u"bcde"_s);
    EXPECT_EQ(texts.command, u"HANDLE 01, 02, \""_s + texts.className + u"\""_s);
}
