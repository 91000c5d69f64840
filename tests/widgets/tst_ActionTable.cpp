#include "widgets/ActionTable.h"

#include "base/Error.h"
#include "widgets/ActionIcons.h"

#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quillon;

namespace {

constexpr ActionName plain {"Plain1"};
constexpr ActionName hinted {"FileSave1"};
constexpr ActionName twoPartHint {"Exit1"};
constexpr ActionName checked {"Checked1"};
constexpr ActionName local {"Local1"};

using E = ActionEntry;
constexpr ActionEntry entries[] = {
    {plain, "Save &As...", Qt::ControlModifier | Qt::Key_S},
    {hinted, "&Save", ActionEntry::noKey, "Save File", E::Disabled},
    {twoPartHint, "E&xit", ActionEntry::noKey, "Exit|Quits the application", 0, "FileOpen1"},
    {checked, "&Wrap", ActionEntry::noKey, "", E::Checked},
    {local, "&Cut", Qt::ControlModifier | Qt::Key_X, "", E::Checkable | E::ChildrenShortcut},
};

QImage image(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

struct Window
{
    QWidget owner;
    ScriptedPrompts prompts;
};

} // namespace

// Each entry becomes one action with its caption, shortcut, hints, image and start state.
TEST(ActionTable, MakesTheActionsOfItsEntries)
{
    Window w;
    const ActionTable table(w.owner, w.prompts, entries, ActionTable::Images::ByName,
                            ActionTable::Placement::InLayouts);
    ASSERT_EQ(table.all().size(), 5);
    for (qsizetype i = 0; i < table.all().size(); ++i) {
        EXPECT_EQ(table.all()[i]->objectName(), QString(entries[i].name));
        EXPECT_EQ(table.all()[i]->parent(), &w.owner);
    }
    const QAction &a = table[plain];
    EXPECT_EQ(a.text(), QStringLiteral("Save &As..."));
    EXPECT_EQ(a.shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(a.toolTip(), QStringLiteral("Save As...")); // the caption without its accelerator
    EXPECT_TRUE(a.statusTip().isEmpty());
    EXPECT_FALSE(a.isCheckable());
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(a.icon().isNull()); // no image of that name
    EXPECT_EQ(a.shortcutContext(), Qt::WindowShortcut);

    EXPECT_TRUE(table[hinted].shortcut().isEmpty());
    EXPECT_EQ(table[hinted].toolTip(), QStringLiteral("Save File"));
    EXPECT_EQ(table[hinted].statusTip(), QStringLiteral("Save File"));
    EXPECT_FALSE(table[hinted].isEnabled());
    EXPECT_EQ(image(table[hinted].icon()), image(actionIcon(QStringLiteral("FileSave1"))));

    EXPECT_EQ(table[twoPartHint].toolTip(), QStringLiteral("Exit"));
    EXPECT_EQ(table[twoPartHint].statusTip(), QStringLiteral("Quits the application"));
    EXPECT_EQ(image(table[twoPartHint].icon()), image(actionIcon(QStringLiteral("FileOpen1"))));

    EXPECT_TRUE(table[checked].isCheckable());
    EXPECT_TRUE(table[checked].isChecked());
    EXPECT_TRUE(table[local].isCheckable());
    EXPECT_FALSE(table[local].isChecked());
    EXPECT_EQ(table[local].shortcutContext(), Qt::WidgetWithChildrenShortcut);

    EXPECT_EQ(table.find(QStringLiteral("Checked1")), &table[checked]);
    EXPECT_EQ(table.find(QStringLiteral("checked1")), nullptr); // names are exact
    EXPECT_EQ(table.find(QString()), nullptr);
    EXPECT_TRUE(w.owner.actions().isEmpty());
}

TEST(ActionTable, ImagesOnlyWhereNamedAndActionsOnTheOwnerWhenAsked)
{
    Window w;
    const ActionTable table(w.owner, w.prompts, entries, ActionTable::Images::None,
                            ActionTable::Placement::OnOwner);
    EXPECT_TRUE(table[hinted].icon().isNull());
    EXPECT_FALSE(table[twoPartHint].icon().isNull());
    EXPECT_EQ(w.owner.actions(), table.all());
}

// A handler's error is shown in the error box and ends only that command.
TEST(ActionTable, BoundHandlersRunInsideTheErrorGuard)
{
    Window w;
    const ActionTable table(w.owner, w.prompts, entries, ActionTable::Images::None,
                            ActionTable::Placement::InLayouts);
    int runs = 0;
    table.bind(plain, [&] {
        ++runs;
        throw Error(QStringLiteral("It went wrong."));
    });
    table.bind(hinted, [&] { throw std::runtime_error("out of range"); });
    table.bind(checked, [&] { ++runs; });
    table[plain].trigger();
    table[hinted].setEnabled(true);
    table[hinted].trigger();
    table[checked].trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(w.prompts.asked, QStringList({"error: It went wrong.", "error: out of range"}));
    EXPECT_FALSE(table[checked].isChecked()); // a checkable action still toggles

    // A binding with its own context ends with it.
    auto context = std::make_unique<QObject>();
    table.bind(
        local, [&] { ++runs; }, context.get());
    table[local].trigger();
    context.reset();
    table[local].trigger();
    EXPECT_EQ(runs, 3);
}

// Every action needs a handler: the table names those without one (a handler goes with its
// context), an action triggered without one first lets the window make its late parts, and
// one that still has none is reported instead of dropped.
TEST(ActionTable, ActionsWithoutAHandlerAreNamedAndReported)
{
    Window w;
    w.owner.setObjectName(QStringLiteral("fmTest"));
    ActionTable table(w.owner, w.prompts, entries, ActionTable::Images::None,
                      ActionTable::Placement::InLayouts);
    EXPECT_EQ(table.unhandled(),
              QStringList({"Plain1", "FileSave1", "Exit1", "Checked1", "Local1"}));
    QStringList ran;
    table.bind(plain, [&] { ran << "plain"; });
    table.bind(checked, [&] { ran << "checked"; });
    auto context = std::make_unique<QObject>();
    table.bind(
        local, [&] { ran << "local"; }, context.get());
    EXPECT_EQ(table.unhandled(), QStringList({"FileSave1", "Exit1"}));
    context.reset();
    EXPECT_EQ(table.unhandled(), QStringList({"FileSave1", "Exit1", "Local1"}));

    // A late part binds its action when it is made, and the action that asked for it runs.
    int made = 0;
    table.setLateParts([&] {
        ++made;
        table.bind(twoPartHint, [&] { ran << "late"; });
    });
    table[twoPartHint].trigger();
    table[plain].trigger();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ran, QStringList({"late", "plain"}));

    testing::internal::CaptureStderr();
    table[local].trigger();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "Action table of fmTest: no handler for Local1\n");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(ran, QStringList({"late", "plain"}));
    EXPECT_TRUE(w.prompts.asked.isEmpty());

