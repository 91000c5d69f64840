/*
 * Tests the generic record tree, whose nodes carry an Item holding a name and a sort key. The
 * helpers build trees, print them in a compact bracketed form, and check that every node's row and
 * parent match where it sits. The tests cover node defaults, insert and remove with clamped rows,
 * and subtree moves that refuse cycles and foreign nodes. They also cover taking over another
 * tree's nodes, a stable sort on every level, one-time node initialization, and a chain 100000
 * deep that must be walked, moved and destroyed.
 */
#include "commands/NodeTree.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// order is the key the sort test compares. It defaults to 0 so other tests can leave it out.
struct Item
{
    QString name;
    int order = 0;
};
using Tree = RecordTree<Item>;

// Appends a node under parent (null for top level) and fills in its data in one step.
Tree::Node *add(Tree &tree, TreeNode *parent, const QString &name, int order = 0)
{
    Tree::Node *node = tree.appendNode(parent);
    node->data = {name, order};
    return node;
}

// Names in tree order, children in brackets: "a[b c] d".
QString shape(const Tree &tree)
{
    QString out;
    int lastLevel = 0;
    // nextNode walks in pre-order, starting from null. Going one level deeper opens a bracket
    // instead of writing a space. Going up closes one bracket per level left, then writes a space.
    // For example, c1 at level 2 followed by d at level 0 writes "]] d".
    for (TreeNode *n = tree.nextNode(nullptr); n; n = tree.nextNode(n)) {
        const int level = n->level();
        if (level > lastLevel)
            out += u'[';
        else if (!out.isEmpty())
            out += QString(lastLevel - level, u']') + u' ';
        out += Tree::node(n)->data.name;
        lastLevel = level;
    }
    // Closes the brackets still open after the last node.
    return out + QString(lastLevel, u']');
}

// Rows and parents agree with the structure at every node.
void expectConsistent(const Tree &tree)
{
    // Every child's row must equal its index under its parent, and its parent must be that node.
    // Top-level nodes must have a null parent and their own index as row.
    for (TreeNode *n = tree.nextNode(nullptr); n; n = tree.nextNode(n)) {
        for (int i = 0; i < n->childCount(); ++i) {
            EXPECT_EQ(n->child(i)->row(), i);
            EXPECT_EQ(n->child(i)->parent(), n);
        }
    }
    for (int i = 0; i < tree.topLevelCount(); ++i) {
        EXPECT_EQ(tree.topLevelNode(i)->row(), i);
        EXPECT_EQ(tree.topLevelNode(i)->parent(), nullptr);
    }
}

} // namespace

TEST(NodeTree, NewNodesTakeTheTreeDefaults)
{
    Tree tree;
    // The default height is set before appending so that the new node takes it. The other values
    // checked are the tree's own starting defaults.
    tree.setDefaultNodeHeight(13);
    TreeNode *node = tree.appendNode(nullptr);
    EXPECT_EQ(node->nodeHeight(), 13);
    EXPECT_EQ(node->states(), NodeState::Visible);
    EXPECT_EQ(node->align(), 50);
    EXPECT_EQ(node->checkState(), CheckState::UncheckedNormal);
    EXPECT_EQ(node->checkType(), CheckType::None);
    EXPECT_TRUE(node->caption().isEmpty());
}

TEST(NodeTree, InsertRemoveAndWalkKeepRowsParentsAndOrder)
{
    Tree tree;
    Tree::Node *a = add(tree, nullptr, QStringLiteral("a"));
    add(tree, nullptr, QStringLiteral("d"));
    add(tree, a, QStringLiteral("c"));
    tree.insertNode(a, 0)->data.name = QStringLiteral("b");
    tree.insertNode(nullptr, 99)->data.name = QStringLiteral("e"); // clamped to the end
    Tree::Node *x = tree.insertNode(nullptr, -5); // clamped to the front
    x->data.name = QStringLiteral("x");
    // a->child(1) is c, because b was inserted at row 0 ahead of it.
    add(tree, a->child(1), QStringLiteral("c1"));

    EXPECT_EQ(shape(tree), QStringLiteral("x a[b c[c1]] d e"));
    // Seven nodes: x, a, b, c, c1, d and e. c1 sits two levels below the top.
    EXPECT_EQ(tree.nodeCount(), 7);
    EXPECT_EQ(a->child(1)->child(0)->level(), 2);
    EXPECT_TRUE(a->hasState(NodeState::HasChildren));
    expectConsistent(tree);

    tree.removeNode(x);
    tree.removeNode(a->child(1)); // with its subtree
    EXPECT_EQ(shape(tree), QStringLiteral("a[b] d e"));
    expectConsistent(tree);
    // Removing a's last child clears its HasChildren state.
    tree.removeNode(a->child(0));
    EXPECT_FALSE(a->hasState(NodeState::HasChildren));

    // After clear, a walk from null finds no node.
    tree.clear();
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_EQ(tree.nextNode(nullptr), nullptr);
}

