#include "main/MainWindow.h"

#include "base/Error.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "main/AboutBox.h"
#include "main/CommandInserter.h"
#include "main/CommandStatus.h"
#include "main/DocumentNames.h"
#include "main/DocumentTabs.h"
#include "main/EditingCommands.h"
#include "main/InfoPane.h"
#include "main/ItemsPane.h"
#include "main/LayoutFit.h"
#include "main/MainActions.h"
#include "main/ReopenMenu.h"
#include "main/ScanPaneHooks.h"
#include "main/ScanResultPanes.h"
#include "main/SearchCommands.h"
#include "main/SettingsTarget.h"
#include "main/WindowHooks.h"
#include "tools/SnippetsPane.h"
#include "widgets/ActionTable.h"
#include "widgets/Guard.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillon {

namespace {

using namespace mainActions;

// Actions that carry no editing code: they feed their shortcut to the focused editor.
constexpr ActionName replayedActions[] = {
    editUndo,      editRedo,   editCut,      editCopy,       editPaste,
    editSelectAll, editDelete, formatIndent, formatUnindent,
};

} // namespace

MainWindow::MainWindow(const MainWindowSetup &setup, QWidget *parent)
    : QMainWindow(parent)
    , m_prompts(setup.prompts)
    , m_paths(setup.paths)
    , m_ownSettings(setup.settings ? nullptr : std::make_unique<WindowSettingsStore>())
    , m_ownScan(setup.scanThreads ? nullptr : std::make_unique<ScanThreads>())
    , m_ownRecent(setup.recentFiles ? nullptr : std::make_unique<RecentFiles>())
    , m_settings(setup.settings ? setup.settings : m_ownSettings.get())
    , m_scan(setup.scanThreads ? setup.scanThreads : m_ownScan.get())
    , m_recent(setup.recentFiles ? setup.recentFiles : m_ownRecent.get())
    , m_attributes(std::make_unique<HighlighterAttributes>())
    , m_commandReference(std::make_unique<CommandReference>())
{
    Q_ASSERT(m_prompts);
    setObjectName(QStringLiteral("fmMain"));

    createActions();
    m_bars = buildMainBars(*this, *m_actions);
    createPanes();
    m_reopen = new ReopenMenu({.menu = *m_bars.reopen,
                               .openButton = m_bars.openButton,
                               .recent = *m_recent,
                               .documents = *m_docs,
                               .prompts = *m_prompts,
                               .window = *this});
    m_scanPanes = new ScanPaneHooks({.documents = *m_docs,
                                     .userCommands = m_commandReference->userCommands(),
                                     .labels = *m_itemsPane->labelsView(),
                                     .variables = *m_infoPane->variablesView(),
                                     .prompts = *m_prompts,
                                     .window = *this});
    connectViews();
    connectDocuments();
    m_contextMenus = buildContextMenus(*this, *m_actions);
    editor()->installEventFilter(this);
    m_docs->tabBar()->installEventFilter(this);
    m_editing = std::make_unique<EditingCommands>(EditingCommands::Setup {
        .editor = *editor(), .actions = *m_actions, .prompts = *m_prompts, .window = *this});
    m_inserter = std::make_unique<CommandInserter>(
        CommandInserter::Setup {.editor = *editor(),
                                .reference = *m_commandReference,
                                .commandsView = *commandsView(),
                                .labels = *m_itemsPane->labelsView(),
                                .variables = *m_infoPane->variablesView(),
                                .attributes = *m_attributes,
                                .prompts = *m_prompts,
                                .window = *this});
    m_settingsTarget = new SettingsTarget({.window = *this,
                                           .actions = *m_actions,
                                           .editor = *editor(),
                                           .attributes = *m_attributes,
                                           .inserter = *m_inserter,
                                           .commandsView = *commandsView(),
                                           .variablesView = *m_infoPane->variablesView()});
    // The Command Info pane shows the descriptions in the script editor's font.
    connect(m_settingsTarget, &SettingsTarget::editorFontChanged, m_infoPane,
            &InfoPane::setDescriptionFont);
    m_tools
        = std::make_unique<ToolWindows>(programToolWindows({.reference = *m_commandReference,
                                                            .attributes = *m_attributes,
                                                            .prompts = *m_prompts,
                                                            .settings = *m_settings,
                                                            .documents = *m_docs,
                                                            .itemsPane = *m_itemsPane,
                                                            .settingsTarget = *m_settingsTarget}));

    // One lexer per editor, both painting with the one set of attributes; every lexer colours
    // the user's commands like the shipped ones, and takes their new colours at each change.
    // The info pane's lexer comes with its first text, once start-up finishes.
    giveScriptLexer(*editor());
    connect(m_commandReference.get(), &CommandReference::changed, this,
            [this](CommandReference::Changes what) {
                if (!(what & CommandReference::Change::UserCommands))
                    return;
                for (ScriptEditor *e : {editor(), m_infoPane->commandInfo()}) {
                    if (auto *lexer = e ? qobject_cast<ScriptLexer *>(e->lexer()) : nullptr)
                        lexer->restyle();
                }
            });

    guarded([this] {
        EditorColors colors = m_settingsTarget->editorColors();
        m_settings->loadHighlighting(*m_attributes, colors);
        m_settingsTarget->applyEditorColors(colors);
    });
    // The stored group heights survive the first height change when settings were stored.
    m_itemsPane->setKeepStoredHeights(m_settings->hasStoredSettings());
    guarded([this] { m_settings->loadRecentFiles(); });
    m_reopen->rebuild();
    guarded([this] {
        WindowSettings loaded = settings();
        m_settings->loadSettings(loaded);
        applySettings(loaded);
    });

    openStartupDocuments(setup.documents);
    setWindowTitle(documentWindowTitle(m_docs->currentCaption()));
    // The window opens for typing: the script, not the first pane in the tab order, takes the
    // keys once the window is active.
    if (ScriptEditor *e = editor())
        e->setFocus();
    if (!setup.deferStartUp) {
        finishStartUp();
        return;
    }
    // The paint of the first expose is done when a zero timer posted during it runs. A window
    // that is never painted (on another desktop, say) still finishes a moment later.
    m_waitingForFirstPaint = true;
    installEventFilter(this);
    QTimer::singleShot(1000, this, [this] { finishStartUp(); });
}

