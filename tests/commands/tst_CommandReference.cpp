/*
 * Tests how the command reference tells observers about changes to its commands. One test runs a
 * scripted sequence of steps (open, add, rename, hide, publish, save, delete, store, load). After
 * each step it checks how many change signals came and of which kind, and what the user command
 * list, the pane's own commands and the completion list hold. Edits change the user list at once,
 * but the pane and completion only follow on publish. A second test checks the order of the pane
 * model's reset signals relative to the change signal. The helpers read names from a tree's
 * top-level rows only.
 */
#include "commands/CommandReference.h"
#include "commands/TreeModel.h"
#include "commands/TreeStream.h"

#include "support/FreshCurrentDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

using Change = CommandReference::Change;
using Changes = CommandReference::Changes;

// Each test runs in a fresh, empty current directory, where "Commands.dat" is looked up.
class CommandReferenceTest : public FreshCurrentDirTest
{
};

// Collects top-level names in row order, skipping children. With ownOnly set, it keeps only
// commands whose isDefault is zero, which is how the pane's user commands are told apart from
// shipped ones.
QStringList names(const CommandTree &tree, bool ownOnly)
{
    QStringList result;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const CommandRecord &command = tree.topLevelNode(row)->data;
        if (!ownOnly || command.isDefault == 0)
            result << command.name;
    }
    return result;
}

// Looks a command up by name through names(). It returns null when the name is absent, and with
// duplicate names the first row wins, because indexOf returns the first match.
CommandTree::Node *nodeNamed(CommandReference &reference, const QString &name)
{
    const CommandTree &tree = reference.commands();
    const qsizetype row = names(tree, false).indexOf(name);
    return row < 0 ? nullptr : reference.commands().topLevelNode(int(row));
}

// An empty snapshot yields an empty list rather than being read through.
QStringList userNames(const CommandReference &reference)
{
    const UserCommandSnapshot users = reference.userCommands().snapshot();
    return users ? users->names() : QStringList();
}

// What an observer saw when it was told of a change.
struct Told
{
    Changes what;
    // Both lists are read inside the slot, so they record the state at the moment of the signal,
    // not after the step.
    QStringList users;
    QStringList completion;
};

