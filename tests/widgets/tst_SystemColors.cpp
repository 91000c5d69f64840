/*
 * Tests colorFromValue, which turns an integer colour value into an optional QColor. Plain values
 * are read as blue-green-red bytes, a few reserved values give no colour, and system values
 * (0x80000000 or 0xFF000000 plus an index) give either the application palette's colour for that
 * index or a fixed colour. The palette test installs a test palette and puts the saved one back
 * afterwards.
 */
#include "widgets/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// A palette whose every colour is distinct, so a wrong role shows.
QPalette distinctPalette()
{
    QPalette palette;
    int n = 1;
    // The counter n also advances for the skipped NoRole, so every group and role gets its own red
    // value. Blue is fixed at 7, so two roles can never match by chance while 3 * NColorRoles
    // stays below 255.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole)
                palette.setColor(group, QPalette::ColorRole(role), QColor(n, 255 - n, 7));
            ++n;
        }
    }
    return palette;
}

} // namespace

TEST(SystemColors, FixedColorsAreBgr)
{
    EXPECT_EQ(colorFromValue(quint32(0x0000FF)), QColor(255, 0, 0));
    EXPECT_EQ(colorFromValue(quint32(0x123456)), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(colorFromValue(quint32(0xC0C0C0)), QColor(192, 192, 192));
    // A plain value of 0 is black.
    EXPECT_EQ(colorFromValue(qint32(0)), QColor(0, 0, 0));
    EXPECT_EQ(colorFromValue(quint32(0x02FFFFFF)), QColor(255, 255, 255)); // high byte ignored
}

TEST(SystemColors, NoColorAndDefaultColorHaveNone)
{
    // The same bits given signed and unsigned must agree.
    EXPECT_EQ(colorFromValue(quint32(0x1FFFFFFF)), std::nullopt);
    EXPECT_EQ(colorFromValue(qint32(536870911)), std::nullopt);
    EXPECT_EQ(colorFromValue(quint32(0x20000000)), std::nullopt);
}

TEST(SystemColors, SystemColorsFollowThePalette)
{
    const QPalette saved = QGuiApplication::palette();
    const QPalette palette = distinctPalette();
    QGuiApplication::setPalette(palette);
    // Index 17 is the only one read from the Disabled group. Indices not listed here are checked
    // against fixed colours further down.
    const std::tuple<int, QPalette::ColorGroup, QPalette::ColorRole> roles[] = {
        {4, QPalette::Active, QPalette::Window},
        {5, QPalette::Active, QPalette::Base},
        {7, QPalette::Active, QPalette::WindowText},
        {8, QPalette::Active, QPalette::Text},
        {13, QPalette::Active, QPalette::Highlight},
        {14, QPalette::Active, QPalette::HighlightedText},
        {15, QPalette::Active, QPalette::Button},
        {16, QPalette::Active, QPalette::Dark},
        {17, QPalette::Disabled, QPalette::Text},
        {18, QPalette::Active, QPalette::ButtonText},
        {20, QPalette::Active, QPalette::Light},
        {21, QPalette::Active, QPalette::Shadow},
        {22, QPalette::Active, QPalette::Midlight},
        {23, QPalette::Active, QPalette::ToolTipText},
        {24, QPalette::Active, QPalette::ToolTipBase},
    };
    for (const auto &[index, group, role] : roles) {
        const QColor expected = palette.color(group, role);
        // The window colour written as an integer is negative; both system forms draw the same.
        EXPECT_EQ(colorFromValue(qint32(-16777216 + index)), expected) << index;
        EXPECT_EQ(colorFromValue(quint32(0x80000000u + index)), expected) << index;
    }
    // EXPECT failures do not end the test, so the saved palette is always put back.
    QGuiApplication::setPalette(saved);
}

TEST(SystemColors, OtherSystemColorsHaveFixedValues)
{
    // Every index from 0 to 255 must give a valid colour, and both system forms must agree.
    for (quint32 index = 0; index <= 0xFF; ++index) {
        const std::optional<QColor> color = colorFromValue(0xFF000000u + index);
        ASSERT_TRUE(color.has_value());
        EXPECT_TRUE(color->isValid());
        EXPECT_EQ(colorFromValue(0x80000000u + index), color);
    }
    EXPECT_EQ(colorFromValue(quint32(0xFF000000u + 30)), QColor(240, 240, 240)); // menu bar
    EXPECT_EQ(colorFromValue(quint32(0xFF000000u + 200)), QColor(0, 0, 0));
}
