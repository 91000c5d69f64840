#include "support/ActionChecks.h"
#include "support/WindowFixture.h"

#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/MainActions.h"
#include "support/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class MainActions : public ::testing::Test
{
protected:
    void SetUp() override { fixture.make(); }
    MainWindow &window() { return *fixture.window; }

    WindowFixture fixture;
};

QKeySequence keys(const char *text)
{
    return QKeySequence(QLatin1String(text));
}

} // namespace

TEST_F(MainActions, MenusAndToolBarHoldOnlyTheTablesActionsAndEveryActionIsPlaced)
{
    PlacedActions placed;
    for (QAction *a : window().menuBar()->actions()) {
        ASSERT_NE(a->menu(), nullptr) << a->text().toStdString();
        placed.addMenu(*a->menu(), a->text());
    }
    auto *bar = window().findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
    ASSERT_NE(bar, nullptr);
    for (QAction *a : bar->actions()) {
        // The bookmark buttons sit in a widget of their own; their actions are taken below.
        const QWidget *item = bar->widgetForAction(a);
        if (!a->isSeparator() && item->objectName() != QLatin1String("BookmarkButtons"))
            placed.add(a, QStringLiteral("tool bar"));
    }
    const auto buttons = bar->findChildren<QToolButton *>();
    int bookmarkButtons = 0;
    for (QToolButton *button : buttons) {
        if (button->parentWidget() != bar) {
            ASSERT_NE(button->defaultAction(), nullptr);
            placed.add(button->defaultAction(), QStringLiteral("bookmark buttons"));
            ++bookmarkButtons;
        }
    }
    EXPECT_EQ(bookmarkButtons, 10);
    expectTableInvariants(window().actionTable(), placed);
    EXPECT_EQ(window().actions(), window().actionTable().all());
}

// The shortcuts of the view, editing and search commands, and the commands that have none.
TEST_F(MainActions, ActionsCarryTheShortcutsTheyMustHave)
{
    const QKeySequence none;
    expectShortcuts(window().actionTable(),
                    {
                        {"ViewShowBookmarks1", none},
                        {"ViewShowToolbar1", none},
                        {"ViewShowStatusBar1", none},
                        {"ViewShowInfo1", none},
                        {"ViewShowKeyItems1", none},
                        {"ViewShowRegisters1", none},
                        {"ViewShowSnippets1", none},
                        {"ViewShowLabels1", none},
                        {"ViewShowCommands1", none},
                        {"ViewAutoSelect1", none},
                        {"ViewWordWrap1", keys("Shift+Ctrl+W")},
                        {"ViewHighlighting1", none},
                        {"Bookmark0", none},
                        {"Bookmark9", none},
                        {"FormatLowerCase1", keys("Ctrl+F5")},
                        {"FormatUpperCase1", keys("Alt+F5")},
                        {"SearchGoto1", keys("Ctrl+G")},
                        {"ToolsRecordMacro1", keys("Ctrl+Shift+R")},
                        {"ToolsPlayMacro1", keys("Ctrl+Shift+P")},
                        {"ToolsCodeSnippets1", none},
                        {"ToolsCommandEditor1", none},
                        {"ToolsFindCmdByShortcut1", none},
                        {"ToolsHandleFinder1", none},
                        {"ToolsOptions1", keys("Alt+O")},
                        {"SearchFind1", keys("Ctrl+F")},
                        {"SearchFindInFiles1", keys("Ctrl+Shift+F")},
                        {"SearchReplace1", keys("Ctrl+R")},
                        {"SearchFindNext1", keys("F3")},
                    });
}

// Every name constant of the window resolves, and the document actions are actions of the table.
TEST_F(MainActions, NamedActionsAreInTheTable)
{
    const ActionTable &table = window().actionTable();
    for (ActionName name : mainActions::documentActions())
        EXPECT_NE(table.find(QString(name)), nullptr) << name.data();
    for (ActionName name : mainActions::bookmarks)
        EXPECT_NE(table.find(QString(name)), nullptr) << name.data();
    EXPECT_EQ(table.find(QStringLiteral("NoSuchAction1")), nullptr);
}

namespace {

// A shown, active main window whose actions only record that they ran, but for the editing
// actions, which keep their work (feeding their shortcut to the focused editor).
class ShortcutsFirst : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.make();
        MainWindow &w = *fixture.window;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        for (QAction *a : w.actions()) {
            if (!replayed.contains(a->objectName()))
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, a, [this, a] { ran << a->objectName(); });
        }
    }

    ScriptEditor &editor() { return *fixture.window->editor(); }
    ScriptEditor &info() { return part<ScriptEditor>(*fixture.window, "seInfo"); }

    const QStringList replayed {"EditUndo1",   "EditRedo1",     "EditCut1",
                                "EditCopy1",   "EditPaste1",    "EditSelectAll1",
                                "EditDelete1", "FormatIndent1", "FormatUnindent1"};
    WindowFixture fixture;
    QStringList ran;
};

} // namespace