void MainWindow::giveScriptLexer(ScriptEditor &e)
{
    auto *lexer = new ScriptLexer(m_attributes.get(), &e);
    lexer->setUserCommands(&m_commandReference->userCommands());
    e.setLexer(lexer);
}

void MainWindow::finishStartUp()
{
    // A window whose close was accepted is going: nothing more is made for it.
    if (m_startUpFinished || m_closed)
        return;
    m_startUpFinished = true;
    m_waitingForFirstPaint = false;
    giveScriptLexer(*m_infoPane->commandInfo());
    // Each binds the Tools command that shows it once it exists (a command asked for earlier
    // finishes the start-up).
    m_tools->make(*this, *m_actions);
    // Snippets dragged from the Snippets pane drop into the script.
    m_docs->editor()->setTakesSnippets(true);
    emit startUpDone();

    guarded([this] { m_scan->start(*m_scanPanes); });
}

MainWindow::~MainWindow()
{
    // The scanners read the user commands and post to the panes: they end before either goes.
    guarded([this] { m_scan->stop(); });
    // The command editor works on the database and the attributes, which go before the widgets.
    m_tools->destroy();
    // Both lexers hold the attribute set; let them go before it does.
    if (auto *e = editor())
        e->setLexer(nullptr);
    m_infoPane->commandInfo()->setLexer(nullptr);
    // The items pane's Commands pane paints from the command reference and the attributes,
    // which go before the widgets do.
    delete m_itemsPane;
    m_itemsPane = nullptr;
    // So does the info pane's Variables page with its colouring of the uses.
    delete m_infoPane;
    m_infoPane = nullptr;
}

