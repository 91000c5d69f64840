#include "commands/CommandsView.h"

#include "base/AsciiText.h"
#include "commands/CommandLookup.h"
#include "commands/CommandReference.h"
#include "commands/TreeModel.h"
#include "language/HighlighterAttributes.h"
#include "language/KeywordTable.h"
#include "language/UserCommands.h"
#include "widgets/SystemColors.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace quillon {

int commandAttributeIndex(const QString &name, const UserCommands &userCommands)
{
    const UserCommandSnapshot users = userCommands.snapshot();
    const int kind = identKind(asciiLower(name), users.get()).kind & 0x7F;
    if (kind == TokenKind::Null || kind == TokenKind::Unknown)
        return -1;
    return HighlighterAttributes::indexOfKind(kind);
}

CommandNameDelegate::CommandNameDelegate(QAbstractItemView &view, const TreeModel &model,
                                         const HighlighterAttributes &attributes,
                                         const UserCommands &userCommands)
    : QStyledItemDelegate(&view)
    , m_view(view)
    , m_model(model)
    , m_attributes(attributes)
    , m_userCommands(userCommands)
{ }

void CommandNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus;
    const int attr = m_coloured ? commandAttributeIndex(opt.text, m_userCommands) : -1;
    if (attr >= 0) {
        const HighlighterAttribute &a = m_attributes.attribute(attr);
        if (const auto back = colorFromValue(a.background)) {
            // A box just around the name, wherever the style puts the text (after the check
            // box, when there is one).
            const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
            const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
            const int x = text.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
            const int w = opt.fontMetrics.horizontalAdvance(opt.text);
            painter->fillRect(
                QRect(QPoint(x - 1, opt.rect.top() - 1), QPoint(x + w, opt.rect.bottom())), *back);
        }
        if (index != m_view.currentIndex()) {
            if (const auto fore = colorFromValue(a.foreground)) {
                opt.palette.setColor(QPalette::Text, *fore);
                opt.palette.setColor(QPalette::HighlightedText, *fore);
            }
        }
    }
    // The option is complete; an invalid index keeps the base class from filling it again.
    QStyledItemDelegate::paint(painter, opt, QModelIndex());
}

QSize CommandNameDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const TreeNode *node = m_model.nodeAt(index))
        size.setHeight(std::max(int(node->nodeHeight()), option.fontMetrics.height()));
    return size;
}

int CommandSearch::find(const QString &typed, int focusedRow, const CommandTree &tree)
{
    if (typed.isEmpty())
        return -1;
    if (!m_timer.isValid() || m_timer.elapsed() > QApplication::keyboardInputInterval())
        m_text.clear();
    m_text += typed;
    m_timer.start();

    const int count = tree.topLevelCount();
    const int from = std::max(0, focusedRow);
    for (int i = 0; i < count; ++i) {
        const int row = (from + i) % count;
        if (incrementalSearchMatches(m_text, tree.topLevelNode(row)->data.name))
            return row;
    }
    return -1;
}

CommandsView::CommandsView(const CommandReference &reference,
                           const HighlighterAttributes &attributes, QWidget *parent)
    : QTreeView(parent)
    , m_pane(reference.pane())
    , m_userCommands(reference.userCommands())
    , m_model(reference.paneModel())
{
    setModel(&m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // always the database order
    m_delegate = new CommandNameDelegate(*this, m_model, attributes, m_userCommands);
    setItemDelegate(m_delegate);
    // The scroll bar moves with every caret line's command; filled with its own background it
    // counts as opaque, so its repaint does not repaint the pane's frame and group behind it.
    verticalScrollBar()->setAutoFillBackground(true);
    // The pane's own text colour, $008000FF.
    QPalette p = palette();
    p.setColor(QPalette::Text, *colorFromValue(quint32(0x008000FF)));
    setPalette(p);
    // Repaint when a class colour changes.
    connect(&attributes, &HighlighterAttributes::attributeChanged, viewport(),
            qOverload<>(&QWidget::update));
    // A name that became or stopped being a user command changes its colour.
    connect(&reference, &CommandReference::changed, viewport(),
            [this](CommandReference::Changes what) {
                if (what & CommandReference::Change::UserCommands)
                    viewport()->update();
            });
}

const CommandTree::Node *CommandsView::focusedCommand() const
{
    const TreeNode *node = m_model.nodeAt(currentIndex());
    return node ? CommandTree::node(node) : nullptr;
}

void CommandsView::focusRow(int row)
{
    const QModelIndex index = m_model.index(row, 0);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int CommandsView::attributeIndexOf(const QString &name) const
{
    return commandAttributeIndex(name, m_userCommands);
}

void CommandsView::keyboardSearch(const QString &search)
{
    const int row = m_search.find(search, currentIndex().row(), m_pane);
    if (row >= 0)
        focusRow(row);
}

void CommandsView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // The previously focused row takes its class colour again and the new one the focused
    // colours; only these two rows change, across the whole width of the pane.
    for (const QModelIndex &index : {previous, current}) {
        const QRect cell = visualRect(index);
        if (cell.isValid())
            viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
    }
    if (current == previous)
        return;
    if (const TreeNode *node = m_model.nodeAt(current))
        emit focusedCommandChanged(CommandTree::node(node)->data.description);
}

void CommandsView::verticalScrollbarValueChanged(int value)
{
    // The item view asks where the pointer is, to move the hovered row with the scroll, and
    // under X11 that waits for the server's answer; the hovered row can change only while the
    // pointer is over the pane (the caret following its command scrolls the pane from the
    // editor). The rest of the base's work is fetching more rows, which the model never has.
    if (viewport()->underMouse())
        QTreeView::verticalScrollbarValueChanged(value);
}

void CommandsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Anywhere in the pane, empty space below the rows included: the focused command is meant.
    if (event->button() == Qt::LeftButton)
        emit commandActivated();
}

} // namespace quillon