    table.bind(hinted, [] {});
    table.bind(local, [] {});
    table.requireHandlers(); // nothing is missing: nothing happens
    EXPECT_TRUE(table.unhandled().isEmpty());
}

// At the end of start-up an action without a handler is a fault: a debug build stops with the
// names, a release build names them on stderr.
TEST(ActionTableDeathTest, RequiringHandlersNamesTheMissingOnes)
{
    Window w;
    w.owner.setObjectName(QStringLiteral("fmTest"));
    const ActionTable table(w.owner, w.prompts, entries, ActionTable::Images::None,
                            ActionTable::Placement::InLayouts);
    for (ActionName name : {plain, twoPartHint, local})
        table.bind(name, [] {});
#ifdef NDEBUG
    testing::internal::CaptureStderr();
    table.requireHandlers();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Action table of fmTest: no handler for FileSave1, Checked1\n");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(table.requireHandlers(),
                 "Action table of fmTest: no handler for FileSave1, "
                 "Checked1\n");
#endif
}

TEST(ActionTable, AddsActionsAndSeparatorsInLayoutOrder)
{
    Window w;
    const ActionTable table(w.owner, w.prompts, entries, ActionTable::Images::None,
                            ActionTable::Placement::InLayouts);
    QMenu menu;
    table.addTo(menu, {plain, separatorEntry, checked, local});
    const QList<QAction *> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], &table[plain]);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[1]->parent(), &menu);
    EXPECT_EQ(items[2], &table[checked]);
    EXPECT_EQ(items[3], &table[local]);
}
