/*
 * Checks that a new main window, once shown, names its first untitled document in its caption.
 */
#include "main/MainWindow.h"

#include <gtest/gtest.h>

TEST(MainWindow, StartsWithUntitledCaption)
{
    quillon::MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled1 - Quillon by Marvane"));
}
