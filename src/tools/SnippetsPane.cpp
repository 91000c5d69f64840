/*
 * Shows a read-only copy of the snippet tree in a one-column tree view, from which a row's code
 * leaves the pane either as insertRequested or as a drag payload under the script editor's snippet
 * type. The pane owns its own SnippetTree. mirror() refills that tree from a source tree inside
 * the model's reload and then pushes each group's stored Expanded state onto the view. In the
 * other direction, keepExpansionInNodes writes the view's opening and closing back into the nodes.
 * The free helpers work on any QTreeView whose model is a TreeModel over snippet nodes.
 */
#include "tools/SnippetsPane.h"

#include "commands/TreeModel.h"
#include "commands/TreeStream.h"
#include "editor/ScriptEditor.h"
#include "widgets/ActionIcons.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace quillon {

namespace {

// The pane's rows: names, and the open or closed folder for groups.
class SnippetsPaneModel : public TreeModel
{
public:
    // The row text is the node's name, given to TreeModel as its text function.
    SnippetsPaneModel(SnippetTree &tree, QObject *parent)
        : TreeModel(
            tree, [](const TreeNode &node) { return SnippetTree::node(node).data.name; }, parent)
    { }

    // Only the decoration role is answered here: a group gets an open or closed folder by its
    // Expanded state, and a snippet gets no image. Every other role, and an index without a node,
    // goes to TreeModel.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *node = nodeAt(index);
        if (node && role == Qt::DecorationRole) {
            if (!isGroup(node))
                return {};
            // actionIcon draws a new pixmap on each call. The choice follows the node's Expanded
            // state, which keepExpansionInNodes sets before calling nodeChanged.
            return actionIcon(node->hasState(NodeState::Expanded) ? QStringLiteral("FileOpen1")
                                                                  : QStringLiteral("FileClose1"));
        }
        return TreeModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Each row with a node may start a drag; startDrag then decides whether it carries
        // anything.
        return TreeModel::flags(index) | (nodeAt(index) ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
    }
};

} // namespace

void toggleChildlessGroup(QTreeView &view, QMouseEvent *event)
{
    // A double click with another button, or on a view that does not expand on double click,
    // leaves every group alone.
    if (event->button() != Qt::LeftButton || !view.expandsOnDoubleClick())
        return;
    const QModelIndex index = view.indexAt(event->position().toPoint());
    // The cast requires the view's model to be a TreeModel. A point off every row gives no node,
    // which isGroup rejects.
    const TreeNode *node = static_cast<const TreeModel *>(view.model())->nodeAt(index);
    // A group with children was already toggled by QTreeView's own double-click handling, so
    // toggling it here would undo that.
    if (isGroup(node) && node->childCount() == 0)
        view.setExpanded(index, !view.isExpanded(index));
}

void keepExpansionInNodes(QTreeView &view, TreeModel &model,
                          std::function<void(const QModelIndex &, TreeNode *)> collapsed)
{
    // The lambdas hold the model by reference, so the model must outlive the view. The view is the
    // connection context, so the connections end with it.
    QObject::connect(&view, &QTreeView::expanded, &view, [&model](const QModelIndex &index) {
        if (TreeNode *node = model.nodeAt(index)) {
            node->setState(NodeState::Expanded, true);
            model.nodeChanged(node);
        }
    });
    QObject::connect(&view, &QTreeView::collapsed, &view,
                     [&model, collapsed = std::move(collapsed)](const QModelIndex &index) {
                         if (TreeNode *node = model.nodeAt(index)) {
                             node->setState(NodeState::Expanded, false);
                             model.nodeChanged(node);
                             // The callback runs after the node's state has been stored and
                             // announced.
                             collapsed(index, node);
                         }
                     });
}

QString SnippetsPane::snippetMimeType()
{
    return ScriptEditor::snippetMimeType();
}

QString SnippetsPane::snippetCodeOf(const QMimeData *data)
{
    // A null payload or one of another type gives "". Otherwise the bytes are read as UTF-8,
    // matching the toUtf8 in focusedPayload.
    if (!data || !data->hasFormat(snippetMimeType()))
        return {};
    return QString::fromUtf8(data->data(snippetMimeType()));
}