TEST(NodeTree, MoveNodeCarriesTheSubtreeAndRefusesCycles)
{
    Tree tree;
    Tree::Node *a = add(tree, nullptr, QStringLiteral("a"));
    Tree::Node *b = add(tree, a, QStringLiteral("b"));
    Tree::Node *c = add(tree, b, QStringLiteral("c"));
    Tree::Node *d = add(tree, nullptr, QStringLiteral("d"));
    Tree other;
    Tree::Node *foreign = add(other, nullptr, QStringLiteral("f"));

    // Four refused moves: a node into itself, into its own descendant, a node from another tree,
    // and a parent from another tree. Each returns false and leaves the shape untouched.
    EXPECT_FALSE(tree.moveNode(a, a, 0));
    EXPECT_FALSE(tree.moveNode(a, c, 0)); // into its own subtree
    EXPECT_FALSE(tree.moveNode(foreign, a, 0));
    EXPECT_FALSE(tree.moveNode(a, foreign, 0));
    EXPECT_EQ(shape(tree), QStringLiteral("a[b[c]] d"));

    // Moving b carries c along and updates HasChildren on both the old and the new parent.
    EXPECT_TRUE(tree.moveNode(b, d, 0));
    EXPECT_EQ(shape(tree), QStringLiteral("a d[b[c]]"));
    EXPECT_FALSE(a->hasState(NodeState::HasChildren));
    EXPECT_TRUE(d->hasState(NodeState::HasChildren));
    // The row counts the new parent's children without the moved node.
    EXPECT_TRUE(tree.moveNode(a, nullptr, 1));
    EXPECT_EQ(shape(tree), QStringLiteral("d[b[c]] a"));
    // c moves from two levels down to top-level row 0, leaving b childless under d.
    EXPECT_TRUE(tree.moveNode(c, nullptr, 0));
    EXPECT_EQ(shape(tree), QStringLiteral("c d[b] a"));
    expectConsistent(tree);
}

TEST(NodeTree, AdoptNodesTakesTheOtherTreesNodesWhole)
{
    Tree tree;
    add(tree, nullptr, QStringLiteral("old"));
    Tree other;
    Tree::Node *a = add(other, nullptr, QStringLiteral("a"));
    add(other, a, QStringLiteral("b"));
    Tree::Node *c = add(other, nullptr, QStringLiteral("c"));

    // Adopting replaces this tree's nodes, so "old" is gone and only a[b] c remain, while other is
    // left empty.
    tree.adoptNodes(other);
    EXPECT_EQ(shape(tree), QStringLiteral("a[b] c"));
    EXPECT_TRUE(other.isEmpty());
    // The adopted nodes are this tree's own: they can be moved and removed here.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(tree.moveNode(c, a, 0));
    EXPECT_EQ(shape(tree), QStringLiteral("a[c b]"));
    expectConsistent(tree);
    tree.adoptNodes(tree); // itself: nothing changes
    EXPECT_EQ(shape(tree), QStringLiteral("a[c b]"));
}

TEST(NodeTree, SortTreeIsStableOnEveryLevel)
{
    Tree tree;
    Tree::Node *g = add(tree, nullptr, QStringLiteral("g"), 2);
    add(tree, nullptr, QStringLiteral("h"), 1);
    add(tree, nullptr, QStringLiteral("i"), 2);
    add(tree, g, QStringLiteral("x"), 1);
    Tree::Node *y = add(tree, g, QStringLiteral("y"), 0);
    add(tree, g, QStringLiteral("z"), 1);
    add(tree, y, QStringLiteral("q"), 5);
    add(tree, y, QStringLiteral("p"), 4);
    add(tree, y, QStringLiteral("r"), 4);

    // The comparator orders by Item::order, and equal keys keep their insertion order. At the top,
    // h (1) moves first and g, i (both 2) stay in order. Under g, y (0) leads and x, z (both 1)
    // follow in order. Under y, p and r (4) precede q (5).
    tree.sortTree([](const TreeNode &l, const TreeNode &r) {
        return Tree::node(l).data.order < Tree::node(r).data.order;
    });
    EXPECT_EQ(shape(tree), QStringLiteral("h g[y[p r q] x z] i"));
    expectConsistent(tree);
}

TEST(NodeTree, InitializeNodeRunsTheHandlerOnce)
{
    Tree tree;
    int calls = 0;
    // The handler sees the node before it is marked Initialized and may change it. The second
    // initializeNode call finds the flag set and skips the handler.
    tree.setOnInitNode([&](Tree::Node &node) {
        ++calls;
        EXPECT_FALSE(node.hasState(NodeState::Initialized));
        node.setCheckType(CheckType::CheckBox);
    });
    TreeNode *node = tree.appendNode(nullptr);
    tree.initializeNode(*node);
    tree.initializeNode(*node);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(node->hasState(NodeState::Initialized));
    EXPECT_EQ(node->checkType(), CheckType::CheckBox);
}

TEST(NodeTree, VeryDeepTreesAreWalkedAndDestroyedWithoutRecursion)
{
    // Appending each node under the previous one builds a single chain 100000 deep, and "last" is
    // one more top-level node.
    constexpr int depth = 100000;
    auto tree = std::make_unique<Tree>();
    TreeNode *parent = nullptr;
    for (int i = 0; i < depth; ++i)
        parent = tree->appendNode(parent);
    add(*tree, nullptr, QStringLiteral("last"));
    EXPECT_EQ(tree->nodeCount(), depth + 1);

    // A deep subtree removed, a deep subtree moved, then the whole tree destroyed.
    TreeNode *middle = tree->topLevelNode(0);
    // Steps down 50000 levels to the node halfway along the chain.
    for (int i = 0; i < depth / 2; ++i)
        middle = middle->child(0);
    // Moving it under "last" carries the lower 50000-node half of the chain, and it lands at level
    // 1.
    EXPECT_TRUE(tree->moveNode(middle, tree->topLevelNode(1), 0));
    EXPECT_EQ(middle->level(), 1);
    // Removing the first top-level node drops the upper half, which leaves 50000 moved nodes plus
    // "last", or 50001.
    tree->removeNode(tree->topLevelNode(0));
    EXPECT_EQ(tree->nodeCount(), depth / 2 + 1);
    // Destroying the tree frees the remaining 50000-deep chain.
    tree.reset();
}
