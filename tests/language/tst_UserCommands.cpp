/*
 * Checks two things. The first is that UserCommandSet keeps its names sorted, drops duplicates
 * that differ only in ASCII case and matches lookups case-insensitively for ASCII only. The second
 * is that UserCommands publishes a new immutable set for each change that has an effect, while
 * snapshots taken earlier keep their contents and changes with no effect keep the same snapshot
 * pointer.
 */
#include "language/UserCommands.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(UserCommands, SetIsSortedWithoutCaseDuplicatesAndIgnoresOnlyAsciiCase)
{
    const UserCommandSet set(
        {u"zeta"_s, u"MyCmd"_s, u"ALPHA"_s, u"MYCMD"_s, u"A_B"_s, u"AB"_s, u"\u00e9t\u00e9"_s});
    // The first spelling wins: MyCmd stays and MYCMD is dropped. The order matches comparing
    // upper-cased code units, so A_B follows ALPHA because '_' sorts after the letters, and the
    // non-ASCII name comes last.
    EXPECT_EQ(
        set.names(),
        QStringList({u"AB"_s, u"ALPHA"_s, u"A_B"_s, u"MyCmd"_s, u"zeta"_s, u"\u00e9t\u00e9"_s}));
    for (const QString &name : {u"mycmd"_s, u"MYCMD"_s, u"Zeta"_s, u"a_b"_s, u"\u00e9T\u00e9"_s})
        EXPECT_TRUE(set.contains(name)) << name.toStdString();
    // An empty name and proper prefixes or extensions never match, and upper-case É differs from é
    // because case folding stops at ASCII.
    for (const QString &name : {u"mycm"_s, u"mycmdx"_s, u""_s, u"\u00c9T\u00c9"_s, u"zet"_s})
        EXPECT_FALSE(set.contains(name)) << name.toStdString();
    EXPECT_FALSE(UserCommandSet().contains(u"x"));
}

TEST(UserCommands, ChangesPublishNewSetsAndLeaveSnapshotsAlone)
{
    UserCommands commands;
    // Before the first change there is no set at all, not an empty one.
    EXPECT_EQ(commands.snapshot(), nullptr);

    commands.add(u"FOO"_s);
    const UserCommandSnapshot first = commands.snapshot();
    commands.add(u"BAR"_s);
    commands.add(u"foo"_s); // already there
    EXPECT_EQ(commands.snapshot()->names(), QStringList({u"BAR"_s, u"FOO"_s}));
    EXPECT_EQ(first->names(), QStringList({u"FOO"_s}));

    commands.rename(u"bar", u"BAZ"_s);
    EXPECT_EQ(commands.snapshot()->names(), QStringList({u"BAZ"_s, u"FOO"_s}));
    const UserCommandSnapshot beforeNoOp = commands.snapshot();
    commands.rename(u"QUX", u"QUUX"_s); // not a user command: nothing changes
    commands.remove(u"nothere");
    // A rename or removal of an absent name publishes nothing, so the pointer stays equal.
    EXPECT_EQ(commands.snapshot(), beforeNoOp);

    commands.remove(u"Foo");
    EXPECT_EQ(commands.snapshot()->names(), QStringList({u"BAZ"_s}));

    commands.clear();
    // Clearing publishes an empty set rather than returning to null.
    ASSERT_NE(commands.snapshot(), nullptr);
    EXPECT_TRUE(commands.snapshot()->isEmpty());

    commands.setNames({u"B"_s, u"A"_s});
    EXPECT_EQ(commands.snapshot()->names(), QStringList({u"A"_s, u"B"_s}));
}

} // namespace
