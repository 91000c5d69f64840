#include "main/DocumentNames.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(DocumentNames, UntitledTakesTheFirstFreeNumber)
{
    struct Case
    {
        QStringList captions;
        QString expected;
    };
    const Case cases[] = {
        {{}, "Untitled1"},
        {{"Untitled1", "Untitled3"}, "Untitled2"},
        {{"Untitled2"}, "Untitled1"},
        {{"UNTITLED1", "untitled2"}, "Untitled3"}, // ASCII case is ignored
        {{"Untitled1.txt", "Untitled01", " Untitled1"}, "Untitled1"}, // only exact names count
        {{"Untitled1", "a.txt", "Untitled2", "Untitled4"}, "Untitled3"},
        {{"Untitled&1", "Untitled&&1"}, "Untitled1"}, // escaped tab texts are not captions
    };
    for (const Case &c : cases)
        EXPECT_EQ(untitledCaption(c.captions), c.expected) << c.captions.join(',').toStdString();
}

TEST(DocumentNames, CaptionAndTexts)
{
    EXPECT_EQ(captionFromPath("/home/u/scripts/a b.vsc"), "a b.vsc");
    EXPECT_EQ(captionFromPath("relative/x.txt"), "x.txt");
    EXPECT_EQ(captionFromPath("C:\\dir\\x.txt"), "C:\\dir\\x.txt"); // "\" is part of a name here

    EXPECT_EQ(tabTextFor("R&D.txt"), "R&&D.txt");
    EXPECT_EQ(tabTextFor("a&&b"), "a&&&&b");

    EXPECT_EQ(documentWindowTitle("Untitled1"), "Untitled1 - Quillon by Marvane");
    EXPECT_EQ(documentWindowTitle("a[*]b.txt"), "a[*][*]b.txt - Quillon by Marvane");
}

TEST(DocumentNames, FileDialogFilters)
{
    EXPECT_EQ(scriptOpenFilter().split(";;"),
              (QStringList {"Vell Script File (*.txt *.vsc *.vse)", "Text File (*.txt)",
                            "Vell Script (*.vsc)", "Quillon (*.vse)", "Any File (*)"}));
    EXPECT_EQ(scriptSaveFilter().split(";;"),
              (QStringList {"Text File (*.txt)", "Vell Script (*.vsc)", "Quillon (*.vse)",
                            "Any File (*)"}));
    EXPECT_STREQ(kScriptDefaultSuffix, "txt");
}

TEST(DocumentNames, EditTimerInterval)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {1001, 500}};
    for (auto [lines, ms] : cases)
        EXPECT_EQ(editTimerInterval(lines), ms) << lines;
}

TEST(DocumentNames, SelectionAfterClose)
{
    struct Case
    {
        int closed, selected, count, expected;
    };
    const Case cases[] = {
        {0, 0, 3, 0}, // the first selected: the one after it (now at 0)
        {2, 2, 3, 1}, // the last selected: the one before it
        {1, 1, 3, 0}, // a middle one: the one before it
        {0, 0, 1, -1}, // the only tab: none
        {0, 2, 3, 1}, // another tab left of the selected one: the same document, shifted
        {2, 0, 3, 0}, // another tab right of it: unchanged
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectedAfterClose(c.closed, c.selected, c.count), c.expected)
            << c.closed << ' ' << c.selected << ' ' << c.count;
}
