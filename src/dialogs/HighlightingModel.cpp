/*
 * Builds the dialog's list of entries once, at compile time, and translates between an entry's
 * position in that list and the boxes the dialog shows. An attribute entry reads and writes the
 * working attribute set that HighlightWork points to, while the two special entries read and write
 * its own two colours. A colour goes out to three hexadecimal boxes and comes back from them. Keys
 * typed into a box are run through typeHexKey, which returns the box's next text, caret and
 * selection.
 */
#include "dialogs/HighlightingModel.h"

#include "language/HighlighterAttributes.h"
#include "language/TokenKindTable.h"

#include <algorithm>
#include <string_view>

namespace quillon {

namespace {

// The attributes listed by their captions and the two colours of the editor itself, sorted by
// caption as the list shows them.
constexpr auto Entries = [] {
    // The count of captioned rows fixes the array's size; the two extra slots hold the caret line
    // and the background, so n ends at exactly the array's size.
    constexpr std::size_t listed
        = std::count_if(TokenKindTable.begin(), TokenKindTable.end(),
                        [](const TokenKindRow &row) { return row.caption != nullptr; });
    std::array<HighlightEntry, listed + 2> entries {};
    std::size_t n = 0;
    for (const TokenKindRow &row : TokenKindTable) {
        if (row.caption)
            entries[n++] = {row.caption, attributeIndexOfKind(row.kind)};
    }
    entries[n++] = {"Line Highlight", HighlightEntry::LineHighlight};
    entries[n++] = {"Whitespace", HighlightEntry::Whitespace};
    // Captions are compared as text through string_view, not as pointers. The specials are sorted
    // in with the attributes, so an entry's index is its position in this sorted order.
    std::sort(entries.begin(), entries.end(), [](const HighlightEntry &a, const HighlightEntry &b) {
        return std::string_view(a.caption) < std::string_view(b.caption);
    });
    return entries;
}();

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

QString hexByte(quint32 value)
{
    // Only the low byte is shown, always as two upper-case digits: a byte of 0x0A gives "0A".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

std::span<const HighlightEntry> highlightEntries() noexcept
{
    return Entries;
}

HighlightBoxes boxesForEntry(const HighlightWork &work, int entry)
{
    // A position outside the list gives the default boxes: no colours and no style.
    if (entry < 0 || entry >= int(std::size(Entries)))
        return {};
    const int attribute = Entries[std::size_t(entry)].attribute;
    // The special entries carry their colour in the background box, with no foreground and no
    // style.
    if (attribute == HighlightEntry::LineHighlight)
        return {Color::None, work.activeLine, 0};
    if (attribute == HighlightEntry::Whitespace)
        return {Color::None, work.background, 0};
    // For an attribute entry, work.attributes must point to a working set.
    const HighlighterAttribute &a = work.attributes->attribute(attribute);
    return {a.foreground, a.background, a.style};
}

void applyBoxesToEntry(HighlightWork &work, int entry, Color32 foreground, Color32 background,
                       bool bold, bool italic, bool underline)
{
    if (entry < 0 || entry >= int(std::size(Entries)))
        return;
    const int attribute = Entries[std::size_t(entry)].attribute;
    // The specials take only the background box; the foreground and the three style switches are
    // ignored for them.
    if (attribute == HighlightEntry::LineHighlight) {
        work.activeLine = background;
    } else if (attribute == HighlightEntry::Whitespace) {
        work.background = background;
    } else {
        const quint8 style = (bold ? FontStyle::Bold : 0) | (italic ? FontStyle::Italic : 0)
            | (underline ? FontStyle::Underline : 0);
        work.attributes->setValues(attribute, foreground, background, style);
    }
}

HexTriple hexFromColor(std::optional<Color32> rgb)
{
    // The red byte is the lowest: 0x00336699 gives "99", "66", "33".
    const quint32 v = rgb.value_or(0xFFFFFF);
    return {hexByte(v), hexByte(v >> 8), hexByte(v >> 16)};
}

std::optional<Color32> colorFromHex(const HexTriple &hex, Color32 current)
{
    // The boxes are joined from blue to red, so {"99", "66", "33"} gives "336699", which is
    // 0x336699. An empty box pads to "00", and a box of more than two characters makes the text
    // longer than six.
    const QString joined = padHex(hex[2]) + padHex(hex[1]) + padHex(hex[0]);
    if (joined.size() != 6 || !std::all_of(joined.begin(), joined.end(), isHexDigit))
        return std::nullopt;
    // A "no colour" box shows FF FF FF, so leaving those boxes as shown must not turn it into
    // white.
    if (joined.compare(QLatin1String("FFFFFF"), Qt::CaseInsensitive) == 0 && current == Color::None)
        return std::nullopt;
    return joined.toUInt(nullptr, 16);
}

QString padHex(QStringView text)
{
    QString padded = text.toString().toUpper();
    while (padded.size() < 2)
        padded.prepend(QLatin1Char('0'));
    return padded;
}

std::optional<HexEditState> typeHexKey(const HexEditState &state, QChar key)
{
    const bool backspace = key == QLatin1Char('\b');
    if (!backspace && !isHexDigit(key))
        return std::nullopt;
    HexEditState s = state;
    // Overtyping works by selecting the character after the caret. In "AB" with the caret at 0,
    // the key 5 gives "5B" with the caret at 1, and Backspace gives "B".
    if (s.selectionStart < 0 && s.cursor < s.text.size()) {
        s.selectionStart = s.cursor;
        s.selectionLength = 1;
    }
    if (s.selectionStart >= 0 && s.selectionLength > 0) {
        s.text.remove(s.selectionStart, s.selectionLength);
        s.cursor = s.selectionStart;
    } else if (backspace && s.cursor > 0) {
        s.text.remove(s.cursor - 1, 1);
        --s.cursor;
    }
    s.selectionStart = -1;
    s.selectionLength = 0;
    // A digit is inserted only while fewer than two characters remain. In a full box with the
    // caret at the end, the state comes back unchanged rather than as nullopt.
    if (!backspace && s.text.size() < 2) {
        s.text.insert(s.cursor, key.toUpper());
        ++s.cursor;
    }
    return s;
}

} // namespace quillon
