#include "main/LayoutFit.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

LayoutRoom room()
{
    LayoutRoom r;
    r.screen = QRect(0, 24, 1280, 1000); // a panel takes the top 24 pixels
    r.minimumWindow = QSize(500, 237);
    r.chromeHeight = 75;
    r.itemsPaneMinimum = 115;
    r.infoPaneMinimum = 20;
    return r;
}

WindowLayout layout(QRect bounds, int itemsPaneWidth = 209, int infoPaneHeight = 198)
{
    WindowLayout l;
    l.bounds = bounds;
    l.itemsPaneWidth = itemsPaneWidth;
    l.infoPaneHeight = infoPaneHeight;
    return l;
}

} // namespace

// Bounds from a file are fitted into the screen: no larger than it, no smaller than the window's
// minimum, moved onto it; what fits stays as it is.
TEST(LayoutFit, TheWindowFitsIntoTheScreen)
{
    const struct
    {
        const char *what;
        QRect given;
        QRect fitted;
    } cases[] = {
        {"fits", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"too wide and no height", {10, 30, 16777216, -1}, {0, 30, 1280, 237}},
        {"too small", {10, 30, 20, 0}, {10, 30, 500, 237}},
        {"far left and below", {-16777216, 16777216, 800, 600}, {0, 424, 800, 600}},
        {"over the right edge", {1000, 24, 800, 600}, {480, 24, 800, 600}},
        {"over the panel", {0, 0, 800, 600}, {0, 24, 800, 600}},
        {"taller than the screen", {0, 24, 800, 5000}, {0, 24, 800, 1000}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitLayout(layout(c.given), room()).bounds, c.fitted) << c.what;

    // A screen smaller than the window's minimum: the screen wins.
    LayoutRoom small = room();
    small.screen = QRect(0, 0, 400, 200);
    EXPECT_EQ(fitLayout(layout({0, 0, 1240, 777}), small).bounds, QRect(0, 0, 400, 200));
}

// A window on a screen that does not start at the origin (a second monitor right of, left of or
// below the first) stays on that screen where it is; it is only moved onto it where it is off it.
TEST(LayoutFit, AWindowStaysOnAScreenAwayFromTheOrigin)
{
    const struct
    {
        const char *what;
        QRect screen;
        QRect given;
        QRect fitted;
    } cases[] = {
        // A monitor right of the first one.
        {"fits", {1280, 0, 1920, 1080}, {1400, 100, 800, 600}, {1400, 100, 800, 600}},
        {"at its edge", {1280, 0, 1920, 1080}, {1280, 0, 800, 600}, {1280, 0, 800, 600}},
        {"past its end", {1280, 0, 1920, 1080}, {3000, 100, 800, 600}, {2400, 100, 800, 600}},
        {"too wide", {1280, 0, 1920, 1080}, {1500, 100, 5000, 600}, {1280, 100, 1920, 600}},
        {"left of it", {1280, 0, 1920, 1080}, {1000, 100, 800, 600}, {1280, 100, 800, 600}},
        // A monitor left of the first one.
        {"left, fits", {-1600, 200, 1600, 900}, {-1500, 300, 800, 600}, {-1500, 300, 800, 600}},
        {"left, past", {-1600, 200, 1600, 900}, {-500, 300, 800, 600}, {-800, 300, 800, 600}},
        // A monitor below the first one.
        {"below, fits", {0, 1024, 1280, 1024}, {200, 1100, 800, 600}, {200, 1100, 800, 600}},
        {"below, past", {0, 1024, 1280, 1024}, {200, 1900, 800, 600}, {200, 1448, 800, 600}},
    };
    for (const auto &c : cases) {
        LayoutRoom r = room();
        r.screen = c.screen;
        EXPECT_EQ(fitLayout(layout(c.given), r).bounds, c.fitted) << c.what;
    }
}

// The panes keep their own minimum and take at most half of the room, less where that would
// leave the editor below its minimum (240 wide beside the items pane, 120 high above the info
// pane, a 3-pixel splitter between).
TEST(LayoutFit, PanesLeaveTheEditorUsable)
{
    const struct
    {
        const char *what;
        int itemsWidth, infoHeight;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {"as built", 209, 198, 209, 198},
        {"huge", 100000, 100000, 1000 / 2, (700 - 75) / 2},
        {"negative", -1, -5, 115, 20},
        {"at the limit", 500, 312, 500, 312},
    };
    for (const auto &c : cases) {
        const WindowLayout l
            = fitLayout(layout({0, 24, 1000, 700}, c.itemsWidth, c.infoHeight), room());
        EXPECT_EQ(l.itemsPaneWidth, c.fittedWidth) << c.what;
        EXPECT_EQ(l.infoPaneHeight, c.fittedHeight) << c.what;
    }
    // A small window: half of its width; the editor's minimum height before half of it.
    const WindowLayout l = fitLayout(layout({0, 24, 500, 237}, 1000, 1000), room());
    EXPECT_EQ(l.itemsPaneWidth, 500 / 2);
    EXPECT_EQ(l.infoPaneHeight, 237 - 75 - 123);
    // A window too small for both: the pane keeps its own minimum.
    LayoutRoom tiny = room();
    tiny.minimumWindow = QSize(200, 100);
    const WindowLayout t = fitLayout(layout({0, 24, 200, 100}, 1000, 1000), tiny);
    EXPECT_EQ(t.itemsPaneWidth, 115);
    EXPECT_EQ(t.infoPaneHeight, 20);
}
