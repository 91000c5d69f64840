/*
 * Shows the command tree as a flat, single-selection list through a TreeModel that gives each
 * node's name. A private delegate paints each name in its highlighter attribute's colours.
 * attributeIndexOf chooses that attribute by the name's identifier kind, using the user commands
 * at that moment. keyboardSearch gathers quickly typed keys and focuses the first matching row,
 * wrapping round from the current one. Focus changes emit the command's description, and a left
 * double click on a row emits commandActivated.
 */
#include "main/CommandsView.h"

#include "language/HighlighterAttributes.h"
#include "language/KeywordTable.h"
#include "language/UserCommands.h"
#include "main/AsciiText.h"
#include "main/CommandLookup.h"
#include "main/SystemColors.h"
#include "main/TreeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace quillon {

namespace {

// Paints each name in its class's foreground colour (except on the focused row, which keeps the
// focused colours) over a box of the class's background colour, when the class has one.
class CommandDelegate : public QStyledItemDelegate
{
public:
    CommandDelegate(const CommandsView &view, const HighlighterAttributes &attributes)
        : QStyledItemDelegate(const_cast<CommandsView *>(&view))
        , m_view(view)
        , m_attributes(attributes)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The option is copied and filled from the index, and its focus state is dropped so no
        // focus frame is drawn.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.state &= ~QStyle::State_HasFocus;
        // -1 leaves the name in the view's palette colours.
        const int attr = m_view.attributeIndexOf(opt.text);
        if (attr >= 0) {
            const HighlighterAttribute &a = m_attributes.attribute(attr);
            if (const auto back = colorFromValue(a.background)) {
                const int w = opt.fontMetrics.horizontalAdvance(opt.text);
                const QRect text = opt.rect;
                // The box starts one pixel left of and above the text start and ends at its right
                // edge. E.g. with textMargin 3, rect left 10 and text width 40, it spans x 12 to
                // 53.
                painter->fillRect(QRect(QPoint(text.left() - 1 + textMargin(), text.top() - 1),
                                        QPoint(text.left() + textMargin() + w, text.bottom())),
                                  *back);
            }
            // The focused row keeps the palette's colours, so its text still reads on the
            // selection.
            if (index != m_view.currentIndex()) {
                if (const auto fore = colorFromValue(a.foreground)) {
                    opt.palette.setColor(QPalette::Text, *fore);
                    opt.palette.setColor(QPalette::HighlightedText, *fore);
                }
            }
        }
        // With an invalid index, the base paint takes the prepared opt as it is instead of reading
        // the item again.
        QStyledItemDelegate::paint(painter, opt, QModelIndex());
    }

    // Rows are as high as the node asks (13 for the commands), never lower than the font.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (const TreeNode *node = m_view.treeModel().nodeAt(index))
            size.setHeight(std::max(int(node->nodeHeight()), option.fontMetrics.height()));
        return size;
    }

private:
    static int textMargin()
    {
        // The box offset is one pixel past the style's horizontal focus frame margin.
        return QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    }

    const CommandsView &m_view;
    const HighlighterAttributes &m_attributes;
};

} // namespace

CommandsView::CommandsView(CommandTree &pane, const HighlighterAttributes &attributes,
                           const UserCommands &userCommands, QWidget *parent)
    : QTreeView(parent)
    , m_pane(pane)
    , m_userCommands(userCommands)
    , m_model(new TreeModel(
          pane, [](const TreeNode &node) { return CommandTree::node(node).data.name; }, this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    // Uniform heights hold because the delegate gives every row at least the same font height.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // always the database order
    setItemDelegate(new CommandDelegate(*this, attributes));
    // The pane's own text colour, $008000FF.
    QPalette p = palette();
    p.setColor(QPalette::Text, *colorFromValue(quint32(0x008000FF)));
    setPalette(p);
    // Repaint when a class colour changes.
    connect(&attributes, &HighlighterAttributes::attributeChanged, viewport(),
            qOverload<>(&QWidget::update));
}

const CommandTree::Node *CommandsView::focusedCommand() const
{
    // No current row gives an invalid index, and nodeAt then gives null, so the result is nullptr.
    const TreeNode *node = m_model->nodeAt(currentIndex());
    return node ? CommandTree::node(node) : nullptr;
}

void CommandsView::focusRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    // An out-of-range row gives an invalid index and is ignored.
    if (!index.isValid())
        return;
    // ClearAndSelect keeps the one selected row equal to the focused one; currentChanged then
    // emits its description.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int CommandsView::attributeIndexOf(const QString &name) const
{
    const UserCommandSnapshot users = m_userCommands.snapshot();
    // The name is looked up in lower case, and only the kind's low seven bits are compared.
    const int kind = identKind(asciiLower(name), users.get()).kind & 0x7F;
    if (kind == tkNull || kind == tkUnknown)
        return -1;
    return HighlighterAttributes::indexOfKind(kind);
}

void CommandsView::keyboardSearch(const QString &search)
{
    // An empty search is ignored and leaves the timer and collected text as they are.
    if (search.isEmpty())
        return;
    // Keys typed in quick succession add to the text searched for.
    if (!m_searchTimer.isValid() || m_searchTimer.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_search += search;
    m_searchTimer.start();

    // With no rows the loop never runs, so there is no modulo by zero.
    const int count = m_pane.topLevelCount();
    // The search starts at the current row (row -1 gives 0), so the current match holds while more
    // letters are typed. E.g. with 10 rows and row 7 current, rows 7, 8, 9, 0 … 6 are tried.
    const int from = std::max(0, currentIndex().row());
    for (int i = 0; i < count; ++i) {
        const int row = (from + i) % count;
        if (incrementalSearchMatches(m_search, m_pane.topLevelNode(row)->data.name)) {
            focusRow(row);
            return;
        }
    }
}

void CommandsView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // The previously focused row takes its class colour again.
    viewport()->update();
    // An unchanged index emits nothing.
    if (current == previous)
        return;
    if (const TreeNode *node = m_model->nodeAt(current))
        emit focusedCommandChanged(CommandTree::node(node)->data.description);
}

void CommandsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Only a left double click on a row activates; one on empty space does nothing more.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit commandActivated();
}

} // namespace quillon
