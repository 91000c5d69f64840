/*
 * Keeps an ordered tree of nodes under a hidden root that NodeTree embeds, so top-level nodes
 * still have a real m_parent, yet parent() reports nullptr for them. insertNode, removeNode,
 * moveNode and sortChildren renumber the sibling list they touch, from the changed position on, so
 * each node's m_row stays equal to its index; nextNode relies on this to reach the next sibling
 * without searching. A parent's HasChildren bit is set when a child is added and cleared when its
 * list becomes empty. Walking and destruction use loops, not recursion.
 */
#include "commands/NodeTree.h"

#include <algorithm>

namespace quillon {

TreeNode::~TreeNode()
{
    // Each node is deleted only after its children were moved to the work list, so no
    // destructor ever runs with children of its own: the stack stays flat at any depth.
    std::vector<std::unique_ptr<TreeNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

TreeNode *TreeNode::parent() const
{
    // The hidden root is never handed out: a node whose m_parent is the root reports no parent, so
    // level() counts from 0 at the top level.
    return (m_parent && !m_parent->m_isRoot) ? m_parent : nullptr;
}

int TreeNode::level() const
{
    // Counts the ancestors below the root; for a child of a top-level node, parent() gives the
    // top-level node, whose parent() is nullptr, so the result is 1.
    int level = 0;
    for (const TreeNode *p = parent(); p; p = p->parent())
        ++level;
    return level;
}

void TreeNode::setState(quint16 bits, bool on)
{
    // The casts bring the int result of the bit operations back to 16 bits; clearing HasChildren
    // (0x0040) from 0x00C1 gives 0x0081.
    m_states = on ? quint16(m_states | bits) : quint16(m_states & ~bits);
}

NodeTree::NodeTree()
{
    // Marks the embedded root so that parent() and nextNode stop at it.
    m_root.m_isRoot = true;
}

NodeTree::~NodeTree() = default;

TreeNode *NodeTree::appendNode(TreeNode *parent)
{
    return insertNode(parent, container(parent)->childCount());
}

TreeNode *NodeTree::insertNode(TreeNode *parent, int row)
{
    TreeNode *owner = container(parent);
    // A row past the end appends and a negative one inserts first; with three children, row 7
    // becomes row 3.
    row = std::clamp(row, 0, owner->childCount());
    std::unique_ptr<TreeNode> node = createNode();
    node->m_nodeHeight = m_defaultNodeHeight;
    node->m_parent = owner;
    TreeNode *result = node.get();
    owner->m_children.insert(owner->m_children.begin() + row, std::move(node));
    // Only rows from the insertion point on shift by one; earlier siblings keep their index.
    renumber(*owner, size_t(row));
    owner->setState(NodeState::HasChildren, true);
    return result;
}

void NodeTree::removeNode(TreeNode *node)
{
    // owns() dereferences the node, hence the null check first; a node of another tree is ignored.
    if (!node || !owns(node))
        return;
    TreeNode *owner = node->m_parent;
    const size_t row = size_t(node->m_row);
    // Erasing the unique_ptr destroys the node with its whole subtree, so every pointer into that
    // subtree dangles afterwards.
    owner->m_children.erase(owner->m_children.begin() + qsizetype(row));
    renumber(*owner, row);
    if (owner->m_children.empty())
        owner->setState(NodeState::HasChildren, false);
}

bool NodeTree::moveNode(TreeNode *node, TreeNode *newParent, int row)
{
    if (!node || !owns(node) || (newParent && !owns(newParent)))
        return false;
    // Climbs from the new parent; meeting node there would make node its own ancestor and cut the
    // subtree off from the root.
    for (const TreeNode *p = newParent; p; p = p->parent()) {
        if (p == node)
            return false;
    }
    TreeNode *oldOwner = node->m_parent;
    const size_t oldRow = size_t(node->m_row);
    // The node is taken out before the target row is clamped, so row counts the new parent's
    // children without node: moving row 0 of three siblings to row 2 of the same parent places it
    // last.
    std::unique_ptr<TreeNode> taken = std::move(oldOwner->m_children[oldRow]);
    oldOwner->m_children.erase(oldOwner->m_children.begin() + qsizetype(oldRow));
    renumber(*oldOwner, oldRow);
    if (oldOwner->m_children.empty())
        oldOwner->setState(NodeState::HasChildren, false);

    TreeNode *owner = container(newParent);
    row = std::clamp(row, 0, owner->childCount());
    taken->m_parent = owner;
    owner->m_children.insert(owner->m_children.begin() + row, std::move(taken));
    renumber(*owner, size_t(row));
    owner->setState(NodeState::HasChildren, true);
    return true;
}

void NodeTree::clear()
{
    // Each top-level node destroys its own subtree iteratively (see ~TreeNode).
    m_root.m_children.clear();
}

void NodeTree::adoptNodes(NodeTree &other)
{
    if (&other == this)
        return;
    // Move assignment destroys this tree's previous nodes and takes other's nodes without moving
    // them in memory.
    m_root.m_children = std::move(other.m_root.m_children);
    // A moved-from vector is only valid, not known to be empty; clearing makes other empty for
    // sure.
    other.m_root.m_children.clear();
    for (auto &child : m_root.m_children)
        child->m_parent = &m_root;
    m_root.setState(NodeState::HasChildren, !m_root.m_children.empty());
    other.m_root.setState(NodeState::HasChildren, false);
}

TreeNode *NodeTree::nextNode(const TreeNode *node) const
{
    if (!node)
        return isEmpty() ? nullptr : m_root.child(0);
    // Pre-order: a node with children continues with its first child.
    if (node->childCount() > 0)
        return node->child(0);
    // Otherwise climbs until some ancestor has a next sibling; the last child of the last
    // top-level node climbs to the root and yields nullptr.
    for (const TreeNode *n = node; n && !n->m_isRoot; n = n->m_parent) {
        const TreeNode *owner = n->m_parent;
        if (n->m_row + 1 < owner->childCount())
            return owner->child(n->m_row + 1);
    }
    return nullptr;
}

qsizetype NodeTree::nodeCount() const
{
    qsizetype count = 0;
    // Walks the whole tree, so the cost grows with the node count.
    for (const TreeNode *n = nextNode(nullptr); n; n = nextNode(n))
        ++count;
    return count;
}

void NodeTree::sortChildren(TreeNode *parent, const LessThan &lessThan)
{
    TreeNode *owner = container(parent);
    std::stable_sort(owner->m_children.begin(), owner->m_children.end(),
                     [&](const std::unique_ptr<TreeNode> &a, const std::unique_ptr<TreeNode> &b) {
                         return lessThan(*a, *b);
                     });
    // A sort may move any child, so every row is rebuilt.
    renumber(*owner, 0);
}

void NodeTree::sortTree(const LessThan &lessThan)
{
    sortChildren(nullptr, lessThan);
    // Sorting a node's children does not change which nodes follow in tree order below it,
    // so one walk visits every parent once.
    for (TreeNode *n = nextNode(nullptr); n; n = nextNode(n)) {
        // A node with fewer than two children has nothing to reorder.
        if (n->childCount() > 1)
            sortChildren(n, lessThan);
    }
}

void NodeTree::initializeNode(TreeNode &node)
{
    // The Initialized bit keeps the handler from running twice for a node; it is set even when no
    // handler is installed.
    if (node.hasState(NodeState::Initialized))
        return;
    if (m_handlers.onInitNode)
        m_handlers.onInitNode(node);
    node.setState(NodeState::Initialized, true);
}

bool NodeTree::owns(const TreeNode *node) const
{
    const TreeNode *n = node;
    // Follows m_parent, which for top-level nodes is the root itself, so the walk ends at the root
    // of whatever tree holds the node.
    while (n->m_parent)
        n = n->m_parent;
    return n == &m_root;
}

void NodeTree::renumber(TreeNode &parent, size_t from)
{
    // Rows before from are unchanged by the caller's edit and keep their values.
    for (size_t i = from; i < parent.m_children.size(); ++i)
        parent.m_children[i]->m_row = int(i);
}

} // namespace quillon
