#pragma once

#include "base/SettingsPaths.h"
#include "commands/CommandRecord.h"
#include "main/MainMenus.h"
#include "main/ToolWindows.h"
#include "main/WindowHooks.h"
#include "main/WindowState.h"
#include "widgets/ActionTable.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace quillon {

class SnippetsPane;
class CommandReference;
class CommandsView;
class CommandInserter;
class CommandStatus;
class DocumentTabs;
class EditingCommands;
class HighlighterAttributes;
class InfoPane;
class ItemsPane;
class ReopenMenu;
class ScanPaneHooks;
class Prompts;
class ScriptEditor;
class SearchResultsView;
class SettingsTarget;
struct SearchCommandsSetup;

// What the main window is built with. The hooks are not owned; a null hook does nothing. The
// parts of the program made beside the window (search, settings dialogs) bind their own actions
// on its table (actionTable()). The tool windows are the window's own: its start-up makes them
// from the one list programToolWindows (ToolWindows.h), and its close asks them in that list's
// order.
struct MainWindowSetup
{
    Prompts *prompts = nullptr; // required
    SettingsPaths paths = SettingsPaths::inFolder(QString());
    WindowSettingsStore *settings = nullptr;
    ScanThreads *scanThreads = nullptr;
    RecentFiles *recentFiles = nullptr;
    // The documents of the command line, absolute (documentsFromArguments): the first opens in
    // the first tab, the rest in new tabs; none gives "Untitled1".
    QStringList documents;
    // Whether the constructor leaves the parts its first paint does not need (the command
    // reference and the panes it fills, the snippets, the info pane's colouring, the
    // scanners) to finishStartUp(), which then runs by itself once the window has painted.
    bool deferStartUp = false;
};

// The program's main window: menus, tool bar, the documents with the info pane below them, the
// items pane on the right, the status bar; the view switches; and the window's part of start-up
// (in its constructor) and of closing.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const MainWindowSetup &setup, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's actions (main/MainActions.h), made from its table; each part binds its own.
    // An action triggered before finishStartUp() has made the part that handles it makes it.
    const ActionTable &actionTable() const { return *m_actions; }
    // An action by its object name ("FileSave1", "ViewShowLabels1", ...); null when unknown.
    QAction *action(const QString &name) const;
    const QList<QAction *> &actions() const;

    // The rest of start-up: the tool windows (the command editor, which opens the command
    // database and publishes it to the Commands pane, the completion names and the lexers; the
    // snippet editor and its pane; the handle finder and the find-command-by-shortcut dialog),
    // the status bar's lookup for the shown document, and last the scanners. Runs once:
    // at the end of the constructor, or with deferStartUp after the window's first paint, or
    // earlier when something needs its parts (a key in the editor, a menu, a tool).
    void finishStartUp();
    bool startUpFinished() const { return m_startUpFinished; }
    // While the close asks its questions and writes the settings.
    bool closeInProgress() const { return m_closing; }

    DocumentTabs *documents() const { return m_docs; }
    ScriptEditor *editor() const;
    EditingCommands &editing() const { return *m_editing; }
    HighlighterAttributes &attributes() const { return *m_attributes; }
    const SettingsPaths &settingsPaths() const { return m_paths; }
    Prompts &prompts() const { return *m_prompts; }

    // The items pane at the right, and its Commands and Snippets panes.
    ItemsPane &itemsPane() const { return *m_itemsPane; }
    CommandsView *commandsView() const;
    // The commands: the database, the user command names, the Commands pane's tree and the
    // completion names. The window's lexers and its Commands pane follow its changes.
    CommandReference &commandReference() const { return *m_commandReference; }
    // A tool window (CommandEditor, SnippetEditor, HandleFinder, ShortcutDialog), made at the end
    // of start-up and hidden until asked for; null before.
    template<class Window>
    Window *toolWindow() const
    {
        return m_tools->find<Window>();
    }
    SnippetsPane *snippetsPane() const;

    // The info pane below the documents.
    InfoPane &infoPane() const { return *m_infoPane; }
    // The Search Results pane, and showing it: its page in front, the info pane shown.
    SearchResultsView *searchResults() const;
    void showSearchResults();
    // What the search commands made beside the window work on.
    SearchCommandsSetup searchCommandsSetup();
    // The layout, view switches and options the settings keep, as the window has them now; and
    // the same applied to the window, as the settings are loaded at start-up.
    WindowSettings settings() const;
    void applySettings(const WindowSettings &settings);
    // The layout with its bounds fitted to the screen it opens on and its pane sizes to what
    // leaves the editor usable.
    WindowLayout fittedLayout(const WindowLayout &layout) const;
    // What the Options and Highlighting commands read from the window and set in it.
    SettingsTarget &settingsTarget() const { return *m_settingsTarget; }

    // What the scanners see of the window: the shown document and the Labels and Variables panes.
    ScanPanes &scanPanes() const;

    // The status bar's lookup of the caret line's first word (and the pane's selection).
    CommandStatus &commandStatus() const { return *m_commandStatus; }
    // Commands going into the script, the completion lists and their settings.
    CommandInserter &commandInserter() const { return *m_inserter; }

    // The File menu's Reopen entries, one per recent file, newest first.
    QMenu *reopenMenu() const { return m_bars.reopen; }