CommandsView *MainWindow::commandsView() const
{
    return m_itemsPane->commandsView();
}

SnippetsPane *MainWindow::snippetsPane() const
{
    return m_itemsPane->snippetsPane();
}

ScriptEditor *MainWindow::editor() const
{
    return m_docs ? m_docs->editor() : nullptr;
}

QAction *MainWindow::action(const QString &name) const
{
    return m_actions->find(name);
}

const QList<QAction *> &MainWindow::actions() const
{
    return m_actions->all();
}

bool MainWindow::guarded(const std::function<void()> &handler)
{
    return runGuarded(*m_prompts, this, handler);
}

void MainWindow::createActions()
{
    m_actions = std::make_unique<ActionTable>(*this, *m_prompts, mainActions::table(),
                                              ActionTable::Images::ByName,
                                              ActionTable::Placement::InLayouts);
    // The parts made at the end of start-up bind their actions then; one of those asked for
    // earlier makes them at once.
    m_actions->setLateParts([this] { finishStartUp(); });
    const ActionTable &actions = *m_actions;
    for (ActionName name : replayedActions) {
        QAction *a = &actions[name];
        actions.bind(name, [this, a] { replayActionShortCut(this, a->shortcut()); });
    }
    actions.bind(formatToggleComment, [this] {
        if (ScriptEditor *e = editor())
            toggleLineComment(*e);
    });
    actions.bind(fileExit, [this] { close(); });
    actions.bind(helpAbout, [this] { showAbout(); });
}

QMenu *MainWindow::createPopupMenu()
{
    return nullptr;
}

void MainWindow::createPanes()
{
    auto *outer = new QSplitter(Qt::Horizontal, this);
    outer->setObjectName(QStringLiteral("Splitter3"));
    outer->setChildrenCollapsible(false);
    outer->setOpaqueResize(true);
    outer->setHandleWidth(builtWindow::handle);

    // Documents above the info pane.
    auto *pnlMain = new QWidget(outer);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *mainLayout = new QVBoxLayout(pnlMain);
    mainLayout->setContentsMargins(1, builtWindow::documentsMargin, 0, 0);
    m_mainSplitter = new QSplitter(Qt::Vertical, pnlMain);
    m_mainSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_mainSplitter->setChildrenCollapsible(false);
    m_mainSplitter->setHandleWidth(builtWindow::handle);
    mainLayout->addWidget(m_mainSplitter);

    m_docs = new DocumentTabs(*m_prompts, m_mainSplitter);
    m_docs->setObjectName(QStringLiteral("TabControl1"));

    m_infoPane = new InfoPane({.prompts = *m_prompts,
                               .actions = *m_actions,
                               .attributes = *m_attributes,
                               .userCommands = &m_commandReference->userCommands()},
                              m_mainSplitter);

    m_mainSplitter->addWidget(m_docs);
    m_mainSplitter->addWidget(m_infoPane);
    m_mainSplitter->setStretchFactor(0, 1);
    m_mainSplitter->setStretchFactor(1, 0);
    m_infoPane->setBuiltRoom(builtWindow::panesHeight - builtWindow::documentsMargin
                             - builtWindow::handle);

    // The items pane: registers and flags strip over the three item groups.
    m_itemsPane = new ItemsPane({.prompts = *m_prompts,
                                 .actions = *m_actions,
                                 .reference = *m_commandReference,
                                 .attributes = *m_attributes},
                                outer);

    outer->addWidget(pnlMain);
    outer->addWidget(m_itemsPane);
    outer->setStretchFactor(0, 1);
    outer->setStretchFactor(1, 0);
    m_itemsPane->setBuiltRoom(builtWindow::size.width() - builtWindow::handle);
    setCentralWidget(outer);

    resize(builtWindow::size);
    setMinimumHeight(237);
    m_itemsPane->setBuiltHeight(builtWindow::panesHeight);
}

