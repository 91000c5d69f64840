#include "support/WindowFixture.h"

#include "app/Program.h"
#include "base/IniFile.h"
#include "commands/CommandEditor.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/ShortcutDialog.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/ItemsPane.h"
#include "main/RecentFileList.h"
#include "main/ScanResultPanes.h"
#include "main/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "tools/HandleFinder.h"

#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSessionManager>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

using namespace quillon;

namespace {

QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QStringList tabCaptions(const MainWindow &window)
{
    QStringList captions;
    for (int i = 0; i < window.documents()->tabBar()->count(); ++i)
        captions << window.documents()->tabBar()->tabText(i);
    return captions;
}

bool hasMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow *>(w))
            return true;
    }
    return false;
}

} // namespace

TEST(Startup, WithoutFilesShowsUntitled1AndRunsTheStepsInOrder)
{
    WindowFixture f;
    MainWindow &w = f.make();
    EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1"}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled1 - Quillon by Marvane"));
    EXPECT_FALSE(w.action(QStringLiteral("FileSave1"))->isEnabled());
    EXPECT_EQ(
        f.hooks.log,
        QStringList({"loadHighlighting", "loadRecentFiles", "loadSettings", "start threads"}));
    EXPECT_TRUE(f.prompts.asked.isEmpty());
    // Without a stored layout the first height change is already spread over the groups.
    EXPECT_FALSE(w.itemsPane().model().skipFirstResize);
    EXPECT_EQ(w.settingsPaths().editorIni(), QDir(f.dir.path()).filePath("Editor.ini"));
}

// A window that defers its later parts: the settings and the documents come first; the command
// reference, the command editor and last the scanners follow the first paint, the first key in
// the editor, or, for a window never painted, a moment later.
TEST(Startup, DeferredPartsFollowTheFirstPaintOrTheFirstKey)
{
    enum Trigger { Key, Paint, Nothing };
    for (Trigger trigger : {Key, Paint, Nothing}) {
        WindowFixture f;
        f.deferStartUp = true;
        const QString path = writeScript(f.dir, QStringLiteral("a.vsc"), "log eax\r\n");
        MainWindow &w = f.make({path});
        EXPECT_EQ(f.hooks.log,
                  QStringList({"loadHighlighting", "loadRecentFiles", "loadSettings",
                               "signal threads", "recent " + path}))
            << trigger;
        EXPECT_FALSE(w.startUpFinished()) << trigger;
        EXPECT_FALSE(w.toolWindow<CommandEditor>()) << trigger;
        EXPECT_TRUE(w.commandReference().completionNames().isEmpty()) << trigger;
        QElapsedTimer clock;
        clock.start();
        if (trigger == Key) {
            QTest::keyClick(w.editor(), Qt::Key_End);
            EXPECT_TRUE(w.startUpFinished());
        } else if (trigger == Paint) {
            w.show();
            EXPECT_TRUE(waitUntil([&] { return w.startUpFinished(); }));
            EXPECT_LT(clock.elapsed(), 900) << "not the fall-back of a window never painted";
        } else {
            EXPECT_TRUE(waitUntil([&] { return w.startUpFinished(); }));
            EXPECT_GE(clock.elapsed(), 900);
        }
        EXPECT_TRUE(w.toolWindow<CommandEditor>()) << trigger;
        EXPECT_FALSE(w.commandReference().completionNames().isEmpty()) << trigger;
        EXPECT_EQ(f.hooks.log.last(), QStringLiteral("start threads")) << trigger;
        EXPECT_EQ(f.hooks.log.count(QStringLiteral("start threads")), 1) << trigger;
        settle(50);
        EXPECT_EQ(f.hooks.log.count(QStringLiteral("start threads")), 1) << trigger;
    }
}

