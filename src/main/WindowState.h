#pragma once

#include "base/SettingsValues.h"
#include "editor/CompletionSettings.h"
#include "editor/EditorOptions.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

namespace quillon {

// The window's layout as the settings keep it. Read from the window at close and applied to it
// at start-up; a value read from a fresh window holds what the window is built with. Each part
// stores and applies its own fields (the window in MainWindow::settings and applySettings, the
// panes in InfoPane's and ItemsPane's storeSettings and applySettings); the settings store walks
// them as the keys of [Layout] (layoutKeys in SettingsKeys.h).
struct WindowLayout
{
    // One group of the items pane, in the order of ItemsPaneModel::Group.
    struct Group
    {
        bool shown = true;
        int height = 0; // also kept while the group is hidden

        friend bool operator==(const Group &, const Group &) = default;
    };

    // The window's.
    QRect bounds; // the normal bounds, also while the window is maximised or minimised
    bool maximised = false;
    bool minimised = false; // only read: the group heights then are not the ones shown
    bool toolbarBookmarks = true; // the tool bar's bookmark buttons
    bool toolbar = true;
    bool statusBar = true;
    // The info pane's.
    bool infoPane = true;
    int infoPaneHeight = 0; // applied only with infoPane
    // The items pane's.
    bool itemsPane = true; // the View entry's check: the pane also goes while no document is open
    bool itemsPaneShown = true; // only read: whether the pane is on screen, so its width is real
    int itemsPaneWidth = 0; // applied only with itemsPane
    bool registersStrip = true;
    std::array<Group, 3> groups;

    friend bool operator==(const WindowLayout &, const WindowLayout &) = default;
};

// The view switches kept with the settings.
struct ViewSwitches
{
    bool autoSelect = true; // the Commands pane follows the caret line's command
    bool wordWrap = false;
    bool sortLabels = false; // the items pane's
    bool sortVariables = false; // the info pane's
    bool onlyDeclaredVariables = false; // the info pane's

    friend bool operator==(const ViewSwitches &, const ViewSwitches &) = default;
};

// Everything of the window that its settings file keeps.
struct WindowSettings
{
    WindowLayout layout;
    ViewSwitches view;
    EditorOptions editor; // the script editor's; the Command Info pane takes its font
    CompletionSettings completion;

    friend bool operator==(const WindowSettings &, const WindowSettings &) = default;
};

// The highlighting dialog's two switches: the Commands pane and the command editor's tree, and
// the Variables pane, colour their names by the highlighting while theirs is on.
struct HighlightingSwitches
{
    bool commandList = false;
    bool variablesList = true;

    friend bool operator==(const HighlightingSwitches &, const HighlightingSwitches &) = default;
};

// The script editor's two colours that the highlighting settings keep.
struct EditorColors
{
    Color32 background = Color::Window;
    Color32 activeLine = Color::None;

    friend bool operator==(const EditorColors &, const EditorColors &) = default;
};

} // namespace quillon
