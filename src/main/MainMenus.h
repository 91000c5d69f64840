#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace quillon {

class ActionTable;

// The window's bars, laid out from its action table: the menu bar (with the Reopen submenu left
// empty for ReopenMenu to fill), the tool bar with its bookmark buttons in a group of their own,
// and the status bar. What is laid out here is only where each action stands; the actions'
// handlers are bound by the parts that own them.
struct MainBars
{
    QMenu *reopen = nullptr;
    QToolBar *toolBar = nullptr;
    QToolButton *openButton = nullptr; // drops down the Reopen menu while it has entries
    // The tool bar's bookmark buttons and the separator before them, shown and hidden together
    // by "Toolbar Bookmarks" while the bookmark actions stay visible elsewhere.
    QAction *bookmarkSeparator = nullptr;
    QAction *bookmarkGroup = nullptr;

    void showBookmarkGroup(bool shown) const;
};

MainBars buildMainBars(QMainWindow &window, const ActionTable &actions);

// The script editor's and the tab bar's context menus, owned by owner.
struct WindowContextMenus
{
    QMenu *editor = nullptr;
    QMenu *tab = nullptr;
};

WindowContextMenus buildContextMenus(QWidget &owner, const ActionTable &actions);

} // namespace quillon
