/*
 * Places the main window's actions in its menus, tool bar, status bar and context menus. Each
 * place is filled by passing a list of action names to the action table's addTo, with sep where a
 * separator goes, so one action can stand in several places at once. buildMainBars returns the
 * pointers its caller needs later: the empty Reopen submenu, the Open button and the bookmark
 * group. The widgets made here are owned by the window, the tool bar or the given owner through
 * their Qt parents.
 */
#include "main/MainMenus.h"

#include "main/MainActions.h"
#include "widgets/ActionTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace quillon {

using namespace mainActions;

namespace {

// Used in the name lists at each point where a separator goes.
constexpr ActionName sep = separatorEntry;

// The menu bar's menus; the Reopen submenu is returned, empty.
QMenu *buildMenuBar(QMenuBar *bar, const ActionTable &actions)
{
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    actions.addTo(*file, {fileNew, fileOpen});
    // Added between two addTo calls so that Reopen sits right after Open and before the first
    // separator.
    QMenu *reopen = file->addMenu(QStringLiteral("&Reopen"));
    reopen->setObjectName(QStringLiteral("mnuReopen"));
    actions.addTo(
        *file,
        {sep, fileSave, fileSaveAs, fileSaveAll, sep, fileClose, fileCloseAll, sep, fileExit});

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    actions.addTo(
        *edit, {editUndo, editRedo, sep, editCut, editCopy, editPaste, editSelectAll, editDelete});

    QMenu *format = bar->addMenu(QStringLiteral("For&mat"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    actions.addTo(*format,
                  {formatIndent, formatUnindent, sep, formatLowerCase, formatUpperCase, sep,
                   formatToggleComment});

    QMenu *search = bar->addMenu(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("mnuSearch"));
    actions.addTo(*search,
                  {searchFind, searchFindInFiles, searchReplace, searchFindNext, searchGoto});

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    // Added before the other View entries, so Show/Hide heads the menu with a separator after it.
    QMenu *showHide = view->addMenu(QStringLiteral("&Show/Hide"));
    showHide->setObjectName(QStringLiteral("mnuShowHide"));
    actions.addTo(*showHide,
                  {viewShowBookmarks, sep, viewShowToolbar, viewShowStatusBar, viewShowInfo,
                   viewShowKeyItems, sep, viewShowRegisters, viewShowSnippets, viewShowLabels,
                   viewShowCommands});
    actions.addTo(*view, {sep, viewAutoSelect, viewWordWrap, sep, viewHighlighting});

    QMenu *tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    actions.addTo(*tools,
                  {toolsCodeSnippets, toolsCommandEditor, sep, toolsFindCmdByShortcut,
                   toolsHandleFinder, sep, toolsRecordMacro, toolsPlayMacro, sep, toolsOptions});

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    actions.addTo(*help, {helpAbout});
    return reopen;
}

} // namespace

// Returns the bars by value; the pointers inside refer to widgets owned by the window or the tool
// bar.
MainBars buildMainBars(QMainWindow &window, const ActionTable &actions)
{
    MainBars bars;
    bars.reopen = buildMenuBar(window.menuBar(), actions);

    // Parented to the window and fixed at the top, neither movable nor floatable.
    auto *toolBar = new QToolBar(QStringLiteral("Tool Bar"), &window);
    toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Only "Toolbar" hides the tool bar, so the entry's inverting handler stays in step.
    toolBar->toggleViewAction()->setEnabled(false);
    window.addToolBar(Qt::TopToolBarArea, toolBar);
    bars.toolBar = toolBar;
    // The Open button can be looked up only after this call, because the tool bar makes a widget
    // for each action as it is added; qobject_cast gives null if that widget isn't a QToolButton.
    actions.addTo(*toolBar,
                  {fileNew, fileOpen, fileSave, fileSaveAll, fileClose, sep, editUndo, editRedo,
                   sep, searchFind, searchReplace, sep, toolsCodeSnippets, toolsCommandEditor,
                   toolsRecordMacro, toolsPlayMacro});
    // The Open button drops down the recent files.
    bars.openButton = qobject_cast<QToolButton *>(toolBar->widgetForAction(&actions[fileOpen]));
    // The bookmark buttons sit in one widget of their own, so hiding them from the tool bar
    // leaves the bookmark actions visible elsewhere (the editor's popup menu).
    bars.bookmarkSeparator = toolBar->addSeparator();
    // Parented to the tool bar; with no margins or spacing, the ten buttons sit flush like the
    // other tool bar buttons.
    auto *buttons = new QWidget(toolBar);
    buttons->setObjectName(QStringLiteral("BookmarkButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int n = 0; n < 10; ++n) {
        auto *button = new QToolButton(buttons);
        // setDefaultAction makes the button show the action's icon and its checked and enabled
        // state, and trigger the action when clicked, so a bookmark's check follows its mark.
        button->setDefaultAction(&actions[bookmarks[n]]);
        button->setAutoRaise(true);
        button->setIconSize(toolBar->iconSize());
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        row->addWidget(button);
    }
    // addWidget returns the tool bar action that controls whether the button row is visible;
    // showBookmarkGroup switches it together with the separator.
    bars.bookmarkGroup = toolBar->addWidget(buttons);

    auto *status = window.statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(true);
    return bars;
}

void MainBars::showBookmarkGroup(bool shown) const
{
    // Both are tool bar actions, so this hides the separator and the whole button row while the
    // ten bookmark actions themselves are left as they are.
    bookmarkSeparator->setVisible(shown);
    bookmarkGroup->setVisible(shown);
}

WindowContextMenus buildContextMenus(QWidget &owner, const ActionTable &actions)
{
    WindowContextMenus menus;
    // The script editor's menu instead of the editor control's own: the window's actions, so the
    // editing entries feed their shortcut to the editor like the Edit menu does.
    menus.editor = new QMenu(&owner);
    menus.editor->setObjectName(QStringLiteral("EditorPopupMenu"));
    actions.addTo(*menus.editor,
                  {editUndo, editRedo, sep, editCut, editCopy, editPaste, editDelete, sep,
                   editSelectAll, sep, formatToggleComment});
    QMenu *bookmarkMenu = menus.editor->addMenu(QStringLiteral("Toggle Boo&kmarks"));
    bookmarkMenu->setObjectName(QStringLiteral("mnuToggleBookmarks"));
    // These are the same ten actions the tool bar buttons use, so a mark's check shows in both
    // places.
    for (ActionName name : bookmarks)
        actions.addTo(*bookmarkMenu, {name});
    menus.editor->addSeparator();
    // Close under the caption this menu gives it.
    QAction &close = actions[fileClose];
    // A separate action with its own caption. It copies Close's enabled state now and then follows
    // it through enabledChanged, because the connection alone would leave it out of step until
    // Close next changes.
    QAction *closePage = menus.editor->addAction(close.icon(), QStringLiteral("Close Page"));
    closePage->setObjectName(QStringLiteral("ClosePage1"));
    closePage->setEnabled(close.isEnabled());
    QObject::connect(&close, &QAction::enabledChanged, closePage, &QAction::setEnabled);
    // Choosing Close Page triggers Close itself, so whatever is bound to Close runs for both.
    QObject::connect(closePage, &QAction::triggered, &close, &QAction::trigger);

    menus.tab = new QMenu(&owner);
    menus.tab->setObjectName(QStringLiteral("TabPopupMenu"));
    // Unlike the editor menu, the tab menu shows the Close action itself, under its table caption.
    actions.addTo(*menus.tab, {fileClose});
    return menus;
}

} // namespace quillon
