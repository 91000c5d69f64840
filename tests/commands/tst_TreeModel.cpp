/*
 * Checks that TreeModel presents a CommandTree as a Qt item model. Rows follow appendNode order at
 * each level, and indexes and nodes map both ways. Each reload call that wraps a change to the
 * tree produces exactly one model reset. One model shows names through a lambda, and the other,
 * built without one, shows captions. QAbstractItemModelTester aborts the test at the first broken
 * model rule.
 */
#include "commands/CommandRecord.h"
#include "commands/TreeModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// A two-level tree: A (with A1, A2), B.
void fill(CommandTree &tree)
{
    tree.clear();
    CommandTree::Node *a = tree.appendNode(nullptr);
    a->data.name = QStringLiteral("A");
    for (const char *name : {"A1", "A2"})
        tree.appendNode(a)->data.name = QLatin1String(name);
    CommandTree::Node *b = tree.appendNode(nullptr);
    b->data.name = QStringLiteral("B");
    b->setCaption(QStringLiteral("caption of B"));
    // A byte no check state names survives as it is.
    b->setCheckState(CheckState(7));
}

TEST(CommandTreeModel, FollowsTheTreeAtEveryLevelAndResetsOncePerReload)
{
    CommandTree tree;
    TreeModel names(tree, [](const TreeNode &node) { return CommandTree::node(node).data.name; });
    TreeModel captions(tree);
    QAbstractItemModelTester tester(&names, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&names, &QAbstractItemModel::modelReset);

    // Filling the tree inside reload counts as a single reset, not one signal for each appended
    // node.
    names.reload([&] { fill(tree); });
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(names.rowCount(), 2);
    const QModelIndex a = names.index(0, 0);
    EXPECT_EQ(names.rowCount(a), 2);
    const QModelIndex a2 = names.index(1, 0, a);
    EXPECT_EQ(a2.data().toString(), QStringLiteral("A2"));
    EXPECT_EQ(names.parent(a2), a);
    EXPECT_EQ(names.nodeAt(a2), tree.topLevelNode(0)->child(1));
    EXPECT_EQ(names.indexOf(tree.topLevelNode(0)->child(1)), a2);
    EXPECT_FALSE(names.index(2, 0).isValid());
    EXPECT_FALSE(names.index(0, 1).isValid());

    const QModelIndex b = names.index(1, 0);
    EXPECT_EQ(b.data().toString(), QStringLiteral("B"));
    EXPECT_EQ(captions.index(1, 0).data().toString(), QStringLiteral("caption of B"));
    // The raw byte 7 comes back through CheckStateByteRole, while Qt::CheckStateRole gives no
    // value for this node.
    EXPECT_EQ(b.data(TreeModel::CheckStateByteRole).toInt(), 7);
    EXPECT_FALSE(b.data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(names.flags(b) & Qt::ItemIsEditable);

    // Clearing the tree is a reload like any other: one more reset, and no rows are left.
    names.reload([&] { tree.clear(); });
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(names.rowCount(), 0);
}

} // namespace