// Every shortcut of the window runs its action wherever the focus is: in the script editor, in
// Command Info and in a pane. The editor's own bindings of the same keys (Ctrl+N inserts a line,
// Ctrl+Z undoes, ...) do not run as well. The editing actions feed their key to the focused
// editor, whose binding then runs once; in a pane they do nothing.
TEST_F(ShortcutsFirst, EveryShortcutRunsItsActionWhereverTheFocusIs)
{
    // Before each key: two lines, the second changed by one undoable edit (taken back for
    // Redo), "b" selected.
    const auto prepare = [this](const QString &name) {
        editor().setAllText(QStringLiteral("abc\r\ndef"));
        editor().replaceLine(1, QStringLiteral("def2"));
        if (name == QLatin1String("EditRedo1"))
            editor().undo();
        editor().setSelection({2, 1}, {3, 1});
        info().setText(QStringLiteral("info"));
        QGuiApplication::clipboard()->setText(QStringLiteral("Z"));
        return editor().allText();
    };
    // What the key does while the script editor has the focus (the other places leave the text
    // as it was): the text after it, and what is then selected and on the clipboard.
    struct InEditor
    {
        QString text;
        QString selected = QStringLiteral("b");
        QString clipboard = QStringLiteral("Z");
    };
    const QHash<QString, InEditor> inEditor {
        {"EditUndo1", {"abc\r\ndef", ""}},     {"EditRedo1", {"abc\r\ndef2", ""}},
        {"EditCut1", {"ac\r\ndef2", "", "b"}}, {"EditCopy1", {"abc\r\ndef2", "b", "b"}},
        {"EditPaste1", {"aZc\r\ndef2", ""}},   {"EditSelectAll1", {"abc\r\ndef2", "abc\r\ndef2"}},
        {"EditDelete1", {"ac\r\ndef2", ""}},   {"FormatIndent1", {"  abc\r\ndef2", "b"}},
    };
    struct Place
    {
        const char *name;
        std::function<QWidget &()> widget;
    };
    const Place places[] = {
        {"script editor", [this]() -> QWidget & { return editor(); }},
        {"Command Info", [this]() -> QWidget & { return info(); }},
        {"Labels pane", [this]() -> QWidget & { return part(*fixture.window, "vstLabels"); }},
    };
    for (const ActionEntry &entry : mainActions::table()) {
        if (entry.key == ActionEntry::noKey)
            continue;
        const QString name(entry.name);
        for (const Place &place : places) {
            const std::string what = name.toStdString() + " in the " + place.name;
            const QString start = prepare(name);
            QWidget &focus = place.widget();
            focus.setFocus();
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &focus; })) << what;
            ran.clear();
            QTest::keyClick(&focus, entry.key.key(), entry.key.keyboardModifiers());
            EXPECT_EQ(ran, QStringList {name}) << what;
            EXPECT_EQ(info().text(), QStringLiteral("info")) << what;
            if (&focus != &editor() || !inEditor.contains(name)) {
                EXPECT_EQ(editor().allText(), start) << what;
                continue;
            }
            const InEditor &after = inEditor[name];
            EXPECT_EQ(editor().allText(), after.text) << what;
            EXPECT_EQ(editor().selText(), after.selected) << what;
            EXPECT_EQ(QGuiApplication::clipboard()->text(), after.clipboard) << what;
        }
    }
}

// A disabled action claims no key: the editor's own binding runs.
TEST_F(ShortcutsFirst, KeysOfDisabledActionsGoToTheEditor)
{
    fixture.window->action(QStringLiteral("FileNew1"))->setEnabled(false);
    editor().setAllText(QStringLiteral("abc"));
    editor().setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &editor(); }));
    QTest::keyClick(&editor(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList());
    EXPECT_EQ(editor().allText(), QStringLiteral("\r\nabc"));
}

// File > New puts the keyboard in the new document, whether it came from the menu, the tool bar
// or the shortcut, and wherever the focus was (also with no document open before).
TEST(NewDocument, TakesTheKeyboardFocus)
{
    WindowFixture fixture;
    MainWindow &w = fixture.make();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QAction &fileNew = *w.action(QStringLiteral("FileNew1"));
    auto &bar = part<QToolBar>(w, "ActionToolBar1");
    auto &labels = part(w, "vstLabels");
    const std::function<void()> ways[] = {
        [&] {
            QMenu &file = part<QMenu>(w, "mnuFile");
            ASSERT_TRUE(file.actions().contains(&fileNew));
            fileNew.trigger(); // what choosing the entry does
        },
        [&] { QTest::mouseClick(bar.widgetForAction(&fileNew), Qt::LeftButton); },
        [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier); },
    };
    int way = 0;
    for (bool closeAllFirst : {false, true}) {
        for (const auto &newDocument : ways) {
            const int before = w.documents()->count();
            if (closeAllFirst) {
                w.documents()->closeAll();
                ASSERT_EQ(w.documents()->count(), 0);
            }
            labels.setFocus();
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &labels; }));
            newDocument();
            EXPECT_EQ(w.documents()->count(), closeAllFirst ? 1 : before + 1) << way;
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == w.editor(); }))
                << way;
            ++way;
        }
    }
}
