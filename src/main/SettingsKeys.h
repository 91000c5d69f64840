#pragma once

#include "base/SettingsValues.h"
#include "main/WindowState.h"

namespace quillon::settingsKeys {

// The sections and keys of Editor.ini's groups of values, each group one walk. The settings store
// walks them with a section reader to read the file and with a section writer to write it; each
// reader and writer has one call per kind of value (integer, boolean, font, ...). A walk takes
// `io.in(section)` for each section it names and hands each key's value to that section's call
// of its kind.

// [Options] Color: the editor's background, written with the editor options and with the
// confirmed highlighting.
inline constexpr const char *editorBackgroundKey = "Color";

// The keys of the editor options, the view switches and the completion settings, in the order
// they are written; the same walk reads them (Value non-const) and writes them (Value const).
template<class Io, class Value>
void editorOptionKeys(const Io &io, Value &e)
{
    auto options = io.in("Options");
    options.optionSet("EditorOptions", e.options);
    auto bookmarks = io.in("Bookmarks");
    bookmarks.boolean("Keys", e.bookmarkOptions.enableKeys);
    bookmarks.boolean("Visible", e.bookmarkOptions.glyphsVisible);
    options.color(editorBackgroundKey, e.color);
    options.font("Font", e.font);
    options.integer("ExtraLineSpacing", e.extraLineSpacing);

    auto gutter = io.in("Gutter");
    gutter.boolean("Visible", e.gutter.visible);
    gutter.boolean("Autosize", e.gutter.autoSize);
    gutter.boolean("ShowLineNumbers", e.gutter.showLineNumbers);
    gutter.boolean("ZeroStart", e.gutter.zeroStart);
    gutter.boolean("LeadingZeros", e.gutter.leadingZeros);
    gutter.boolean("UseFontStyle", e.gutter.useFontStyle);
    gutter.font("Font", e.gutter.font);
    gutter.color("Color", e.gutter.color);

    options.integer("RightEdge", e.rightEdge);
    options.color("RightEdgeColor", e.rightEdgeColor);
    options.boolean("WantTabs", e.wantTabs);
    options.caret("InsertCaret", e.insertCaret, CaretType::VerticalLine);
    options.caret("OverwriteCaret", e.overwriteCaret, CaretType::Block);
    options.integer("TabWidth", e.tabWidth);
    options.keyStrokes("Keystrokes", e.keyStrokes);
}

template<class Io, class Value>
void viewSwitchKeys(const Io &io, Value &view)
{
    auto r = io.in("Options");
    r.boolean("AutoSelect", view.autoSelect);
    r.boolean("Wordwrap", view.wordWrap);
    r.boolean("SortLabels", view.sortLabels);
    r.boolean("SortVariables", view.sortVariables);
    r.boolean("OnlyDeclaredVariables", view.onlyDeclaredVariables);
}

template<class Io, class Value>
void completionKeys(const Io &io, Value &c)
{
    auto r = io.in("CompletionProposalOptions");
    r.boolean("AutoInvoke", c.autoInvoke);
    r.boolean("CompleteInLowercase", c.completeInLowercase);
    r.boolean("LimitToMatchedText", c.limitToMatchedText);
    r.integer("NumberOfLines", c.numberOfLines);
    r.integer("DefaultWidth", c.width);
    r.font("Font", c.font);
    r.colorText("Colour", c.color);
    r.shortCut("CmdShortCut", c.commandShortCut);
    r.shortCut("LblVarShortCut", c.labelShortCut);
}

inline constexpr const char *boundsKeys[4] = {"Left", "Top", "Width", "Height"};
inline constexpr const char *groupShowKeys[3]
    = {"gbCodeSnippetsShow", "gbLabelsShow", "gbCommandsShow"};
inline constexpr const char *groupHeightKeys[3] = {"gbCodeSnippetsH", "gbLabelsH", "gbCommandsH"};

// The keys of [Layout], in the order they are written; the same walk reads them (Value
// non-const) and writes them (Value const). A size is neither read nor written while its pane is
// hidden: the one in the file comes back with the pane. A size the window cannot measure at the
// close (the groups of a minimised window, the items pane while no document is open) is not
// written either; one read from the file always counts.
template<class Io, class Value>
void layoutKeys(const Io &io, Value &layout)
{
    auto r = io.in("Layout");
    // The window's bars (MainWindow).
    r.boolean("ToolbarBookmarks", layout.toolbarBookmarks);
    r.shownSwitch("Toolbar", layout.toolbar);
    r.shownSwitch("StatusBar", layout.statusBar);
    // The info pane (InfoPane).
    r.shownSwitch("pcInfoShow", layout.infoPane);
    r.size("pcInfoH", layout.infoPaneHeight, layout.infoPane);
    // The items pane, its strip and its groups (ItemsPane).
    r.shownSwitch("pnlKeyItemsShow", layout.itemsPane);
    r.size("pnlKeyItemsW", layout.itemsPaneWidth, layout.itemsPane, layout.itemsPaneShown);
    r.shownSwitch("pnlRegFlagsShow", layout.registersStrip);
    for (int g = 0; g < 3; ++g)
        r.shownSwitch(groupShowKeys[g], layout.groups[g].shown);
    // A hidden group's height counts too: it comes back with the group.
    for (int g = 0; g < 3; ++g)
        r.size(groupHeightKeys[g], layout.groups[g].height, true, !layout.minimised);
    // The window's place (MainWindow).
    r.placement(boundsKeys, "WindowState", layout.bounds, layout.maximised);
}

} // namespace quillon::settingsKeys
