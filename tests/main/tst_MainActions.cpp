#include "support/ActionChecks.h"
#include "support/WindowFixture.h"

#include "main/MainActions.h"

#include <QMenuBar>
#include <QToolBar>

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
