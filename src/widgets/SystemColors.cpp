#include "widgets/SystemColors.h"

#include "base/SettingsValues.h"

#include <QGuiApplication>
#include <QPalette>

namespace quillon {

namespace {

struct SystemColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role; // NoRole: use rgb
    QRgb rgb;
};

// Index by Windows system colour number. Colours the palette has a role for follow the desktop
// theme; the others (captions, borders, menu bar, ...) take the usual Windows values.
constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr SystemColor kSystemColors[] = {
    {A, QPalette::NoRole, qRgb(200, 200, 200)}, // 0 scroll bar
    {A, QPalette::NoRole, qRgb(0, 0, 0)}, // 1 desktop background
    {A, QPalette::NoRole, qRgb(153, 180, 209)}, // 2 active caption
    {A, QPalette::NoRole, qRgb(191, 205, 219)}, // 3 inactive caption
    {A, QPalette::Window, 0}, // 4 menu
    {A, QPalette::Base, 0}, // 5 window
    {A, QPalette::NoRole, qRgb(100, 100, 100)}, // 6 window frame
    {A, QPalette::WindowText, 0}, // 7 menu text
    {A, QPalette::Text, 0}, // 8 window text
    {A, QPalette::NoRole, qRgb(0, 0, 0)}, // 9 caption text
    {A, QPalette::NoRole, qRgb(180, 180, 180)}, // 10 active border
    {A, QPalette::NoRole, qRgb(244, 247, 252)}, // 11 inactive border
    {A, QPalette::NoRole, qRgb(171, 171, 171)}, // 12 application workspace
    {A, QPalette::Highlight, 0}, // 13 highlight
    {A, QPalette::HighlightedText, 0}, // 14 highlighted text
    {A, QPalette::Button, 0}, // 15 button face
    {A, QPalette::Dark, 0}, // 16 button shadow
    {QPalette::Disabled, QPalette::Text, 0}, // 17 grey text
    {A, QPalette::ButtonText, 0}, // 18 button text
    {A, QPalette::NoRole, qRgb(67, 78, 84)}, // 19 inactive caption text
    {A, QPalette::Light, 0}, // 20 button highlight
    {A, QPalette::Shadow, 0}, // 21 3D dark shadow
    {A, QPalette::Midlight, 0}, // 22 3D light
    {A, QPalette::ToolTipText, 0}, // 23 info text
    {A, QPalette::ToolTipBase, 0}, // 24 info background
    {A, QPalette::NoRole, qRgb(0, 0, 0)}, // 25 (unused)
    {A, QPalette::NoRole, qRgb(0, 102, 204)}, // 26 hot light
    {A, QPalette::NoRole, qRgb(185, 209, 234)}, // 27 gradient active caption
    {A, QPalette::NoRole, qRgb(215, 228, 242)}, // 28 gradient inactive caption
    {A, QPalette::NoRole, qRgb(51, 153, 255)}, // 29 menu highlight
    {A, QPalette::NoRole, qRgb(240, 240, 240)}, // 30 menu bar
};

} // namespace

std::optional<QColor> colorFromValue(quint32 value)
{
    if (value == Color::None || value == Color::Default)
        return std::nullopt;
    if (value & 0x80000000u) {
        const quint32 index = value & 0xFF;
        // An index that names no system colour draws black, as the system does for it.
        if (index >= std::size(kSystemColors))
            return QColor(Qt::black);
        const SystemColor &system = kSystemColors[index];
        if (system.role == QPalette::NoRole)
            return QColor(system.rgb);
        return QGuiApplication::palette().color(system.group, system.role);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace quillon