TEST(Startup, StoredLayoutSurvivesTheFirstHeightChange)
{
    WindowFixture f;
    f.hooks.storedSettings = true;
    MainWindow &w = f.make();
    ItemsPaneModel &model = w.itemsPane().model();
    EXPECT_TRUE(model.skipFirstResize);

    // As the settings would: stored group heights and a stored window height.
    model.groups[ItemsPaneModel::Snippets].height = 100;
    model.groups[ItemsPaneModel::Commands].height = 200;
    w.resize(w.width(), 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(model.skipFirstResize);
    EXPECT_EQ(part<QSplitter>(w, "ItemsSplitter").sizes().value(0), 100);
    EXPECT_EQ(part<QSplitter>(w, "ItemsSplitter").sizes().value(2), 200);

    // The next change is the user's, and it is spread.
    w.resize(w.width(), 730);
    ASSERT_TRUE(
        waitUntilEqual([&] { return part<QSplitter>(w, "ItemsSplitter").sizes().value(0); }, 110));
    EXPECT_EQ(part<QSplitter>(w, "ItemsSplitter").sizes().value(2), 210);
}

// The first readable file takes the first tab and goes to the top of the recent files; the
// others open in tabs of their own; one that cannot be read is reported and skipped.
TEST(Startup, CommandLineDocumentsOpenInTabs)
{
    struct Case
    {
        const char *what;
        QStringList files; // "" stands for a file that does not exist
        QStringList tabs;
        int errors;
    };
    const Case cases[] = {
        {"one file", {"first.vsc"}, {"first.vsc"}, 0},
        {"two files", {"first.vsc", "second.txt"}, {"first.vsc", "second.txt"}, 0},
        {"unreadable file", {""}, {"Untitled1"}, 1},
        {"unreadable then readable", {"", "second.txt"}, {"second.txt"}, 1},
    };
    for (const Case &c : cases) {
        WindowFixture f;
        QStringList paths;
        for (const QString &name : c.files) {
            paths << (name.isEmpty() ? f.dir.filePath(QStringLiteral("missing.vsc"))
                                     : writeScript(f.dir, name, "log eax\r\n"));
        }
        MainWindow &w = f.make(paths);
        EXPECT_EQ(tabCaptions(w), c.tabs) << c.what;
        EXPECT_EQ(w.windowTitle(), c.tabs.last() + QStringLiteral(" - Quillon by Marvane"))
            << c.what;
        int errors = 0;
        for (const QString &asked : f.prompts.asked)
            errors += asked.startsWith(QStringLiteral("error: ")) ? 1 : 0;
        EXPECT_EQ(errors, c.errors) << c.what;
        for (const QString &path : paths) {
            EXPECT_EQ(f.hooks.log.contains(QStringLiteral("recent ") + path), QFile::exists(path))
                << c.what;
        }
        // The threads start last, after every document is in place.
        EXPECT_EQ(f.hooks.log.last(), QStringLiteral("start threads")) << c.what;
    }
}

TEST(Startup, HandOffOpensANewTabAndActivateRestoresTheWindow)
{
    WindowFixture f;
    MainWindow &w = f.make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString path = writeScript(f.dir, QStringLiteral("handed.vsc"), "ret\r\n");
    w.openHandOffFile(path);
    EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1", "handed.vsc"}));
    EXPECT_EQ(w.documents()->currentIndex(), 1);
    EXPECT_EQ(f.hooks.log.count(QStringLiteral("recent ") + path), 1);

    // An unreadable hand-off is reported and changes nothing.
    w.openHandOffFile(f.dir.filePath(QStringLiteral("gone.vsc")));
    EXPECT_EQ(w.documents()->count(), 2);
    ASSERT_EQ(f.prompts.asked.size(), 1);
    EXPECT_TRUE(f.prompts.asked.first().startsWith(QStringLiteral("error: ")));

    w.setWindowState(Qt::WindowMinimized);
    w.activateFromHandOff();
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    w.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    w.activateFromHandOff();
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

// A failing settings write is told, the scanners stop, and the window closes (which ends the
// program).
TEST(Shutdown, CloseWithAFailingSettingsSaverStillEnds)
{
    for (const char *failing : {"saveAtClose"}) {
        WindowFixture f;
        MainWindow &w = f.make();
        w.show();
        QSignalSpy accepted(&w, &MainWindow::closeAccepted);
        f.hooks.failSave = QLatin1String(failing);
        f.hooks.log.clear();
        EXPECT_TRUE(w.close()) << failing;
        EXPECT_EQ(accepted.size(), 1) << failing;
        EXPECT_FALSE(w.isVisible()) << failing;
        EXPECT_EQ(f.hooks.log, QStringList({"saveAtClose", "stop threads"})) << failing;
        EXPECT_EQ(f.prompts.asked, QStringList({"error: Unable to write to Editor.ini"}))
            << failing;
    }
}

TEST(Shutdown, CancelledCloseKeepsTheWindowAndWritesNothing)
{
    WindowFixture f;
    MainWindow &w = f.make();
    w.show();
    QSignalSpy accepted(&w, &MainWindow::closeAccepted);
    w.editor()->replaceLine(0, QStringLiteral("log eax"));
    f.hooks.log.clear();
    f.prompts.replies.push_back(Prompts::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(accepted.size(), 0);
    EXPECT_EQ(f.prompts.asked, QStringList({"Save changes to Untitled1?"}));
    EXPECT_TRUE(f.hooks.log.isEmpty());

    f.prompts.replies.push_back(Prompts::Answer::No);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(accepted.size(), 1);
}

class Program : public ::testing::Test
{
protected:
    ProgramSetup setup(const QStringList &arguments = {})
    {
        ProgramSetup s;
        s.arguments = arguments;
        s.currentFolder = dir.path();
        s.prompts = &prompts;
        s.instanceNames = SingleInstanceNames::inFolder(dir.filePath(QStringLiteral("run")));
        s.handOffTimeout = 300;
        s.settingsPaths = SettingsPaths::inFolder(dir.path());
        return s;
    }

    // A later start of the program, on a thread of its own as another process would be: it runs
    // once the thread is started, and leaves its exit code in code.
    std::unique_ptr<QThread> secondStartThread(const QStringList &arguments, int handOffTimeout,
                                               int &code)
    {
        ProgramSetup second = setup(arguments);
        second.prompts = &secondPrompts;
        second.handOffTimeout = handOffTimeout;
        second.runLoop = [](MainWindow &) {
            ADD_FAILURE() << "a second start showed a window";
            return 3;
        };
        return std::unique_ptr<QThread>(
            QThread::create([second, &code] { code = runProgram(second); }));
    }

    // A later start while this one runs, while this thread serves the running instance. Returns
    // its exit code.
    int secondStart(const QStringList &arguments, int handOffTimeout = 5000)
    {
        int code = -1;
        const std::unique_ptr<QThread> thread = secondStartThread(arguments, handOffTimeout, code);
        thread->start();
        EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }, handOffTimeout + 10000));
        thread->wait();
        return code;
    }

    // A later start of the program in a process of its own (program_probe.cpp), which can become
    // the running instance and show its window; it prints what it showed and was asked.
    void startInProcess(QProcess &process, const QStringList &arguments, int handOffTimeout)
    {
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(QUILLON_PROGRAM_PROBE),
                      QStringList {dir.filePath(QStringLiteral("run")), dir.path(),
                                   QString::number(handOffTimeout)}
                          + arguments);
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedPrompts secondPrompts;
};

