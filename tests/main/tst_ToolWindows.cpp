/*
 * Tests ToolWindows, which builds every listed tool window under the main widget on make, shows
 * one when its action fires, deletes them all on destroy, and at program end asks the shown ones
 * whether they may close. Each entry's callbacks append to a shared Recorder, so the tests compare
 * the order of made, shown and asked events.
 */
#include "main/ToolWindows.h"

#include "main/MainActions.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Three tool windows of different types; each records what it was asked, and the close answers
// as `stays` says.
struct Recorder
{
    QStringList events;
    // One answer per entry by position; false lets that window close, so by default none keeps the
    // program running.
    QList<bool> stays = {false, false, false};
};

// The window gets main as parent while keeping the Qt::Window flag, so it is a separate top-level
// window that main owns; with asks false the close callback stays empty and the entry is never
// asked.
ToolWindow entry(Recorder &r, int n, ActionName action, std::function<QWidget *()> make,
                 bool asks = true)
{
    const QString name = QString::number(n);
    ToolWindow w {
        .action = action,
        .make =
            [&r, name, make](QWidget &main) {
                QWidget *window = make();
                window->setParent(&main, Qt::Window);
                r.events << "made " + name;
                return window;
            },
        .show =
            [&r, name](QWidget &window) {
                window.show();
                r.events << "shown " + name;
            },
        .closeForProgramEnd = {},
    };
    if (asks) {
        // Reads r.stays when called, so a test can change the answers after the windows are built;
        // true means the window lets the program end.
        w.closeForProgramEnd = [&r, n, name](QWidget &) {
            r.events << "asked " + name;
            return !r.stays[n];
        };
    }
    return w;
}

class ToolWindowsTest : public ::testing::Test
{
protected:
    QWidget main;
    ScriptedPrompts prompts;
    ActionTable actions {main, prompts, mainActions::table(), ActionTable::Images::None,
                         ActionTable::Placement::InLayouts};
    // Declared before tools because the entries' callbacks hold a reference to it, so it is built
    // before them and destroyed after.
    Recorder r;
    ToolWindows tools {{
        entry(r, 0, mainActions::toolsCommandEditor, [] { return new QWidget; }),
        entry(
            r, 1, mainActions::toolsCodeSnippets, [] { return new QDialog; }, false),
        entry(r, 2, mainActions::toolsHandleFinder, [] { return new QLabel; }),
    }};
};

TEST_F(ToolWindowsTest, TheStartUpMakesEachAndItsCommandShowsIt)
{
    EXPECT_EQ(tools.find<QDialog>(), nullptr);
    tools.make(main, actions);
    EXPECT_EQ(r.events, (QStringList {"made 0", "made 1", "made 2"}));
    ASSERT_NE(tools.find<QDialog>(), nullptr);
    EXPECT_EQ(tools.find<QLabel>()->parentWidget(), &main);

    actions[mainActions::toolsHandleFinder].trigger();
    EXPECT_EQ(r.events.last(), "shown 2");
    EXPECT_TRUE(tools.find<QLabel>()->isVisible());

    QPointer<QDialog> dialog = tools.find<QDialog>();
    tools.destroy();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(tools.find<QLabel>(), nullptr);
}

// The close asks the shown windows that have a question, in the list's order; one that stays
// ends the walk and keeps the program running.
TEST_F(ToolWindowsTest, TheCloseAsksTheShownWindowsInOrderUntilOneStays)
{
    // Entry 1 has no question, so with all shown and none staying only 0 and 2 are asked; in the
    // last case entry 0 is hidden and skipped, and entry 2 stays, so the close returns false.
    const struct
    {
        QList<bool> shown;
        QList<bool> stays;
        QStringList asked;
        bool ends;
    } cases[] = {
        {{false, false, false}, {false, false, false}, {}, true},
        {{true, true, true}, {false, false, false}, {"asked 0", "asked 2"}, true},
        {{true, true, true}, {true, false, false}, {"asked 0"}, false},
        {{false, true, true}, {true, false, true}, {"asked 2"}, false},
    };
    tools.make(main, actions);
    QWidget *windows[] = {tools.find<QWidget>(), tools.find<QDialog>(), tools.find<QLabel>()};
    int n = 0;
    for (const auto &c : cases) {
        for (int i = 0; i < 3; ++i)
            windows[i]->setVisible(c.shown[i]);
        r.stays = c.stays;
        r.events.clear();
        EXPECT_EQ(tools.closeForProgramEnd(), c.ends) << "case " << n;
        EXPECT_EQ(r.events, c.asked) << "case " << n;
        ++n;
    }
}

} // namespace