public Q_SLOTS:
    // A file handed over by a second start: a new tab, and the top of the recent files.
    void openHandOffFile(const QString &path);
    // A second start asks for the window: back from minimised (keeping maximised), to the front.
    void activateFromHandOff();
    void showAbout();

Q_SIGNALS:
    // A close begins: its first question (about a tool window or an unsaved document) comes
    // next, or it goes on without one. It ends in closeAccepted() or closeCancelled().
    void closeStarted();
    // The user cancelled the close (or a document could not be saved): the program goes on.
    void closeCancelled();
    // The close was accepted and every message of it answered: hand-offs must stop; the program
    // ends once this returns.
    void closeAccepted();
    // finishStartUp() has made its parts.
    void startUpDone();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // No tool bar menu: only "Toolbar" hides the tool bar.
    QMenu *createPopupMenu() override;

private:
    // A lexer painting with the window's attributes, colouring the user's commands too.
    void giveScriptLexer(ScriptEditor &e);
    QAction &act(ActionName name) const { return (*m_actions)[name]; }
    // Runs a handler inside the program's error guard.
    bool guarded(const std::function<void()> &handler);
    void createActions();
    void createPanes();
    void connectDocuments();
    void connectViews();
    void openStartupDocuments(const QStringList &paths);
    void setDocumentState(bool hasDocuments);
    // Shows or hides the tool bar's bookmark buttons by the state of "Toolbar Bookmarks".
    void applyBookmarkGroup();

    Prompts *m_prompts;
    SettingsPaths m_paths;
    std::unique_ptr<WindowSettingsStore> m_ownSettings;
    std::unique_ptr<ScanThreads> m_ownScan;
    std::unique_ptr<RecentFiles> m_ownRecent;
    WindowSettingsStore *m_settings;
    ScanThreads *m_scan;
    RecentFiles *m_recent;
    std::unique_ptr<HighlighterAttributes> m_attributes;
    // Outlives the editors that classify words by its user commands.
    std::unique_ptr<CommandReference> m_commandReference;
    // Goes before the widgets, so nothing of the editor reaches it while they are destroyed.
    std::unique_ptr<EditingCommands> m_editing;

    std::unique_ptr<ActionTable> m_actions;
    MainBars m_bars;
    WindowContextMenus m_contextMenus;
    ReopenMenu *m_reopen = nullptr;
    ScanPaneHooks *m_scanPanes = nullptr;
    CommandStatus *m_commandStatus = nullptr;
    SettingsTarget *m_settingsTarget = nullptr;

    DocumentTabs *m_docs = nullptr;
    QSplitter *m_mainSplitter = nullptr; // documents above the info pane
    InfoPane *m_infoPane = nullptr;
    ItemsPane *m_itemsPane = nullptr;
    std::unique_ptr<ToolWindows> m_tools;
    // Goes before the editor it watches.
    std::unique_ptr<CommandInserter> m_inserter;

    bool m_closed = false;
    bool m_closing = false;
    bool m_startUpFinished = false;
    bool m_waitingForFirstPaint = false;
};

} // namespace quillon