TEST_F(Program, FirstStartShowsTheWindowWithTheFileAndEndsWhenItCloses)
{
    const QString path = writeScript(dir, QStringLiteral("start.vsc"), "ret\r\n");
    ProgramSetup s = setup({QStringLiteral("start.vsc")});
    bool ran = false;
    s.runLoop = [&](MainWindow &w) {
        ran = true;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("start.vsc - Quillon by Marvane"));
        EXPECT_EQ(w.documents()->currentFileName(), path);
        // The menus stay in the window whatever the desktop offers.
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
        EXPECT_FALSE(w.menuBar()->isNativeMenuBar());
        // While it runs, a second start finds it, hands over and ends without a window.
        EXPECT_EQ(secondStart({}), 0);
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_FALSE(hasMainWindow());
}

TEST_F(Program, TheToolsMenuOpensTheToolWindowsMadeAtStartUp)
{
    ProgramSetup s = setup();
    s.runLoop = [&](MainWindow &w) {
        // Made once the window has painted.
        EXPECT_FALSE(w.findChild<HandleFinder *>());
        EXPECT_TRUE(waitUntil([&] { return w.startUpFinished(); }));
        auto *finder = w.findChild<HandleFinder *>();
        auto *shortcuts = w.findChild<ShortcutDialog *>();
        EXPECT_TRUE(finder && shortcuts) << "made at start-up";
        if (!finder || !shortcuts)
            return 1;
        EXPECT_FALSE(finder->isVisible());
        w.action(QStringLiteral("ToolsHandleFinder1"))->trigger();
        EXPECT_TRUE(finder->isVisible());
        EXPECT_TRUE(finder->isWindow());

        // The shortcut dialog is modal: the command returns once it is closed.
        bool wasModal = false;
        QTimer::singleShot(0, shortcuts, [&] {
            wasModal = shortcuts->isVisible() && QApplication::activeModalWidget() == shortcuts;
            shortcuts->close();
        });
        w.action(QStringLiteral("ToolsFindCmdByShortcut1"))->trigger();
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(shortcuts->isVisible());
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// The program's window as the program makes it: until the later parts are made only their
// commands lack a handler; once start-up is done every action of the window has one.
TEST_F(Program, EveryActionHasAHandlerOnceStartUpIsDone)
{
    ProgramSetup s = setup();
    s.runLoop = [&](MainWindow &w) {
        EXPECT_FALSE(w.startUpFinished());
        EXPECT_EQ(w.actionTable().unhandled(),
                  QStringList({"SearchFind1", "SearchFindInFiles1", "SearchReplace1",
                               "SearchFindNext1", "ToolsCodeSnippets1", "ToolsCommandEditor1",
                               "ToolsFindCmdByShortcut1", "ToolsHandleFinder1"}));
        EXPECT_TRUE(waitUntil([&] { return w.startUpFinished(); }));
        EXPECT_EQ(w.actionTable().unhandled(), QStringList());
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// The first paint comes before the parts it does not show: the command reference and its panes,
// the tools and the scanners, which still find the file of the command line.
TEST_F(Program, WhatTheFirstPaintDoesNotShowFollowsIt)
{
    writeScript(dir, QStringLiteral("start.vsc"), "start:\r\nmov count, 1\r\njmp start\r\n");
    ProgramSetup s = setup({QStringLiteral("start.vsc")});
    s.runLoop = [&](MainWindow &w) {
        EXPECT_FALSE(w.startUpFinished());
        EXPECT_FALSE(w.toolWindow<CommandEditor>());
        EXPECT_EQ(w.commandsView()->model()->rowCount(), 0);
        EXPECT_TRUE(waitUntil([&] { return w.startUpFinished(); }));
        EXPECT_TRUE(w.toolWindow<CommandEditor>());
        EXPECT_GT(w.commandsView()->model()->rowCount(), 0);
        EXPECT_FALSE(part<ScriptEditor>(w, "seInfo").text().isEmpty())
            << "the first command's description";
        EXPECT_TRUE(w.findChild<HandleFinder *>());
        auto &labels = part<LabelsView>(w, "vstLabels");
        EXPECT_TRUE(waitUntilEqual([&] { return labels.labelsModel().labels().size(); }, 1));
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// The shown window takes its shortcuts at once, and a tool asked for before the later parts
// exist is made on the spot.
TEST_F(Program, TheShownWindowTakesKeysAndToolsBeforeStartUpFinishes)
{
    ProgramSetup s = setup();
    s.runLoop = [&](MainWindow &w) {
        // Before the event loop has run once.
        QApplication::setActiveWindow(&w);
        w.editor()->setFocus();
        QTest::keyClick(w.editor(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1", "Untitled2"}));
        EXPECT_FALSE(w.startUpFinished()) << "the shortcut needed none of the later parts";

        w.action(QStringLiteral("ToolsHandleFinder1"))->trigger();
        auto *finder = w.findChild<HandleFinder *>();
        EXPECT_TRUE(finder && finder->isVisible());
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(Program, AGuardThatCannotBeSetUpIsReportedBeforeAnyWindow)
{
    // A file where the guard's folder should be.
    writeScript(dir, QStringLiteral("run"), "not a folder");
    ProgramSetup s = setup();
    s.runLoop = [](MainWindow &) {
        ADD_FAILURE() << "a window was shown";
        return 0;
    };
    EXPECT_NE(runProgram(s), 0);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.first().startsWith(QStringLiteral("error: ")));
}

TEST(Startup, FilesDroppedOnTheCommandInfoPaneOpenInTabs)
{
    WindowFixture f;
    MainWindow &w = f.make();
    const QString a = writeScript(f.dir, QStringLiteral("a.vsc"), "ret\r\n");
    const QString b = writeScript(f.dir, QStringLiteral("b.vsc"), "ret\r\n");
    emit part<ScriptEditor>(w, "seInfo").filesDropped({a, b});
    EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1", "a.vsc", "b.vsc"}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("b.vsc - Quillon by Marvane"));
}

// The program's own settings: the close writes the recent files and the layout, and the next
// start comes back with them.
TEST_F(Program, TheNextStartComesBackWithTheSettingsOfTheClose)
{
    const QString path = writeScript(dir, QStringLiteral("start.vsc"), "ret\r\n");
    ProgramSetup s = setup({QStringLiteral("start.vsc")});
    s.runLoop = [](MainWindow &w) {
        w.action(QStringLiteral("ViewShowToolbar1"))->trigger();
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);

    ProgramSetup next = setup();
    next.runLoop = [&](MainWindow &w) {
        EXPECT_FALSE(w.action(QStringLiteral("ViewShowToolbar1"))->isChecked());
        EXPECT_EQ(w.reopenMenu()->actions().size(), 1);
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(next), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
    QFile ini(dir.filePath(QStringLiteral("Editor.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains(QByteArray("[MRU]\r\n0=" + path.toUtf8() + "\r\n")))
        << text.constData();
    EXPECT_TRUE(text.contains("Toolbar=0\r\n")) << text.constData();
}

// A [MRU] of 200,000 recent files written by hand (short paths, as many as a settings file within
// the size bound holds): the window comes within a fraction of a second in a release build, so
// a second start meanwhile is answered within its wait (a menu entry for each took 15 s to
// build, and the second start failed after its 10 s), and the close writes the whole list back
// as quickly (it took many minutes).
TEST_F(Program, ALongRecentFilesListStartsAndClosesInTime)
{
    constexpr int Entries = 200000;
    QStringList paths;
    QByteArray ini = "[MRU]\r\n";
    for (int i = 0; i < Entries; ++i) {
        paths << QStringLiteral("/s/%1").arg(i);
        ini += QByteArray::number(i) + '=' + paths.back().toUtf8() + "\r\n";
    }
    ASSERT_LE(ini.size(), MaxIniFileSize);
    writeScript(dir, QStringLiteral("Editor.ini"), ini);
    const QString late = writeScript(dir, QStringLiteral("late.vsc"), "ret\r\n");

    // The second start comes while the first one reads the list, and waits as long as the
    // program's own does.
    int secondCode = -1;
    const std::unique_ptr<QThread> secondThread = secondStartThread(
        {QStringLiteral("late.vsc")}, ProgramSetup().handOffTimeout, secondCode);
    class StartingStore : public IniSettingsStore
    {
    public:
        using IniSettingsStore::IniSettingsStore;
        std::function<void()> whileLoading;
        void loadRecentFiles() override
        {
            whileLoading();
            IniSettingsStore::loadRecentFiles();
        }
    };
    RecentFileList recent;
    StartingStore store(SettingsPaths::inFolder(dir.path()), recent);
    store.whileLoading = [&] { secondThread->start(); };

    ProgramSetup s = setup();
    s.settings = &store;
    s.recentFiles = &recent;
    QElapsedTimer clock;
    qint64 started = -1, closed = -1;
    s.runLoop = [&](MainWindow &w) {
        started = clock.elapsed();
        EXPECT_TRUE(waitUntil([&] { return secondThread->isFinished(); }, 15000));
        EXPECT_EQ(secondCode, 0);
        EXPECT_TRUE(waitUntil([&] { return tabCaptions(w).contains(QStringLiteral("late.vsc")); }));
        clock.restart();
        EXPECT_TRUE(w.close());
        closed = clock.elapsed();
        return 0;
    };
    clock.start();
    EXPECT_EQ(runProgram(s), 0);
    secondThread->wait();
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(secondPrompts.asked.isEmpty());
    // Far above the second or two each takes in a sanitized debug build on a loaded machine, far
    // below building a menu entry for each and writing each key after looking through those
    // before it.
    EXPECT_LT(started, 10000);
    EXPECT_LT(closed, 10000);

    // The list kept whole: the file opened on top, the eleventh entry gone.
    const IniKeyValues written
        = IniFile(dir.filePath(QStringLiteral("Editor.ini"))).readSectionValues(u"MRU");
    ASSERT_EQ(written.size(), Entries);
    using Entry = std::pair<QString, QString>;
    EXPECT_EQ(written[0], Entry(QStringLiteral("0"), late));
    EXPECT_EQ(written[1], Entry(QStringLiteral("1"), paths[0]));
    EXPECT_EQ(written[10], Entry(QStringLiteral("10"), paths[10]));
    EXPECT_EQ(written.back(), Entry(QString::number(Entries - 1), paths.back()));
}

// Settings that cannot be written are reported once, and the program still ends.
TEST_F(Program, ASettingsFileThatCannotBeWrittenIsToldOnceAndTheProgramEnds)
{
    // A file where the settings folder should be: nothing can be created in it.
    const QString notAFolder = writeScript(dir, QStringLiteral("settings"), "");
    ProgramSetup s = setup();
    s.settingsPaths = SettingsPaths::inFolder(notAFolder);
    s.runLoop = [](MainWindow &w) {
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_EQ(prompts.asked,
              QStringList({"error: Unable to write to " + notAFolder + "/Editor.ini"}));
    EXPECT_FALSE(hasMainWindow());
}

namespace {

// Prompts whose error box is modal as a real one is: it runs its own event loop until the user
// answers (here after a short while, or once whileOpen has run), and records a box whose loop was
// ended by someone else.
class ModalBoxPrompts : public ScriptedPrompts
{
public:
    void showError(QWidget *parent, const QString &text) override
    {
        ScriptedPrompts::showError(parent, text);
        QDialog box;
        box.setModal(true);
        bool answered = false;
        QTimer::singleShot(0, &box, [&] {
            if (const auto run = std::exchange(whileOpen, {}))
                run();
            QTimer::singleShot(300, &box, [&] {
                answered = true;
                box.accept();
            });
        });
        box.exec();
        if (!answered)
            cutShort << text;
    }

    QStringList cutShort;
    std::function<void()> whileOpen; // runs once, in the next box
};

} // namespace

// The close of a running program (from inside its event loop, as a click on Exit comes): a
// settings write that fails is told in a box that stays until it is answered, and only then does
// the program end.
TEST_F(Program, ASettingsWriteThatFailsAtTheCloseIsAnsweredBeforeTheProgramEnds)
{
    // The quits that closes outside an event loop (in the tests above) left queued do nothing here.
    QCoreApplication::sendPostedEvents();
    const QString notAFolder = writeScript(dir, QStringLiteral("settings"), "");
    ModalBoxPrompts boxes;
    ProgramSetup s = setup();
    s.prompts = &boxes;
    s.settingsPaths = SettingsPaths::inFolder(notAFolder);
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<MainWindow *>(w))
                window->action(QStringLiteral("FileExit1"))->trigger();
        }
    });
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_EQ(boxes.asked,
              QStringList({"error: Unable to write to " + notAFolder + "/Editor.ini"}));
    EXPECT_TRUE(boxes.cutShort.isEmpty()) << boxes.cutShort.join(u'\n').toStdString();
    EXPECT_FALSE(hasMainWindow());
}

// A box about a start-up error (here a file of the command line that cannot be read) may stay
// open as long as the user likes: a second start meanwhile is answered at once, and its file
// opens once the box is answered and the window is there.
TEST_F(Program, ASecondStartWhileAStartUpErrorIsShownIsTakenAtOnce)
{
    QCoreApplication::sendPostedEvents();
    writeScript(dir, QStringLiteral("late.vsc"), "ret\r\n");
    ModalBoxPrompts boxes;
    ProgramSetup s = setup({QStringLiteral("missing.vsc")});
    s.prompts = &boxes;
    int secondCode = -1;
    qint64 secondTook = -1;
    bool openedUnderTheBox = true;
    boxes.whileOpen = [&] {
        QElapsedTimer clock;
        clock.start();
        secondCode = secondStart({QStringLiteral("late.vsc")}, 4000);
        secondTook = clock.elapsed();
        settle(100);
        openedUnderTheBox = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<MainWindow *>(w))
                openedUnderTheBox = tabCaptions(*window).contains(QStringLiteral("late.vsc"));
        }
    };
    s.runLoop = [&](MainWindow &w) {
        EXPECT_TRUE(
            waitUntil([&] { return tabCaptions(w).contains(QStringLiteral("late.vsc")); }, 3000));
        EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1", "late.vsc"}));
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_EQ(secondCode, 0);
    EXPECT_LT(secondTook, 2000) << "the second start waited for the box";
    EXPECT_FALSE(openedUnderTheBox);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked.first().startsWith(QStringLiteral("error: Cannot open file")))
        << boxes.asked.first().toStdString();
    EXPECT_TRUE(boxes.cutShort.isEmpty());
    EXPECT_TRUE(secondPrompts.asked.isEmpty());
}

// A second start whose files the running instance does not take in time (here every connection
// it accepts is held by idle clients) says so, on stderr and in an error box, and ends with a
// failure; once a connection is free again the files are handed over and opened.
TEST_F(Program, ASecondStartWhoseFilesAreNotTakenSaysSoAndFails)
{
    const QString path = writeScript(dir, QStringLiteral("late.vsc"), "ret\r\n");
    ProgramSetup s = setup();
    s.runLoop = [&](MainWindow &w) {
        const QString server = s.instanceNames.serverName;
        std::vector<std::unique_ptr<QLocalSocket>> held;
        for (int i = 0; i < SingleInstance::MaxConnections; ++i) {
            held.push_back(std::make_unique<QLocalSocket>());
            held.back()->connectToServer(server);
            EXPECT_TRUE(held.back()->waitForConnected(2000));
        }
        settle(100); // every one taken by the running instance

        testing::internal::CaptureStderr();
        EXPECT_EQ(secondStart({QStringLiteral("late.vsc")}, 800), 2);
        const std::string said = testing::internal::GetCapturedStderr();
        const QString message = "Quillon is running but did not take these files in time; they "
                                "were not opened:\n"
            + path;
        EXPECT_NE(said.find(message.toStdString()), std::string::npos) << said;
        EXPECT_EQ(secondPrompts.asked, QStringList {"error: " + message});
        settle();
        EXPECT_EQ(tabCaptions(w), QStringList {"Untitled1"});

        // The connections free while it waits: the file opens, and the start ends well.
        QTimer::singleShot(400, [&held] { held.clear(); });
        EXPECT_EQ(secondStart({QStringLiteral("late.vsc")}), 0);
        EXPECT_TRUE(waitUntil([&] { return tabCaptions(w).size() == 2; }));
        EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1", "late.vsc"}));
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// A later start while the question of the close is up (a modal box, for as long as the user
// likes) is never lost, whatever the answer: No ends the program, and the later start becomes the
// running instance and shows its file; Cancel keeps the program, and the file opens in its window.
TEST_F(Program, AStartWhileTheCloseAsksOpensItsFileWhateverTheAnswer)
{
    writeScript(dir, QStringLiteral("late.vsc"), "ret\r\n");
    for (const Prompts::Answer answer : {Prompts::Answer::No, Prompts::Answer::Cancel}) {
        const bool ends = answer == Prompts::Answer::No;
        QCoreApplication::sendPostedEvents();
        prompts.asked.clear();
        prompts.replies = {answer, Prompts::Answer::No};
        QProcess later;
        bool asked = false;
        bool waitedThroughTheQuestion = false;
        prompts.whileAsked = [&] {
            if (std::exchange(asked, true))
                return;
            QDialog box;
            box.setModal(true);
            QTimer::singleShot(0, &box, [&] {
                startInProcess(later, {QStringLiteral("late.vsc")}, 3000);
                // Well beyond the later start's time for a hand-off.
                settle(6000);
                waitedThroughTheQuestion = later.state() == QProcess::Running;
                box.accept();
            });
            box.exec();
        };
        ProgramSetup s = setup();
        s.runLoop = [&](MainWindow &w) {
            w.editor()->replaceLine(0, QStringLiteral("log eax"));
            EXPECT_EQ(w.close(), ends) << ends;
            if (!ends) {
                EXPECT_TRUE(
                    waitUntil([&] { return tabCaptions(w).contains(QStringLiteral("late.vsc")); }));
                EXPECT_EQ(tabCaptions(w), QStringList({"Untitled1", "late.vsc"}));
                EXPECT_TRUE(w.close());
            }
            return 0;
        };
        EXPECT_EQ(runProgram(s), 0) << ends;
        EXPECT_TRUE(waitUntil([&] { return later.state() == QProcess::NotRunning; }, 30000))
            << ends;
        EXPECT_TRUE(waitedThroughTheQuestion) << ends;
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit) << ends;
        EXPECT_EQ(later.exitCode(), 0) << ends;
        EXPECT_EQ(QString::fromUtf8(later.readAllStandardOutput()),
                  ends ? QStringLiteral("tabs: late.vsc\n") : QString())
            << ends << later.readAllStandardError().toStdString();
        EXPECT_EQ(prompts.asked.count(QStringLiteral("Save changes to Untitled1?")), ends ? 1 : 2);
    }
}

// A file taken while a dialog is open waits for the dialog to go. When the end of the session
// closes the program under the dialog, the file was never opened, and its start has ended: the
// program says so before it ends.
TEST_F(Program, FilesTakenUnderADialogThatTheSessionEndsUnderAreNamed)
{
    QCoreApplication::sendPostedEvents();
    auto *manager = qApp->findChild<QSessionManager *>();
    ASSERT_NE(manager, nullptr);
    const QString path = writeScript(dir, QStringLiteral("late.vsc"), "ret\r\n");
    ProgramSetup s = setup();
    s.runLoop = [&](MainWindow &w) {
        QDialog dialog(&w);
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_EQ(secondStart({QStringLiteral("late.vsc")}), 0);
            emit qApp->commitDataRequest(*manager);
            EXPECT_FALSE(w.isVisible());
            dialog.reject();
        });
        dialog.exec();
        return 0;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(s), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    const QString message
        = "Quillon is ending; these files handed over to it were not opened:\n" + path;
    EXPECT_EQ(prompts.asked, QStringList {"error: " + message});
    EXPECT_NE(said.find(message.toStdString()), std::string::npos) << said;
}

// SIGTERM, SIGHUP (the terminal the program was started from was closed) and SIGINT (Ctrl+C in
// it) close the window as Exit does: the question about the unsaved document comes (once a modal
// dialog that is open has gone), Cancel keeps the program running, and the next signal answered
// No ends it with the settings written.
TEST_F(Program, EndSignalsCloseTheWindowAsExitDoes)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QCoreApplication::sendPostedEvents();
        QTemporaryDir folder;
        ProgramSetup s = setup();
        s.settingsPaths = SettingsPaths::inFolder(folder.path());
        prompts.asked.clear();
        prompts.replies = {Prompts::Answer::Cancel, Prompts::Answer::No};
        bool runningAfterCancel = false;
        qsizetype askedUnderTheDialog = -1;
        s.runLoop = [&](MainWindow &w) {
            w.editor()->replaceLine(0, QStringLiteral("log eax"));
            QDialog dialog(&w);
            QTimer::singleShot(0, [signal] { ::kill(::getpid(), signal); });
            QTimer::singleShot(400, &dialog, [&] {
                askedUnderTheDialog = prompts.asked.size();
                dialog.reject();
            });
            dialog.exec();
            EXPECT_TRUE(waitUntil([&] { return prompts.asked.size() == 1; })) << signal;
            settle();
            runningAfterCancel = w.isVisible();
            ::kill(::getpid(), signal);
            EXPECT_TRUE(waitUntil([&] { return !w.isVisible(); }, 5000)) << signal;
            return 0;
        };
        EXPECT_EQ(runProgram(s), 0) << signal;
        EXPECT_EQ(askedUnderTheDialog, 0) << signal;
        EXPECT_TRUE(runningAfterCancel) << signal;
        EXPECT_EQ(prompts.asked,
                  QStringList({"Save changes to Untitled1?", "Save changes to Untitled1?"}))
            << signal;
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Editor.ini")))) << signal;
        EXPECT_FALSE(hasMainWindow()) << signal;
    }
}

// A request to end that comes while a menu is open (not a dialog: nothing modal is up) waits until
// the menu has closed, so that the close's questions never come under a command being chosen.
TEST_F(Program, SigtermWhileAMenuIsOpenClosesOnceTheMenuHasClosed)
{
    QCoreApplication::sendPostedEvents();
    ProgramSetup s = setup();
    prompts.replies = {Prompts::Answer::No};
    bool openAfterTheSignal = false;
    qsizetype askedUnderTheMenu = -1;
    s.runLoop = [&](MainWindow &w) {
        w.editor()->replaceLine(0, QStringLiteral("log eax"));
        QMenu *fileMenu = w.menuBar()->actions().value(0)->menu();
        EXPECT_NE(fileMenu, nullptr);
        if (!fileMenu)
            return 1;
        fileMenu->popup(w.mapToGlobal(QPoint(10, 10)));
        EXPECT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == fileMenu; }));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ::kill(::getpid(), SIGTERM);
        settle(400);
        openAfterTheSignal = w.isVisible();
        askedUnderTheMenu = prompts.asked.size();
        fileMenu->close();
        EXPECT_TRUE(waitUntil([&] { return !w.isVisible(); }, 5000));
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_TRUE(openAfterTheSignal);
    EXPECT_EQ(askedUnderTheMenu, 0);
    EXPECT_EQ(prompts.asked, QStringList({"Save changes to Untitled1?"}));
    EXPECT_FALSE(hasMainWindow());
}

// A signal ignored by whoever started the program (nohup ignores SIGHUP) stays ignored: the
// program neither ends nor asks.
TEST_F(Program, AnEndSignalIgnoredByTheStarterStaysIgnored)
{
    QCoreApplication::sendPostedEvents();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    ProgramSetup s = setup();
    s.runLoop = [&](MainWindow &w) {
        w.editor()->replaceLine(0, QStringLiteral("log eax"));
        ::kill(::getpid(), SIGHUP);
        settle(200);
        EXPECT_TRUE(w.isVisible());
        prompts.replies = {Prompts::Answer::No};
        EXPECT_TRUE(w.close());
        return 0;
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_EQ(prompts.asked, QStringList({"Save changes to Untitled1?"}));
    struct sigaction after = {};
    ::sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN) << "the starter's choice is given back at the end";
}

// The end of the desktop session closes the window as Exit does; a close the user cancels
// keeps the program running.
TEST_F(Program, TheEndOfTheSessionClosesTheWindowAsExitDoes)
{
    QCoreApplication::sendPostedEvents();
    auto *manager = qApp->findChild<QSessionManager *>();
    ASSERT_NE(manager, nullptr);
    ProgramSetup s = setup();
    prompts.replies = {Prompts::Answer::Cancel, Prompts::Answer::No};
    s.runLoop = [&](MainWindow &w) {
        w.editor()->replaceLine(0, QStringLiteral("log eax"));
        emit qApp->commitDataRequest(*manager);
        EXPECT_TRUE(w.isVisible());
        emit qApp->commitDataRequest(*manager);
        EXPECT_FALSE(w.isVisible());
        return QApplication::exec();
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_EQ(prompts.asked,
              QStringList({"Save changes to Untitled1?", "Save changes to Untitled1?"}));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Editor.ini"))));
}
