#include "dialogs/SearchResultsView.h"

#include "widgets/ConnectorDots.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quillon {

namespace {

// The pane's geometry: the indent of a level; a result row's text starts after two indents and
// the item's margins, whatever its level.
constexpr int indent = 18;
constexpr int resultTextX = 2 * indent + ItemMargin + ItemTextMargin;

// The text of a part as it is drawn and measured: a tab as one blank, as a line of text draws
// it, so that measuring and drawing agree.
QString shown(const QString &part)
{
    QString text = part;
    text.replace(u'\t', u' ');
    return text;
}

const FindResult *resultRow(const QModelIndex &index)
{
    const auto *model = qobject_cast<const FindResultsModel *>(index.model());
    const FindResult *row = model ? model->record(index) : nullptr;
    return row && row->isResult() ? row : nullptr;
}

// Walks a result row's text as it is drawn, left to right: prefix, the line before the hit, the
// hit in bold, the rest; each piece with its font and its x from the text's start. Measuring and
// drawing both go through here, so a new piece changes this one place. Returns the whole width.
template<typename Piece>
int walkResultText(const FindResult &row, const QFont &font, Piece &&piece)
{
    QFont bold = font;
    bold.setBold(true);
    const auto parts = resultSegments(row);
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QFont &partFont = i == 2 ? bold : font;
        const QString text = shown(parts[i]);
        piece(text, partFont, x);
        x += QFontMetrics(partFont).horizontalAdvance(text);
    }
    return x;
}

int resultTextWidth(const FindResult &row, const QFont &font)
{
    return walkResultText(row, font, [](const QString &, const QFont &, int) {});
}

// Group rows are drawn as usual, in bold; result rows are drawn by the view (drawRow), and only
// measured here.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem bold(option);
        bold.font.setBold(true);
        QStyledItemDelegate::paint(painter, bold, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least as tall as the dots of a connector need.
        size.setHeight(
            std::max({size.height(), QFontMetrics(option.font).height() + 2, ConnectorRowHeight}));
        // A result row is drawn from its left edge, the item from after its level's indent.
        if (const FindResult *row = resultRow(index))
            size.setWidth(resultTextX - indent + resultTextWidth(*row, option.font) + ItemMargin);
        return size;
    }
};

} // namespace

SearchResultsView::SearchResultsView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("vstFind"));
    setHeaderHidden(true);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setIndentation(indent);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setItemDelegate(new ResultDelegate(this));
    setModel(&m_model);
    connect(this, &QTreeView::doubleClicked, this, &SearchResultsView::activate);
}

void SearchResultsView::showResults(FindResultTree tree)
{
    m_model.setResults(std::move(tree));
    expandAll();
    const QModelIndex first = m_model.index(0, 0);
    if (first.isValid())
        setCurrentIndex(first);
}

void SearchResultsView::activate(const QModelIndex &index)
{
    const FindResult *row = m_model.record(index);
    if (row && row->isResult())
        emit resultActivated(*row);
}

// A result row is drawn whole, from the row's left edge: the background, the prefix, the line
// with the hit in bold, and the dotted connectors to its parent and its next sibling.
void SearchResultsView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const FindResult *row = resultRow(index);
    if (!row) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const QRect rect = wholeRow(*this, option.rect);
    const bool current = selectionModel() && selectionModel()->isSelected(index);
    const QPalette &palette = option.palette;
    painter->save();
    painter->fillRect(rect, current ? palette.highlight() : palette.base());
    painter->setPen(current ? palette.highlightedText().color() : palette.text().color());
    const int left = rect.left() + resultTextX;
    walkResultText(*row, option.font, [&](const QString &text, const QFont &font, int x) {
        painter->setFont(font);
        const QRect area(left + x, rect.top(), std::max(0, rect.right() - left - x), rect.height());
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    });
    painter->restore();
    drawConnectorDots(*painter, rect, indent, index);
}

} // namespace quillon
