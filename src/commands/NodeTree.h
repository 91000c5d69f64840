#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// The program's node trees: the command database, the snippet tree and the label and variable
// panes all keep their rows in a NodeTree. A node carries the tree control's own per-node
// state (the part that the tree stream stores) and, in a RecordTree, the tree's own record.
//
// Trees can be read from files, so nothing here recurses over the depth of a tree: walking,
// sorting and destroying are iterative, and a chain of 100,000 nested nodes is harmless.
namespace quillon {

class RecordReader;
class RecordWriter;

// State bits of a node. Bits not named here (and the transient ones) are kept as they are.
namespace NodeState {
constexpr quint16 Initialized = 0x0001;
constexpr quint16 Expanded = 0x0020;
constexpr quint16 HasChildren = 0x0040;
constexpr quint16 Visible = 0x0080;
constexpr quint16 Selected = 0x0100;
} // namespace NodeState

// The check box state of a node. Stored as the raw byte, so a value outside 0..5 read from a
// file survives unchanged; any value but UncheckedNormal counts as checked where it matters.
enum class CheckState : quint8 {
    UncheckedNormal = 0,
    UncheckedPressed = 1,
    CheckedNormal = 2,
    CheckedPressed = 3,
    MixedNormal = 4,
    MixedPressed = 5,
};

// The kind of check box a node shows; also kept as the raw byte.
enum class CheckType : quint8 {
    None = 0,
    TriStateCheckBox = 1,
    CheckBox = 2,
    RadioButton = 3,
    Button = 4,
};

class TreeNode
{
public:
    TreeNode() = default;
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;
    // Destroys the subtree without recursing, however deep it is.
    virtual ~TreeNode();

    // nullptr for a top-level node.
    TreeNode *parent() const;
    // Index among the parent's children (or among the top-level nodes).
    int row() const { return m_row; }
    int childCount() const { return int(m_children.size()); }
    TreeNode *child(int row) const { return m_children[size_t(row)].get(); }
    // 0 for a top-level node.
    int level() const;

    quint16 states() const { return m_states; }
    void setStates(quint16 states) { m_states = states; }
    bool hasState(quint16 bits) const { return (m_states & bits) == bits; }
    void setState(quint16 bits, bool on);

    // Vertical position of the tree line and expand button within the row, in percent.
    quint8 align() const { return m_align; }
    void setAlign(quint8 align) { m_align = align; }
    CheckState checkState() const { return m_checkState; }
    void setCheckState(CheckState state) { m_checkState = state; }
    CheckType checkType() const { return m_checkType; }
    void setCheckType(CheckType type) { m_checkType = type; }
    quint16 nodeHeight() const { return m_nodeHeight; }
    void setNodeHeight(quint16 height) { m_nodeHeight = height; }
    // The text of the tree's main column.
    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    friend class NodeTree;

    TreeNode *m_parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> m_children;
    int m_row = 0;
    bool m_isRoot = false;
    quint16 m_states = NodeState::Visible;
    quint16 m_nodeHeight = 18;
    quint8 m_align = 50;
    CheckState m_checkState = CheckState::UncheckedNormal;
    CheckType m_checkType = CheckType::None;
    QString m_caption;
};

// The events through which a tree takes part in writing and reading the tree stream.
struct TreeStreamHandlers
{
    // Appends the node's own record; writing nothing leaves the record out of the stream.
    std::function<void(TreeNode &, RecordWriter &)> onSaveNode;
    // Reads the node's own record; the reader is bounded to the record's bytes.
    std::function<void(TreeNode &, RecordReader &)> onLoadNode;
    // A caption read from a stream, handed over like an in-place rename: the node's caption
    // has already been set to the text, and the node's record has already been read.
    std::function<void(TreeNode &, const QString &)> onNewText;
    // Sets up a node that was never initialized (a new node, or one loaded without the
    // initialized bit) before it is written.
    std::function<void(TreeNode &)> onInitNode;
};

// A tree of nodes with children in order. The concrete node type (with the tree's record)
// comes from the derived tree; see RecordTree.
class NodeTree
{
public:
    using LessThan = std::function<bool(const TreeNode &, const TreeNode &)>;

    NodeTree(const NodeTree &) = delete;
    NodeTree &operator=(const NodeTree &) = delete;
    virtual ~NodeTree();

    int topLevelCount() const { return m_root.childCount(); }
    TreeNode *topLevelNode(int row) const { return m_root.child(row); }
    bool isEmpty() const { return m_root.m_children.empty(); }

