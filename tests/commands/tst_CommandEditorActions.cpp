/*
 * Checks the command editor window's actions against its action table. The menus of its menu bar
 * and its tree and description pop-up menus are gathered into one record of placed actions. The
 * table's invariants are then checked against that record, and each table action must belong to
 * the window itself. A second test pins the shortcut each table action must carry, where an empty
 * key sequence means none.
 */
#include "support/ActionChecks.h"
#include "support/CommandsFixture.h"

#include "commands/CommandEditor.h"

#include <QMenuBar>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class CommandEditorActions : public CommandsFixture
{
};

} // namespace

TEST_F(CommandEditorActions, MenusHoldOnlyItsTablesActionsAndEveryActionIsPlaced)
{
    CommandEditor &editor = *make().toolWindow<CommandEditor>();
    PlacedActions placed;
    auto *bar = editor.findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    // Every top-level entry of the menu bar must open a menu. Its text names that menu in any
    // failure message.
    for (QAction *a : bar->actions()) {
        ASSERT_NE(a->menu(), nullptr) << a->text().toStdString();
        placed.addMenu(*a->menu(), a->text());
    }
    // The pop-up menus are not reachable from the menu bar, so they are added by hand under a
    // readable name.
    placed.addMenu(*editor.treeMenu(), QStringLiteral("tree menu"));
    placed.addMenu(*editor.descriptionMenu(), QStringLiteral("description menu"));
    expectTableInvariants(editor.actionTable(), placed);
    // Each of them is the window's own, so its shortcut works anywhere in it.
    for (QAction *a : editor.actionTable().all())
        EXPECT_TRUE(editor.actions().contains(a)) << a->objectName().toStdString();
}

TEST_F(CommandEditorActions, ActionsCarryTheShortcutsTheyMustHave)
{
    CommandEditor &editor = *make().toolWindow<CommandEditor>();
    // A default-constructed QKeySequence is empty and stands for an action that has no shortcut.
    const QKeySequence none;
    expectShortcuts(editor.actionTable(),
                    {
                        {"FileSaveCommands1", none},
                        {"FileLoadCommands1", none},
                        {"AddCommand1", none},
                        {"DeleteCommand1", none},
                        {"RenameCommand1", none},
                        {"EditCut1", QKeySequence(QStringLiteral("Ctrl+X"))},
                        {"EditCopy1", QKeySequence(QStringLiteral("Ctrl+C"))},
                        {"EditPaste1", QKeySequence(QStringLiteral("Ctrl+V"))},
                        {"EditSelectAll1", QKeySequence(QStringLiteral("Ctrl+A"))},
                        {"EditDelete1", QKeySequence(Qt::Key_Delete)},
                        {"ToggleComment1",
                         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier,
                                                      Qt::Key_Slash))},
                    });
}
