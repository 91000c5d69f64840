/*
 * Exposes a NodeTree as a one-column item model whose indexes carry the tree's nodes as internal
 * pointers. Callers change the tree only inside the callbacks, and each wrapper brackets its
 * callback with the matching begin and end notices (reset, insert, remove, layout change). Each
 * callback must make exactly the change its wrapper announced.
 */
#include "commands/TreeModel.h"

#include "commands/NodeTree.h"

#include <vector>

namespace quillon {

TreeModel::TreeModel(NodeTree &tree, DisplayFunction display, QObject *parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
    , m_display(std::move(display))
{ }

void TreeModel::reload(const std::function<void()> &fill)
{
    beginResetModel();
    fill();
    endResetModel();
}

void TreeModel::insertTopLevel(int row, const std::function<void()> &insert)
{
    beginInsertRows(QModelIndex(), row, row);
    insert();
    endInsertRows();
}

void TreeModel::removeNode(const TreeNode *node, const std::function<void()> &remove)
{
    const QModelIndex index = indexOf(node);
    // The parent and row are read before remove runs, because the begin notice must name the node
    // while it is still in place.
    beginRemoveRows(index.parent(), index.row(), index.row());
    remove();
    endRemoveRows();
}

void TreeModel::reorder(const std::function<void()> &change)
{
    emit layoutAboutToBeChanged();
    // Each persistent index is turned into its node before change runs and mapped back to that
    // node's new row afterwards, so a selected node that moves from row 3 to row 0 stays selected.
    const QModelIndexList before = persistentIndexList();
    std::vector<const TreeNode *> nodes;
    nodes.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        nodes.push_back(nodeAt(index));
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (const TreeNode *node : nodes)
        after << indexOf(node);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TreeModel::nodeChanged(const TreeNode *node)
{
    const QModelIndex index = indexOf(node);
    // indexOf is invalid only for a null node, which then emits nothing.
    if (index.isValid())
        emit dataChanged(index, index);
}

TreeNode *TreeModel::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::indexOf(const TreeNode *node) const
{
    return node ? createIndex(node->row(), 0, const_cast<TreeNode *>(node)) : QModelIndex();
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // A row outside the range gets an invalid index and never reaches child() or topLevelNode().
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    const TreeNode *above = nodeAt(parent);
    return indexOf(above ? above->child(row) : m_tree.topLevelNode(row));
}

QModelIndex TreeModel::parent(const QModelIndex &child) const
{
    const TreeNode *node = nodeAt(child);
    return node ? indexOf(node->parent()) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, so an index in any other column counts as a leaf.
    if (parent.column() > 0)
        return 0;
    const TreeNode *node = nodeAt(parent);
    return node ? node->childCount() : m_tree.topLevelCount();
}

int TreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_display ? m_display(*node) : node->caption();
    case CheckStateByteRole:
        return int(node->checkState());
    default:
        return {};
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace quillon
