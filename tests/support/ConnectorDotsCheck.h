#pragma once

#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QRect>

#include <gtest/gtest.h>

#include <string>

namespace quillon {

// Checks the dotted connectors of a row under a group in a grabbed pane: from a point one indent
// and eight pixels of margins (plus one) in from the row's left edge, at its middle height, a
// dot every other pixel up to the row's top and four to the right; down to its bottom only when
// a sibling follows (siblingBelow); the group's line half an indent in, through the row, only
// when a group follows (groupBelow). The colour is $00BBGGRR 0x99A8AC, so red 0xAC.
inline void expectConnectorDots(const QImage &image, const QRect &row, int indent,
                                bool siblingBelow, bool groupBelow, const std::string &name)
{
    const QColor dot(0xAC, 0xA8, 0x99);
    const auto isDot
        = [&](int x, int y) { return image.pixelColor(row.left() + x, row.top() + y) == dot; };
    const int h = row.height();
    ASSERT_GE(h, 18) << name; // four dots each way
    const int px = indent + 4 + 4 + 1, py = h / 2, gx = indent / 2;
    EXPECT_TRUE(isDot(px, py)) << name;
    for (int d = 2; d <= 8; d += 2) {
        EXPECT_TRUE(isDot(px + d, py)) << name << " right " << d;
        EXPECT_FALSE(isDot(px + d - 1, py)) << name << " between " << d;
        EXPECT_TRUE(isDot(px, py - d)) << name << " above " << d;
        EXPECT_EQ(isDot(px, py + d), siblingBelow) << name << " below " << d;
        EXPECT_EQ(isDot(gx, py - d), groupBelow) << name << " group line " << d;
        EXPECT_EQ(isDot(gx, py + d), groupBelow) << name << " group line " << -d;
    }
    EXPECT_EQ(isDot(gx, py), groupBelow) << name;
    EXPECT_FALSE(isDot(px + 10, py)) << name;
}

// A row under a group and what follows it, for a table of rows to check.
struct ConnectorRow
{
    const char *name;
    QModelIndex index;
    bool siblingBelow;
    bool groupBelow;
};

// No dot where a row under a group has its corner: a row the tree draws as its own.
inline void expectNoConnectorDots(const QImage &image, const QRect &row, int indent,
                                  const std::string &name)
{
    EXPECT_NE(image.pixelColor(row.left() + indent + 4 + 4 + 1, row.top() + row.height() / 2),
              QColor(0xAC, 0xA8, 0x99))
        << name;
}

} // namespace quillon
