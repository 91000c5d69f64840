#include "base/IniFile.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "main/CommandInserter.h"
#include "main/DocumentTabs.h"
#include "main/MainWindow.h"
#include "main/RecentFileList.h"
#include "main/ReopenMenu.h"
#include "main/SettingsStore.h"

#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using namespace quillon;

namespace {

// A main window over the real settings files in a temporary folder.
struct StoredWindow
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    RecentFileList recent;
    std::unique_ptr<IniSettingsStore> store;
    std::unique_ptr<MainWindow> window;

    SettingsPaths paths() const { return SettingsPaths::inFolder(dir.path()); }
    QString file(const QString &name, const QByteArray &bytes = "ret\r\n") const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    MainWindow &make()
    {
        store = std::make_unique<IniSettingsStore>(paths(), recent);
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = paths();
        setup.settings = store.get();
        setup.recentFiles = &recent;
        window = std::make_unique<MainWindow>(setup);
        return *window;
    }
    QStringList captions() const
    {
        QStringList texts;
        for (const QAction *a : window->reopenMenu()->actions())
            texts << a->text();
        return texts;
    }
    QToolButton *openButton() const
    {
        const QToolBar *bar = window->findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
        return qobject_cast<QToolButton *>(
            bar->widgetForAction(window->action(QStringLiteral("FileOpen1"))));
    }
    QStringList tabs() const
    {
        QStringList texts;
        for (int i = 0; i < window->documents()->tabBar()->count(); ++i)
            texts << window->documents()->tabBar()->tabText(i);
        return texts;
    }
};

} // namespace

// The menu and the Open button's drop-down hold one entry per recent file, renumbered after
// every change; a chosen entry opens in a new tab and moves up, a gone file leaves the list.
TEST(RecentFilesMenu, EntriesFollowTheListThroughReopenAndOpen)
{
    StoredWindow s;
    const QString a = s.file(QStringLiteral("a.vsc"));
    const QString rd = s.file(QStringLiteral("R&D.vsc"));
    const QString gone = s.dir.filePath(QStringLiteral("gone.vsc"));
    const QString b = s.file(QStringLiteral("b.vsc"));
    s.file(QStringLiteral("Editor.ini"),
           ("[MRU]\r\n0=" + a + "\r\n1=" + rd + "\r\n2=" + gone + "\r\n3=" + b + "\r\n").toUtf8());
    MainWindow &w = s.make();

    EXPECT_EQ(
        s.captions(),
        QStringList({"0 " + a, "1 " + QString(rd).replace("&", "&&"), "2 " + gone, "3 " + b}));
    // The "&" is shown, not taken as a mnemonic.
    EXPECT_EQ(w.reopenMenu()->actions().at(1)->iconText(), "1 " + rd);
    ASSERT_TRUE(s.openButton());
    EXPECT_EQ(s.openButton()->menu(), w.reopenMenu());
    EXPECT_EQ(s.openButton()->popupMode(), QToolButton::MenuButtonPopup);

    w.reopenMenu()->actions().at(2)->trigger();
    EXPECT_EQ(s.prompts.asked,
              QStringList({"error: Cannot open file " + gone
                           + ". The system cannot find the file specified."}));
    EXPECT_EQ(s.recent.paths(), QStringList({a, rd, b}));
    EXPECT_EQ(s.captions(),
              QStringList({"0 " + a, "1 " + QString(rd).replace("&", "&&"), "2 " + b}));
    EXPECT_EQ(s.tabs(), QStringList({"Untitled1"}));

    w.reopenMenu()->actions().at(2)->trigger();
    EXPECT_EQ(s.tabs(), QStringList({"Untitled1", "b.vsc"}));
    EXPECT_EQ(s.recent.paths(), QStringList({b, a, rd}));
    EXPECT_EQ(s.captions().first(), "0 " + b);

    const QString c = s.file(QStringLiteral("c.vsc"));
    w.documents()->openFileInNewTab(c);
    EXPECT_EQ(s.recent.paths(), QStringList({c, b, a, rd}));
    EXPECT_EQ(s.captions().size(), 4);
    EXPECT_EQ(s.openButton()->menu(), w.reopenMenu());
    EXPECT_EQ(s.prompts.asked.size(), 1);
}

