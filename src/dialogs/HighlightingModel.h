#pragma once

#include "base/SettingsValues.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

namespace quillon {

class HighlighterAttributes;

// The entries of the highlighting dialog's list, in the order shown (by caption): the attributes
// that TokenKindTable gives a caption, plus the caret line's colour and the editor's background.
struct HighlightEntry
{
    enum Special : int { LineHighlight = -1, Whitespace = -2 };
    const char *caption;
    int attribute; // HighlighterAttributes::Index, or a Special
};
std::span<const HighlightEntry> highlightEntries() noexcept;

// What the dialog edits: a working set of attributes and the preview's two colours.
struct HighlightWork
{
    HighlighterAttributes *attributes = nullptr;
    Color32 background = Color::Window; // the preview's (and, on OK, the editor's) background
    Color32 activeLine = Color::None; // the caret line's background; None shows none
};

// What the boxes show for an entry.
struct HighlightBoxes
{
    Color32 foreground = Color::None;
    Color32 background = Color::None;
    quint8 style = 0;

    friend bool operator==(const HighlightBoxes &, const HighlightBoxes &) = default;
};
HighlightBoxes boxesForEntry(const HighlightWork &work, int entry);
// Applies the boxes to an entry: an attribute takes both colours and the style's bold, italic
// and underline; the caret line and the background take only the background colour.
void applyBoxesToEntry(HighlightWork &work, int entry, Color32 foreground, Color32 background,
                       bool bold, bool italic, bool underline);

// The three hexadecimal boxes of a colour: red, green, blue as two upper-case digits each.
using HexTriple = std::array<QString, 3>;
// rgb is the colour as drawn ($00BBGGRR, system colours already resolved); no colour shows as
// FF FF FF.
HexTriple hexFromColor(std::optional<Color32> rgb);
// The colour the three boxes give for a colour box that shows current: $00BBGGRR, or nullopt
// to keep the box as it is (white typed over "no colour", or a box that is not hexadecimal).
std::optional<Color32> colorFromHex(const HexTriple &hex, Color32 current);
// A box's text as it is left: padded to two digits with leading zeros.
QString padHex(QStringView text);

// One key typed into a hexadecimal box, which overtypes: a key with no selection first selects
// the character after the caret (Backspace too). Only hexadecimal digits and Backspace pass;
// letters become upper case; at most two characters.
struct HexEditState
{
    QString text;
    int cursor = 0;
    int selectionStart = -1; // -1: no selection
    int selectionLength = 0;

    friend bool operator==(const HexEditState &, const HexEditState &) = default;
};
// nullopt: the key is refused and nothing changes. key is the typed character, or '\b' for
// Backspace.
std::optional<HexEditState> typeHexKey(const HexEditState &state, QChar key);

} // namespace quillon
