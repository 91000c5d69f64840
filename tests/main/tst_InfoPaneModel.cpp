/*
 * Checks InfoPaneModel's static helpers against tables: each page's enum value, caption and
 * check-box flag, and where the Variables check boxes go in the tab row. Each case's text labels
 * any failure.
 */
#include "main/InfoPaneModel.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace quillon;
using Pane = InfoPaneModel;

// The pages in the order of their tabs; only the Variables page brings its check boxes.
TEST(InfoPaneModel, PagesAndTheirCheckBoxes)
{
    const struct
    {
        Pane::Page page;
        int tab;
        const char *caption;
        bool boxes;
    } cases[] = {
        {Pane::CommandInfo, 0, "Command Info", false},
        {Pane::SearchResults, 1, "Search Results", false},
        {Pane::Variables, 2, "Variables", true},
    };
    // A page added to InfoPaneModel without a row here stops the build.
    static_assert(std::size(cases) == Pane::pageCount);
    for (const auto &c : cases) {
        // A page's enum value must equal its tab index.
        EXPECT_EQ(int(c.page), c.tab) << c.caption;
        EXPECT_EQ(Pane::caption(c.page), QLatin1String(c.caption));
        EXPECT_EQ(Pane::showsVariablesBoxes(c.page), c.boxes) << c.caption;
    }
}

// The boxes follow the last tab with a gap, one after the other, each centred in the row.
TEST(InfoPaneModel, TheVariablesBoxesStandInTheTabRowAfterTheTabs)
{
    // In the first case, the first box starts at 261, which is 9 past the row's x of 2 plus the
    // tab end of 250. The second starts at 261 + 50 + 8 = 319. Its y is (22 - 18) / 2 = 2.
    const struct
    {
        const char *what;
        QRect row;
        int lastTabRight;
        QList<QSize> boxes;
        QList<QRect> places;
    } cases[] = {
        {"two boxes after the tabs",
         QRect(2, 0, 600, 22),
         250,
         {QSize(50, 18), QSize(200, 18)},
         {QRect(261, 2, 50, 18), QRect(319, 2, 200, 18)}},
        {"a row lower in the pane and boxes of two heights",
         QRect(0, 5, 600, 24),
         99,
         {QSize(40, 20), QSize(40, 15)},
         {QRect(108, 7, 40, 20), QRect(156, 9, 40, 15)}},
        {"a box taller than the row stands out of it alike above and below",
         QRect(0, 0, 600, 20),
         99,
         {QSize(40, 24)},
         {QRect(108, -2, 40, 24)}},
        {"no boxes", QRect(0, 0, 600, 20), 99, {}, {}},
    };
    // Odd slack rounds down: a 15-pixel box in a 24-pixel row starting at 5 lands at 5 + 4 = 9.
    for (const auto &c : cases)
        EXPECT_EQ(Pane::variablesBoxPlaces(c.row, c.lastTabRight, c.boxes), c.places) << c.what;
}
