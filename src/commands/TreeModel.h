#pragma once

#include <QAbstractItemModel>

#include <functional>

namespace quillon {

class NodeTree;
class TreeNode;

// A read-only item model over a node tree, for the panes that show one in a QTreeView. The
// tree is refilled as a whole, so the model is reset once per reload rather than told about
// every node. Rows are the nodes in tree order; the text is the tree's display function of the
// node (its caption when none is given).
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The node's check state as the raw byte the tree keeps, values outside the named ones
    // included.
    static constexpr int CheckStateByteRole = Qt::UserRole + 1;

    using DisplayFunction = std::function<QString(const TreeNode &)>;

    explicit TreeModel(NodeTree &tree, DisplayFunction display = {}, QObject *parent = nullptr);

    NodeTree &tree() const { return m_tree; }

    // Runs fill, which may change the tree in any way, inside one model reset.
    void reload(const std::function<void()> &fill);
    // Runs insert, which adds exactly one top-level node at row, telling the views.
    void insertTopLevel(int row, const std::function<void()> &insert);
    // Runs remove, which removes exactly node (with its subtree), telling the views.
    void removeNode(const TreeNode *node, const std::function<void()> &remove);
    // Runs change, which may reorder nodes but neither adds nor removes any; the views keep
    // their current, selected and edited nodes wherever these move.
    void reorder(const std::function<void()> &change);
    // The node's text, check state or height changed.
    void nodeChanged(const TreeNode *node);

    TreeNode *nodeAt(const QModelIndex &index) const;
    QModelIndex indexOf(const TreeNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    NodeTree &m_tree;
    DisplayFunction m_display;
};

} // namespace quillon