namespace {

// Rows at least as high as one that shows an image.
class EvenRowsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Asks the style for the height of this same row as if it had a decoration and keeps the
    // larger of that and the plain hint. As a result, snippet rows without an image are as tall as
    // group rows with a folder.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem withImage = option;
        initStyleOption(&withImage, index);
        withImage.features |= QStyleOptionViewItem::HasDecoration;
        // With no usable decoration size in the option, 16 by 16 is assumed.
        if (!withImage.decorationSize.isValid() || withImage.decorationSize.isEmpty())
            withImage.decorationSize = QSize(16, 16);
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        size.setHeight(
            std::max(size.height(),
                     style->sizeFromContents(QStyle::CT_ItemViewItem, &withImage, QSize(), widget)
                         .height()));
        return size;
    }
};

} // namespace

void giveEvenRows(QTreeView &view)
{
    // The delegate is parented to the view, which deletes it.
    view.setItemDelegate(new EvenRowsDelegate(&view));
    // Uniform heights let the view measure one row for all, which is only correct because the
    // delegate makes every row equally tall.
    view.setUniformRowHeights(true);
}

SnippetsPane::SnippetsPane(QWidget *parent)
    : QTreeView(parent)
{
    // The tree gets its record handling and node height before the model is built over it.
    setUpSnippetTree(m_tree);
    m_model = new SnippetsPaneModel(m_tree, this);
    setModel(m_model);
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No edit triggers and DragOnly keep the pane read-only: rows cannot be renamed in place or
    // dropped onto.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    giveEvenRows(*this);
    // The collapsed group takes the focus and the selection.
    keepExpansionInNodes(*this, *m_model, [this](const QModelIndex &index, TreeNode *) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    });
}

SnippetsPane::~SnippetsPane() = default;

void SnippetsPane::applyExpanded()
{
    // Walks every node in tree order, including those hidden in collapsed groups, so a nested
    // group is restored even while its parent is closed.
    for (TreeNode *node = m_tree.nextNode(nullptr); node; node = m_tree.nextNode(node)) {
        if (isGroup(node))
            setExpanded(m_model->indexOf(node), node->hasState(NodeState::Expanded));
    }
}

void SnippetsPane::mirror(SnippetTree &source, bool startUp)
{
    // The copy runs inside the model's reload. The view's expansion is then set again from the
    // nodes by applyExpanded.
    m_model->reload([&] { copyTree(source, m_tree); });
    if (startUp) {
        // Only top-level nodes are reset, snippets included; applyExpanded ignores snippets
        // anyway. Deeper groups keep their stored state but stay hidden under their collapsed
        // parent.
        for (int row = 0; row < m_tree.topLevelCount(); ++row)
            m_tree.topLevelNode(row)->setState(NodeState::Expanded, false);
    }
    applyExpanded();
    if (startUp && m_tree.topLevelCount() > 0)
        selectionModel()->setCurrentIndex(m_model->indexOf(m_tree.topLevelNode(0)),
                                          QItemSelectionModel::ClearAndSelect);
}

void SnippetsPane::insertFocused()
{
    const TreeNode *node = m_model->nodeAt(currentIndex());
    // A group, or a snippet without code, inserts nothing: an empty text would still replace
    // the script's selection.
    if (!node || isGroup(node))
        return;
    const QString &code = SnippetTree::node(node)->data.code;
    // An empty code emits nothing, so insertRequested never carries "".
    if (!code.isEmpty())
        emit insertRequested(code);
}

void SnippetsPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handling runs first, as toggleChildlessGroup requires. The double click's press has
    // also made the clicked row current.
    QTreeView::mouseDoubleClickEvent(event);
    toggleChildlessGroup(*this, event);
    // A double click on empty space inserts nothing, even though some row may still be current.
    if (indexAt(event->position().toPoint()).isValid())
        insertFocused();
}

QMimeData *SnippetsPane::focusedPayload() const
{
    const TreeNode *node = m_model->nodeAt(currentIndex());
    // Same rule as insertFocused: groups and snippets with empty code yield no payload.
    if (!node || isGroup(node) || SnippetTree::node(node)->data.code.isEmpty())
        return nullptr;
    // The caller owns the returned object; startDrag hands it to the QDrag.
    auto *data = new QMimeData;
    data->setData(snippetMimeType(), SnippetTree::node(node)->data.code.toUtf8());
    return data;
}

// The view's offered actions are ignored, and only a copy is offered, so the row never leaves the
// pane.
void SnippetsPane::startDrag(Qt::DropActions)
{
    QMimeData *data = focusedPayload();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

} // namespace quillon