void MainWindow::applyBookmarkGroup()
{
    m_bars.showBookmarkGroup(act(viewShowBookmarks).isChecked());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint && m_waitingForFirstPaint) {
        m_waitingForFirstPaint = false;
        removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { finishStartUp(); });
    } else if (event->type() == QEvent::ContextMenu && m_docs
               && (watched == editor() || watched == editor()->viewport()
                   || watched == m_docs->tabBar())) {
        QMenu *menu = watched == m_docs->tabBar() ? m_contextMenus.tab : m_contextMenus.editor;
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::connectViews()
{
    auto checked = [this](ActionName name) { return act(name).isChecked(); };
    m_actions->bind(viewShowBookmarks, [this] { applyBookmarkGroup(); });
    m_actions->bind(viewShowToolbar,
                    [this] { m_bars.toolBar->setHidden(!m_bars.toolBar->isHidden()); });
    m_actions->bind(viewShowStatusBar,
                    [this, checked] { statusBar()->setVisible(checked(viewShowStatusBar)); });
    // A switch only: the status bar's lookup reads it at the next caret line.
    m_actions->bind(viewAutoSelect, [] {});
    m_actions->bind(viewWordWrap, [this, checked] {
        if (ScriptEditor *e = editor())
            e->setWrapMode(checked(viewWordWrap) ? QsciScintilla::WrapWord
                                                 : QsciScintilla::WrapNone);
    });

    // The items pane's contents go into the script: the registers and flags, and the snippets.
    connect(m_itemsPane, &ItemsPane::insertRequested, this, [this](const QString &text) {
        guarded([this, text] {
            if (ScriptEditor *e = editor())
                insertTextAtCaret(*e, text);
        });
    });
    connect(snippetsPane(), &SnippetsPane::insertRequested, this, [this](const QString &code) {
        guarded([&] {
            // Without a document the editor is hidden: nothing goes into it.
            if (ScriptEditor *e = editor(); e && m_docs->hasDocuments())
                insertTextAtCaret(*e, code);
        });
    });
    // A height change of the items pane while the window is maximised keeps its bounds.
    connect(m_itemsPane, &ItemsPane::heightSpread, this, [this](bool spread) {
        if (spread && isMaximized())
            guarded([this] { m_settings->saveMaximisedBounds(normalGeometry()); });
    });

    // The Commands pane, its Command Info and the status bar's lookup.
    connect(commandsView(), &CommandsView::focusedCommandChanged, m_infoPane,
            &InfoPane::showDescription);
    m_commandStatus = new CommandStatus({.statusBar = *statusBar(),
                                         .documents = *m_docs,
                                         .reference = *m_commandReference,
                                         .commandsView = *commandsView(),
                                         .autoSelect = act(viewAutoSelect),
                                         .infoPane = *m_infoPane,
                                         .prompts = *m_prompts,
                                         .window = *this});
    // A key typed before start-up finished finds the commands for completion in place.
    connect(editor(), &ScriptEditor::keyDownEvent, this,
            [this] { guarded([this] { finishStartUp(); }); });
    editor()->viewport()->installEventFilter(this);
    connect(m_infoPane, &InfoPane::onlyDeclaredChanged, this, [this](bool onlyDeclared) {
        m_scanPanes->setOnlyDeclared(onlyDeclared);
        guarded([this, onlyDeclared] { m_scan->setOnlyDeclared(onlyDeclared); });
    });
}

SearchResultsView *MainWindow::searchResults() const
{
    return m_infoPane->searchResults();
}

void MainWindow::showSearchResults()
{
    m_infoPane->showPage(InfoPane::Page::SearchResults);
}

SearchCommandsSetup MainWindow::searchCommandsSetup()
{
    return {.documents = *m_docs,
            .results = *m_infoPane->searchResults(),
            .actions = *m_actions,
            .prompts = *m_prompts,
            .window = *this};
}

void MainWindow::connectDocuments()
{
    // The new document is for typing: the keyboard goes to it, wherever it was.
    m_actions->bind(fileNew, [this] {
        m_docs->newFile();
        editor()->setFocus();
    });
    m_actions->bind(fileOpen, [this] { m_docs->openFile(); });
    m_actions->bind(fileSave, [this] { m_docs->save(); });
    m_actions->bind(fileSaveAs, [this] { m_docs->saveAs(); });
    m_actions->bind(fileSaveAll, [this] { m_docs->saveAll(); });
    m_actions->bind(fileClose, [this] { m_docs->closeCurrent(); });
    m_actions->bind(fileCloseAll, [this] { m_docs->closeAll(); });

    connect(m_docs, &DocumentTabs::titleChanged, this,
            [this](const QString &caption) { setWindowTitle(documentWindowTitle(caption)); });
    connect(m_docs, &DocumentTabs::saveEnabledChanged, &act(fileSave), &QAction::setEnabled);
    connect(m_docs, &DocumentTabs::documentStateChanged, this, &MainWindow::setDocumentState);
    // Files dropped on the Command Info pane open as if dropped on the editor.
    connect(m_infoPane, &InfoPane::filesDropped, this, [this](const QStringList &paths) {
        guarded([this, paths] { m_docs->openDroppedFiles(paths); });
    });
    connect(m_docs, &DocumentTabs::scanRequested, this,
            [this] { guarded([this] { m_scan->signal(); }); });
}

void MainWindow::setDocumentState(bool hasDocuments)
{
    for (ActionName name : documentActions())
        act(name).setEnabled(hasDocuments);
    m_itemsPane->setDocumentOpen(hasDocuments);
    if (hasDocuments)
        act(fileSave).setEnabled(m_docs->saveEnabled());
}

void MainWindow::openStartupDocuments(const QStringList &paths)
{
    // The first readable file takes the first tab (the untitled document made at start-up), the
    // others get tabs of their own; a file that cannot be read is reported and skipped.
    bool firstTabFree = true;
    for (const QString &path : paths) {
        bool opened = false;
        guarded([&] {
            opened = firstTabFree ? m_docs->openFileInCurrentTab(path)
                                  : m_docs->openFileInNewTab(path);
        });
        // Each file loaded goes to the top of the recent files through fileOpened.
        if (opened)
            firstTabFree = false;
    }
}

void MainWindow::openHandOffFile(const QString &path)
{
    // A loaded file reaches the recent files through fileOpened.
    guarded([this, path] { m_docs->openFileInNewTab(path); });
}

void MainWindow::activateFromHandOff()
{
    // Back from minimised, keeping a maximised window maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::showAbout()
{
    AboutBox box(this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // A request that comes while the questions of a close are open (a second Exit from outside)
    // is answered by that close.
    if (m_closing) {
        event->ignore();
        return;
    }
    const QScopedValueRollback closing(m_closing, true);
    emit closeStarted();
    const auto cancel = [this, event] {
        event->ignore();
        emit closeCancelled();
    };
    // An open tool editor closes first, so its edits are written; Cancel there, or staying when
    // they cannot be written, keeps the program running.
    if (!m_tools->closeForProgramEnd()) {
        cancel();
        return;
    }
    bool canClose = false;
    guarded([&] { canClose = m_docs->closeQuery(); });
    if (!canClose) {
        cancel();
        return;
    }
    m_closed = true;

    // The recent files and the layout; a failure is told and the program still ends, but only
    // after the user has answered the box: closeAccepted ends the program.
    QString failure;
    try {
        m_settings->saveAtClose(settings());
    } catch (const Error &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty())
        m_prompts->showError(this, failure);
    guarded([this] { m_scan->stop(); });
    emit closeAccepted();
    event->accept();
}

WindowSettings MainWindow::settings() const
{
    WindowSettings s;
    WindowLayout &layout = s.layout;
    layout.bounds = normalGeometry();
    layout.maximised = isMaximized();
    layout.minimised = isMinimized();
    layout.toolbarBookmarks = act(viewShowBookmarks).isChecked();
    layout.toolbar = !m_bars.toolBar->isHidden();
    layout.statusBar = !statusBar()->isHidden();

    s.view.autoSelect = act(viewAutoSelect).isChecked();
    s.view.wordWrap = act(viewWordWrap).isChecked();
    if (const ScriptEditor *e = editor())
        s.editor = e->options();
    s.completion = m_inserter->completion();
    m_infoPane->storeSettings(s.layout, s.view);
    m_itemsPane->storeSettings(s.layout, s.view);
    return s;
}

void MainWindow::applySettings(const WindowSettings &s)
{
    // Only what differs is applied: a window placed by hand is no longer placed by the system.
    const auto setShown = [](QWidget *widget, bool shown) {
        if (widget->isHidden() == shown)
            widget->setHidden(!shown);
    };
    // Sizes read from a file are fitted; the ones the window is built with stay as they are.
    const WindowLayout built = settings().layout;
    const bool read = s.layout.bounds != built.bounds
        || s.layout.itemsPaneWidth != built.itemsPaneWidth
        || s.layout.infoPaneHeight != built.infoPaneHeight;
    const WindowLayout layout = read ? fittedLayout(s.layout) : s.layout;
    if (layout.bounds != normalGeometry())
        setGeometry(layout.bounds);
    if (layout.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);

    if (ScriptEditor *e = editor(); e && e->options() != s.editor)
        e->applyOptions(s.editor);
    m_infoPane->setDescriptionFont(s.editor.font);

    act(viewAutoSelect).setChecked(s.view.autoSelect);
    const auto wrap = s.view.wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone;
    if (ScriptEditor *e = editor(); e && e->wrapMode() != wrap)
        e->setWrapMode(wrap);
    act(viewWordWrap).setChecked(s.view.wordWrap);
    m_inserter->setCompletion(s.completion);

    act(viewShowBookmarks).setChecked(layout.toolbarBookmarks);
    applyBookmarkGroup();
    setShown(m_bars.toolBar, layout.toolbar);
    act(viewShowToolbar).setChecked(layout.toolbar);
    setShown(statusBar(), layout.statusBar);
    act(viewShowStatusBar).setChecked(layout.statusBar);
    m_infoPane->applySettings(layout, s.view);
    m_itemsPane->applySettings(layout, s.view);
}

WindowLayout MainWindow::fittedLayout(const WindowLayout &layout) const
{
    const QScreen *on = QGuiApplication::screenAt(layout.bounds.center());
    if (!on)
        on = screen() ? screen() : QGuiApplication::primaryScreen();
    LayoutRoom room;
    room.screen = on ? on->availableGeometry() : QRect(QPoint(0, 0), builtWindow::size);
    room.minimumWindow = minimumSize().expandedTo(minimumSizeHint());
    // Above and below the editor and the info pane: the bars the settings show, and the margin
    // over the documents.
    room.chromeHeight = menuBar()->sizeHint().height() + builtWindow::documentsMargin
        + (layout.toolbar ? m_bars.toolBar->sizeHint().height() : 0)
        + (layout.statusBar ? statusBar()->sizeHint().height() : 0);
    room.itemsPaneMinimum = m_itemsPane->minimumWidth();
    room.infoPaneMinimum = m_infoPane->minimumHeight();
    return fitLayout(layout, room);
}

ScanPanes &MainWindow::scanPanes() const
{
    return *m_scanPanes;
}

} // namespace quillon
