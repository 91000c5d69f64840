/*
 * Holds the two fixed tables behind the options dialog, the colour menu and the option check
 * boxes, and the small conversions between what those boxes show and the values stored in
 * settings. Options are read back by walking the check boxes in table order next to a parallel
 * list of checked states. Shortcut text is normalised by parsing it and writing it out again.
 */
#include "dialogs/OptionPages.h"

#include <algorithm>

namespace quillon {

namespace {

// The tag, not the position in the table, gives the stored value through colorMenuValue.
constexpr ColorMenuEntry kColorMenu[] = {
    {-1, "None"},
    {0, "Scrollbar"},
    {1, "Background"},
    {2, "Active Caption"},
    {3, "Inactive Caption"},
    {4, "Menu"},
    {5, "Window"},
    {6, "Window Frame"},
    {7, "Menu Text"},
    {8, "Window Text"},
    {9, "Caption Text"},
    {10, "Active Border"},
    {11, "Inactive Border"},
    {12, "Application Workspace"},
    {13, "Highlight"},
    {14, "Highlight Text"},
    {15, "Button Face"},
    {16, "Button Shadow"},
    {17, "Gray Text"},
    {18, "Button Text"},
    {19, "Inactive Caption Text"},
    {20, "Highlight"},
    {21, "3D Dark Shadow"},
    {22, "3D Light"},
    {23, "Info Tip Text"},
    {24, "Info Tip Background"},
};

// The position in this table is the layout order, and the checked span of applyOptionBoxes is read
// in the same order.
constexpr OptionBox kOptionBoxes[] = {
    {"Auto indent", EditorOption::AutoIndent},
    {"Auto size scroll width", EditorOption::AutoSizeMaxScrollWidth},
    {"Drag and drop editing", EditorOption::DragDropEditing},
    {"Alt sets column mode", EditorOption::AltSetsColumnMode},
    {"Maintain caret column", EditorOption::KeepCaretX},
    {"Want tabs", 0},
    {"Smart tabs", EditorOption::SmartTabs},
    {"Smart tab delete", EditorOption::SmartTabDelete},
    {"Enhance Home Key", EditorOption::EnhanceHomeKey},
    {"Enhance End Key", EditorOption::EnhanceEndKey},
    {"Hide scrollbars as necessary", EditorOption::HideShowScrollbars},
    {"Disable scroll arrows", EditorOption::DisableScrollArrows},
    {"Half page scroll", EditorOption::HalfPageScroll},
    {"Scroll by one less", EditorOption::ScrollByOneLess},
    {"Scroll past end of file", EditorOption::ScrollPastEof},
    {"Scroll past end of line", EditorOption::ScrollPastEol},
    {"Show scroll hint", EditorOption::ShowScrollHint},
    {"Tabs to spaces", EditorOption::TabsToSpaces},
    {"Trim trailing spaces", EditorOption::TrimTrailingSpaces},
    {"Group undo", EditorOption::GroupUndo},
    {"Right mouse moves cursor", EditorOption::RightMouseMovesCursor},
    {"Show special chars", EditorOption::ShowSpecialChars},
};

} // namespace

std::span<const ColorMenuEntry> colorMenuEntries() noexcept
{
    return kColorMenu;
}

Color32 colorMenuValue(int tag) noexcept
{
    if (tag < 0 || tag > 24)
        return Color::None;
    // Tag 5 gives 0x80000005; -1 and every other tag outside 0..24 give no colour.
    return 0x80000000u + quint32(tag);
}

qint32 fieldInteger(QStringView text, qint32 fallback) noexcept
{
    return parseInteger(text).value_or(fallback);
}

QString fontCaption(const FontSetting &font)
{
    // For a font named "Courier New" at size 10 this gives "Courier New 10pt".
    return font.name + QLatin1Char(' ') + QString::number(font.size) + QStringLiteral("pt");
}

QStringList completionShortCutSuggestions()
{
    // 26 Ctrl letters, 26 Ctrl+Alt letters, 48 function keys and 8 edit keys: 108 entries.
    QStringList list;
    for (char c = 'A'; c <= 'Z'; ++c)
        list << QStringLiteral("Ctrl+") + QLatin1Char(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        list << QStringLiteral("Ctrl+Alt+") + QLatin1Char(c);
    // The empty prefix yields the bare keys F1 to F12.
    for (const char *prefix : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"}) {
        for (int f = 1; f <= 12; ++f)
            list << QLatin1String(prefix) + QLatin1Char('F') + QString::number(f);
    }
    list << QStringLiteral("Ins") << QStringLiteral("Shift+Ins") << QStringLiteral("Ctrl+Ins")
         << QStringLiteral("Del") << QStringLiteral("Shift+Del") << QStringLiteral("Ctrl+Del")
         << QStringLiteral("Alt+BkSp") << QStringLiteral("Shift+Alt+BkSp");
    return list;
}

QString normalisedShortCutText(QStringView text)
{
    const ShortCut value = textToShortCut(text);
    // A zero value means the text names no shortcut. Any other value is written out again in the
    // standard form.
    return value == 0 ? QString() : shortCutToText(value);
}

std::span<const OptionBox> optionBoxes() noexcept
{
    return kOptionBoxes;
}

quint32 applyOptionBoxes(quint32 options, std::span<const bool> checked) noexcept
{
    // A shorter checked span leaves the flags of the remaining boxes untouched.
    const std::size_t count = std::min(checked.size(), std::size(kOptionBoxes));
    for (std::size_t i = 0; i < count; ++i) {
        const quint32 flag = kOptionBoxes[i].flag;
        if (flag == 0)
            continue;
        // Each box sets or clears only its own flag; every other bit of options passes through.
        options = checked[i] ? options | flag : options & ~flag;
    }
    return options;
}

QStringList caretCaptions()
{
    return {QStringLiteral("Vertical Line"), QStringLiteral("Horizontal Line"),
            QStringLiteral("Half Block"), QStringLiteral("Block")};
}

} // namespace quillon