    // A new last child of parent (nullptr: a new last top-level node), with the tree's
    // default node height and otherwise default state (visible, not initialized).
    // Adding a child sets the parent's HasChildren bit; removing or moving away its last
    // child clears it.
    TreeNode *appendNode(TreeNode *parent);
    // A new node at row of parent's children (row is clamped to 0..childCount).
    TreeNode *insertNode(TreeNode *parent, int row);
    // Removes the node with its subtree.
    void removeNode(TreeNode *node);
    // Moves node with its subtree to row of newParent (nullptr: top level); row counts the
    // children of newParent without node and is clamped. Refused (false) when newParent is
    // node itself or lies inside node's subtree, or when either is not part of this tree.
    bool moveNode(TreeNode *node, TreeNode *newParent, int row);
    void clear();
    // Replaces this tree's nodes by those of other, which is left empty. Both trees must be of
    // the same concrete type. Node pointers of other stay valid and now belong to this tree.
    void adoptNodes(NodeTree &other);

    // The node after node in tree order (parents before children, children in order);
    // nextNode(nullptr) is the first top-level node, and the last node gives nullptr.
    TreeNode *nextNode(const TreeNode *node) const;
    // Number of nodes at all levels.
    qsizetype nodeCount() const;

    // Stable sort of parent's children (nullptr: the top-level nodes).
    void sortChildren(TreeNode *parent, const LessThan &lessThan);
    // Stable sort of every level.
    void sortTree(const LessThan &lessThan);

    quint16 defaultNodeHeight() const { return m_defaultNodeHeight; }
    void setDefaultNodeHeight(quint16 height) { m_defaultNodeHeight = height; }

    // Runs onInitNode for a node that is not initialized yet and marks it initialized.
    void initializeNode(TreeNode &node);

    const TreeStreamHandlers &streamHandlers() const { return m_handlers; }
    void setStreamHandlers(TreeStreamHandlers handlers) { m_handlers = std::move(handlers); }

protected:
    NodeTree();
    // A new detached node of the tree's concrete type.
    virtual std::unique_ptr<TreeNode> createNode() const = 0;

private:
    TreeNode *container(TreeNode *parent) { return parent ? parent : &m_root; }
    bool owns(const TreeNode *node) const;
    static void renumber(TreeNode &parent, size_t from);

    TreeNode m_root;
    quint16 m_defaultNodeHeight = 18;
    TreeStreamHandlers m_handlers;
};

// A node with the tree's record.
template<class Record>
class RecordNode final : public TreeNode
{
public:
    Record data {};
};

// A tree whose every node carries a Record (CommandTreeData, SnippetTreeData, ...). The
// handlers receive the typed node.
template<class Record>
class RecordTree final : public NodeTree
{
public:
    using Node = RecordNode<Record>;

    RecordTree() = default;

    // Every node of this tree is a Node.
    static Node *node(TreeNode *node) { return static_cast<Node *>(node); }
    static Node &node(TreeNode &node) { return static_cast<Node &>(node); }
    static const Node *node(const TreeNode *node) { return static_cast<const Node *>(node); }
    static const Node &node(const TreeNode &node) { return static_cast<const Node &>(node); }

    Node *topLevelNode(int row) const { return node(NodeTree::topLevelNode(row)); }
    Node *appendNode(TreeNode *parent) { return node(NodeTree::appendNode(parent)); }
    Node *insertNode(TreeNode *parent, int row) { return node(NodeTree::insertNode(parent, row)); }

    void setOnSaveNode(std::function<void(Node &, RecordWriter &)> f)
    {
        auto handlers = streamHandlers();
        handlers.onSaveNode = typed(std::move(f));
        setStreamHandlers(std::move(handlers));
    }
    void setOnLoadNode(std::function<void(Node &, RecordReader &)> f)
    {
        auto handlers = streamHandlers();
        handlers.onLoadNode = typed(std::move(f));
        setStreamHandlers(std::move(handlers));
    }
    void setOnNewText(std::function<void(Node &, const QString &)> f)
    {
        auto handlers = streamHandlers();
        handlers.onNewText = typed(std::move(f));
        setStreamHandlers(std::move(handlers));
    }
    void setOnInitNode(std::function<void(Node &)> f)
    {
        auto handlers = streamHandlers();
        handlers.onInitNode = typed(std::move(f));
        setStreamHandlers(std::move(handlers));
    }

protected:
    std::unique_ptr<TreeNode> createNode() const override { return std::make_unique<Node>(); }

private:
    template<class... Args>
    static std::function<void(TreeNode &, Args...)> typed(std::function<void(Node &, Args...)> f)
    {
        if (!f)
            return {};
        return [f = std::move(f)](TreeNode &n, Args... args) {
            f(node(n), std::forward<Args>(args)...);
        };
    }
};

} // namespace quillon
