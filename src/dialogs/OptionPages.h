#pragma once

#include "base/SettingsValues.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// The rules of the editor options dialog that need no widgets: what its boxes show and what they
// give back.
namespace quillon {

// The colour menu of the gutter and right-edge colour panels: "None" (tag -1) and the system
// colours 0..24, each stored as $80000000 + tag.
struct ColorMenuEntry
{
    int tag;
    const char *caption;
};
std::span<const ColorMenuEntry> colorMenuEntries() noexcept;
// The value a menu entry stands for: $80000000 + tag for 0..24, "no colour" for any other tag.
Color32 colorMenuValue(int tag) noexcept;

// The number in a numeric box (decimal, or hexadecimal after "$" or "0x", as the settings read
// numbers); fallback for an empty text, anything else, or a value outside 32 bits.
qint32 fieldInteger(QStringView text, qint32 fallback) noexcept;

// A font label's caption: the stored name (not the system's substitute) and the size in points.
QString fontCaption(const FontSetting &font);

// The 108 suggestions of the completion shortcut boxes, in their order.
QStringList completionShortCutSuggestions();

// A shortcut box left with text: the normalised text ("ctrl+space" gives "Ctrl+Space"), or an
// empty string when the text names no shortcut (an empty text included).
QString normalisedShortCutText(QStringView text);

// A check box of the Options page and the option it stands for; flag 0 is "Want tabs", which is
// no option flag but the editor's wantTabs switch.
struct OptionBox
{
    const char *caption;
    quint32 flag;
};
// The boxes of the left column, then those of the right column (top to bottom), then the hidden
// "Show special chars" box, which is filled and read like the others.
std::span<const OptionBox> optionBoxes() noexcept;
inline constexpr int OptionBoxesLeft = 12; // the first twelve stand in the left column
// Sets and clears the flag of every box (flag 0 skipped) in options: flags no box shows keep
// their state. checked holds one entry per optionBoxes() entry.
quint32 applyOptionBoxes(quint32 options, std::span<const bool> checked) noexcept;

// The captions of the caret boxes, in the order of CaretType.
QStringList caretCaptions();

} // namespace quillon