// A file that is there but cannot be opened is reported by the open; the list stays.
TEST(RecentFilesMenu, AnEntryThatCannotBeOpenedStays)
{
    StoredWindow s;
    const QString pipe = s.dir.filePath(QStringLiteral("pipe.vsc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString a = s.file(QStringLiteral("a.vsc"));
    s.file(QStringLiteral("Editor.ini"), ("[MRU]\r\n0=" + a + "\r\n1=" + pipe + "\r\n").toUtf8());
    MainWindow &w = s.make();
    w.reopenMenu()->actions().at(1)->trigger();
    EXPECT_EQ(s.prompts.asked.size(), 1);
    EXPECT_EQ(s.recent.paths(), QStringList({a, pipe}));
    EXPECT_EQ(s.captions().size(), 2);
}

// No recent files: an empty Reopen entry and an Open button without a drop-down; the close
// then writes the files opened meanwhile, and only those keys.
TEST(RecentFilesMenu, AnEmptyListThenTheClose)
{
    StoredWindow s;
    s.file(QStringLiteral("Editor.ini"), "[MRU]\r\n[Layout]\r\nToolbar=1\r\n");
    MainWindow &w = s.make();
    EXPECT_TRUE(w.reopenMenu()->actions().isEmpty());
    ASSERT_TRUE(s.openButton());
    EXPECT_EQ(s.openButton()->menu(), nullptr);

    const QString a = s.file(QStringLiteral("a.vsc")), b = s.file(QStringLiteral("b.vsc"));
    w.documents()->openFileInNewTab(a);
    w.documents()->openFileInNewTab(b);
    w.documents()->openFileInNewTab(a);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(s.prompts.asked.isEmpty());
    const IniKeyValues mru = IniFile(s.paths().editorIni()).readSectionValues(u"MRU");
    EXPECT_EQ(mru, (IniKeyValues {{QStringLiteral("0"), a}, {QStringLiteral("1"), b}}));
}

// A list longer than the menus hold (written by hand): the menus show its first entries, the
// list keeps them all through an open, and the close writes them all.
TEST(RecentFilesMenu, ALongListShowsItsFirstEntries)
{
    StoredWindow s;
    constexpr int Entries = ReopenMenu::MaxEntries + 5;
    QByteArray ini = "[MRU]\r\n";
    for (int i = 0; i < Entries; ++i)
        ini += QByteArray::number(i) + "=/p/" + QByteArray::number(i) + "\r\n";
    s.file(QStringLiteral("Editor.ini"), ini);
    MainWindow &w = s.make();
    const auto shown = [&] {
        const QStringList captions = s.captions();
        return QStringList({captions.first(), captions.last()});
    };
    ASSERT_EQ(s.captions().size(), ReopenMenu::MaxEntries);
    EXPECT_EQ(shown(), QStringList({"0 /p/0", "999 /p/999"}));
    EXPECT_EQ(s.openButton()->menu(), w.reopenMenu());

    const QString a = s.file(QStringLiteral("a.vsc"));
    w.documents()->openFileInNewTab(a);
    ASSERT_EQ(s.captions().size(), ReopenMenu::MaxEntries);
    EXPECT_EQ(shown(), QStringList({"0 " + a, "999 /p/999"}));
    EXPECT_EQ(s.recent.paths().size(), Entries);
    EXPECT_TRUE(w.close());
    const IniKeyValues mru = IniFile(s.paths().editorIni()).readSectionValues(u"MRU");
    ASSERT_EQ(mru.size(), Entries);
    EXPECT_EQ(mru.back(), std::pair(QStringLiteral("1004"), QStringLiteral("/p/1004")));
}

// The colours file is read at start: the attributes, the editor's background and active line.
// A background stored with the editor options comes after it and wins.
TEST(SettingsFiles, TheColoursFileIsReadAtStart)
{
    for (const bool editorColor : {false, true}) {
        StoredWindow s;
        s.file(QStringLiteral("CustomHL.ini"),
               "[Comment]\r\nForeground=255\r\n[Whitespace]\r\nBackground=15790320\r\n"
               "[ActiveLine]\r\nBackground=65280\r\n");
        if (editorColor)
            s.file(QStringLiteral("Editor.ini"), "[Options]\r\nColor=16776960\r\n");
        MainWindow &w = s.make();
        EXPECT_EQ(w.attributes().attribute(HighlighterAttributes::CommentAttri).foreground, 0xFFu);
        EXPECT_EQ(w.editor()->options().color, editorColor ? 0xFFFF00u : 0xF0F0F0u);
        EXPECT_EQ(w.editor()->activeLineColor(), 0x00FF00u);
        EXPECT_TRUE(s.prompts.asked.isEmpty());
    }
}

// Editor options, the layout and the completion settings of the file reach the window.
TEST(SettingsFiles, TheSettingsFileIsAppliedAtStart)
{
    StoredWindow s;
    s.file(QStringLiteral("Editor.ini"),
           "[Options]\r\nTabWidth=4\r\nFont=Courier New,1,-16777208,12,0\r\nWordwrap=1\r\n"
           "Keystrokes=00000000\r\n[Layout]\r\nToolbar=0\r\ngbLabelsShow=0\r\n"
           "[CompletionProposalOptions]\r\nCompleteInLowercase=1\r\nCmdShortCut=Ctrl+Q\r\n");
    MainWindow &w = s.make();
    EXPECT_EQ(w.editor()->options().tabWidth, 4);
    EXPECT_TRUE(w.editor()->options().keyStrokes.isEmpty());
    EXPECT_EQ(w.findChild<ScriptEditor *>(QStringLiteral("seInfo"))->options().font.size, 12);
    EXPECT_EQ(w.editor()->wrapMode(), QsciScintilla::WrapWord);
    EXPECT_FALSE(w.action(QStringLiteral("ViewShowToolbar1"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("ViewShowLabels1"))->isChecked());
    EXPECT_TRUE(w.commandInserter().completeInLowercase());
    EXPECT_EQ(w.commandInserter().completion().commandShortCut, 16465);
    EXPECT_TRUE(s.prompts.asked.isEmpty());
}

// Layout values out of any range open a window that fits the screen, with every pane usable,
// and the close writes back the sizes the window used.
TEST(SettingsFiles, HostileLayoutValuesAreFittedAndWrittenBackAsUsed)
{
    const QByteArray files[] = {
        "[Layout]\r\nLeft=10\r\nTop=10\r\nWidth=2147483647\r\nHeight=-1\r\n"
        "pnlKeyItemsW=100000\r\npcInfoH=100000\r\ngbCodeSnippetsH=100000\r\n"
        "gbCommandsH=-5\r\n",
        "[Layout]\r\nLeft=-2147483648\r\nTop=2147483647\r\nWidth=700\r\nHeight=500\r\n"
        "pnlKeyItemsW=-3\r\npcInfoH=-3\r\ngbLabelsShow=0\r\ngbLabelsH=100000\r\n"
        "gbCodeSnippetsH=100000\r\ngbCommandsH=100000\r\n",
    };
    for (const QByteArray &bytes : files) {
        StoredWindow s;
        s.file(QStringLiteral("Editor.ini"), bytes);
        MainWindow &w = s.make();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        const QRect screen = w.screen()->availableGeometry();
        const QRect used = w.normalGeometry();
        // The bounds are the window's inside its frame: the frame may add its border.
        EXPECT_TRUE(screen.contains(used.topLeft())) << bytes.constData();
        EXPECT_LE(used.width(), screen.width()) << bytes.constData();
        EXPECT_LE(used.height(), screen.height()) << bytes.constData();
        const QWidget *editorArea = w.findChild<QWidget *>(QStringLiteral("TabControl1"));
        EXPECT_GE(editorArea->width(), 200) << bytes.constData();
        EXPECT_GE(editorArea->height(), 100) << bytes.constData();
        const QWidget *items = w.findChild<QWidget *>(QStringLiteral("pnlKeyItems"));
        const QWidget *info = w.findChild<QWidget *>(QStringLiteral("pcInfo"));
        EXPECT_GE(items->width(), 115) << bytes.constData();
        EXPECT_GE(info->height(), 20) << bytes.constData();
        int groupsHeight = 0;
        for (const char *name : {"gbCodeSnippets", "gbLabels", "gbCommands"}) {
            const QWidget *group = w.findChild<QWidget *>(QLatin1String(name));
            if (group->isVisible()) {
                EXPECT_GE(group->height(), 27) << name << ' ' << bytes.constData();
                groupsHeight += group->height();
            }
        }
        EXPECT_LE(groupsHeight, items->height()) << bytes.constData();
        const int itemsWidth = items->width();
        const int infoHeight = info->height();

        w.close();
        const IniFile ini(s.paths().editorIni());
        const auto stored = [&ini](const char16_t *key) {
            return ini.readInteger(u"Layout", QStringView(key), -1);
        };
        EXPECT_EQ(QRect(stored(u"Left"), stored(u"Top"), stored(u"Width"), stored(u"Height")), used)
            << bytes.constData();
        EXPECT_EQ(stored(u"pnlKeyItemsW"), itemsWidth) << bytes.constData();
        EXPECT_EQ(stored(u"pcInfoH"), infoHeight) << bytes.constData();
        for (const char16_t *key : {u"gbCodeSnippetsH", u"gbLabelsH", u"gbCommandsH"}) {
            EXPECT_GE(stored(key), 0) << bytes.constData();
            EXPECT_LE(stored(key), items->height()) << bytes.constData();
        }
    }
}

// After loading, the entry of a group that is the only one shown cannot hide it; with none
// shown (a hand-edited file) every entry can show its group again.
TEST(SettingsFiles, TheLastShownGroupKeepsItsEntryDisabled)
{
    struct Case
    {
        const char *shows; // gbCodeSnippetsShow, gbLabelsShow, gbCommandsShow
        const char *enabled; // ViewShowSnippets1, ViewShowLabels1, ViewShowCommands1
    };
    const Case cases[]
        = {{"111", "111"}, {"011", "111"}, {"001", "110"}, {"100", "011"}, {"000", "111"}};
    for (const Case &c : cases) {
        StoredWindow s;
        s.file(QStringLiteral("Editor.ini"),
               QStringLiteral("[Layout]\r\ngbCodeSnippetsShow=%1\r\ngbLabelsShow=%2\r\n"
                              "gbCommandsShow=%3\r\n")
                   .arg(QChar::fromLatin1(c.shows[0]), QChar::fromLatin1(c.shows[1]),
                        QChar::fromLatin1(c.shows[2]))
                   .toUtf8());
        MainWindow &w = s.make();
        QString enabled;
        for (const char *name : {"ViewShowSnippets1", "ViewShowLabels1", "ViewShowCommands1"})
            enabled += w.action(QLatin1String(name))->isEnabled() ? u'1' : u'0';
        EXPECT_EQ(enabled, QLatin1String(c.enabled)) << c.shows;
    }
}