TEST_F(CommandReferenceTest, ObserversAreToldOfEachChangeOnceItIsDone)
{
    // The shipped names come from a separate database with its own user commands. It is opened
    // inside a block, so both are gone before the reference under test opens.
    QStringList builtIns;
    {
        UserCommands users;
        CommandDatabase db(users);
        ASSERT_EQ(db.open(), QString());
        builtIns = names(db.tree(), false);
    }

    CommandReference reference;
    QList<Told> told;
    // Each signal appends its kind plus the user names and completion read right then. The step
    // loop compares these with the state after the step, which shows that the signal follows the
    // finished change.
    QObject::connect(&reference, &CommandReference::changed, [&](Changes what) {
        told.append({what, userNames(reference), reference.completionNames()});
    });
    // The user's names the completion offers (every shipped one stays in it here).
    const auto ownCompletion = [&] {
        // Strips every shipped name, leaving the user's. This works only while no user name equals
        // a shipped one.
        QStringList own = reference.completionNames();
        own.removeIf([&](const QString &name) { return builtIns.contains(name); });
        return own;
    };

    // Each step gives an action, the signal it must emit and the three lists afterwards. After the
    // first publish, the pane holds $OWN and MINE while the completion holds only MINE. After
    // renaming MINE to OURS, the pane and completion still show MINE until the next publish.
    const struct Step
    {
        const char *what;
        std::function<void()> run;
        Changes expected; // none: no signal
        QStringList users; // the user command names after the step
        QStringList pane; // the user's commands in the pane after the step
        QStringList completion; // the user's names in the completion after the step
    } steps[] = {
        {"open the built-in commands",
         [&] { EXPECT_EQ(reference.open(), QString()); },
         Change::UserCommands,
         {},
         {},
         {}},
        {"add MINE",
         [&] { reference.appendCommand(u"MINE"_s); },
         Change::UserCommands,
         {u"MINE"_s},
         {},
         {}},
        {"add $OWN",
         [&] { reference.appendCommand(u"$OWN"_s); },
         Change::UserCommands,
         {u"$OWN"_s, u"MINE"_s},
         {},
         {}},
        {"sort", [&] { reference.sortCommands(); }, {}, {u"$OWN"_s, u"MINE"_s}, {}, {}},
        {"publish",
         [&] { reference.publish(); },
         Change::Published,
         {u"$OWN"_s, u"MINE"_s},
         {u"$OWN"_s, u"MINE"_s},
         {u"MINE"_s}},
        {"rename MINE to OURS",
         [&] { EXPECT_TRUE(reference.renameCommand(nodeNamed(reference, u"MINE"_s), u"OURS"_s)); },
         Change::UserCommands,
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s, u"MINE"_s},
         {u"MINE"_s}},
        {"hide OURS",
         [&] { CommandDatabase::setShown(nodeNamed(reference, u"OURS"_s), false); },
         {},
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s, u"MINE"_s},
         {u"MINE"_s}},
        // A hidden user command is still a user command, but not in the pane.
        {"publish",
         [&] { reference.publish(); },
         Change::Published,
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s},
         {}},
        {"show OURS",
         [&] { CommandDatabase::setShown(nodeNamed(reference, u"OURS"_s), true); },
         {},
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s},
         {}},
        {"rename the shipped MOV",
         [&] { EXPECT_FALSE(reference.renameCommand(nodeNamed(reference, u"MOV"_s), u"MOVE"_s)); },
         {},
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s},
         {}},
        {"delete the shipped MOV",
         [&] { EXPECT_FALSE(reference.deleteCommand(nodeNamed(reference, u"MOV"_s))); },
         {},
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s},
         {}},
        {"publish",
         [&] { reference.publish(); },
         Change::Published,
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
        {"save to a file",
         [&] { reference.saveFile(path(u"saved.dat"_s)); },
         {},
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
        {"delete OURS",
         [&] { EXPECT_TRUE(reference.deleteCommand(nodeNamed(reference, u"OURS"_s))); },
         Change::UserCommands,
         {u"$OWN"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
        {"store",
         [&] { EXPECT_EQ(reference.store(), QString()); },
         {},
         {u"$OWN"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
        {"load a damaged file",
         [&] {
             // The saved file with its last 100 bytes cut off must make loading throw. The step
             // expects no signal and unchanged lists, so a failed load leaves the commands as they
             // were.
             QFile saved(path(u"saved.dat"_s));
             ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
             QFile damaged(path(u"damaged.dat"_s));
             ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
             damaged.write(saved.readAll().chopped(100));
             damaged.close();
             EXPECT_THROW(reference.loadFile(damaged.fileName()), TreeStreamError);
         },
         {},
         {u"$OWN"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
        {"load the saved file",
         [&] { reference.loadFile(path(u"saved.dat"_s)); },
         Change::UserCommands,
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
        {"publish",
         [&] { reference.publish(); },
         Change::Published,
         {u"$OWN"_s, u"OURS"_s},
         {u"$OWN"_s, u"OURS"_s},
         {u"OURS"_s}},
    };
    // Each step starts with an empty log, so only its own signals are counted, and SCOPED_TRACE
    // names the step in any failure.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        told.clear();
        step.run();
        // A Changes value with no flag set converts to zero, which marks a step that must emit
        // nothing.
        if (step.expected.toInt() != 0) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0].what.toInt(), step.expected.toInt());
            // The observer is told once the change is done: it reads the new state.
            EXPECT_EQ(told[0].users, userNames(reference));
            EXPECT_EQ(told[0].completion, reference.completionNames());
        } else {
            EXPECT_EQ(told.size(), 0);
        }
        // These checks apply whether or not a signal came. For example, the refused rename and
        // delete of the shipped MOV leave every list as before.
        EXPECT_EQ(userNames(reference), step.users);
        EXPECT_EQ(names(reference.pane(), true), step.pane);
        EXPECT_EQ(ownCompletion(), step.completion);
    }
}

TEST_F(CommandReferenceTest, ThePaneModelIsResetWithTheNewRowsBeforeThePublishingIsTold)
{
    CommandReference reference;
    ASSERT_EQ(reference.open(), QString());
    // Hiding the first top-level command before publishing keeps it out of the published pane.
    CommandDatabase::setShown(reference.commands().topLevelNode(0), false);
    QStringList log;
    TreeModel &model = reference.paneModel();
    // Each slot logs the model's row count at its signal, which shows when the rows change
    // relative to the change signal.
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset,
                     [&] { log << u"about to reset, %1 rows"_s.arg(model.rowCount()); });
    QObject::connect(&model, &QAbstractItemModel::modelReset,
                     [&] { log << u"reset, %1 rows"_s.arg(model.rowCount()); });
    QObject::connect(&reference, &CommandReference::changed,
                     [&] { log << u"told, %1 rows"_s.arg(model.rowCount()); });

    // The first publish resets the model from 0 to 146 rows, and the second resets it with the
    // same 146. In both cases the model already holds its new rows when observers are told.
    reference.publish();
    reference.publish();
    const QStringList once {u"about to reset, 0 rows"_s, u"reset, 146 rows"_s, u"told, 146 rows"_s};
    EXPECT_EQ(log.mid(0, 3), once);
    EXPECT_EQ(
        log.mid(3),
        QStringList({u"about to reset, 146 rows"_s, u"reset, 146 rows"_s, u"told, 146 rows"_s}));
    // The model shows the pane's own tree object, not a copy, so its first row is the pane's first
    // command.
    EXPECT_EQ(model.index(0, 0).data().toString(), reference.pane().topLevelNode(0)->data.name);
    EXPECT_EQ(&model.tree(), &reference.pane());
}

} // namespace
