#include "dialogs/SearchResultsView.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace quillon {

namespace {

// Paints a result row in one line: prefix, the line before the hit, the hit in bold, the rest.
// Group rows are drawn as usual, in bold.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const FindResultsModel *>(index.model());
        const FindResult *row = model ? model->record(index) : nullptr;
        if (!row || !row->isResult()) {
            QStyleOptionViewItem bold(option);
            bold.font.setBold(true);
            QStyledItemDelegate::paint(painter, bold, index);
            return;
        }
        const bool current = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, current ? palette.highlight() : palette.base());
        painter->setPen(current ? palette.highlightedText().color() : palette.text().color());
        QFont normal = option.font;
        QFont bold = normal;
        bold.setBold(true);
        const auto parts = resultSegments(*row);
        int x = option.rect.left() + 2;
        for (int i = 0; i < 4; ++i) {
            const QFont &font = i == 2 ? bold : normal;
            painter->setFont(font);
            const QRect area(x, option.rect.top(), option.rect.right() - x, option.rect.height());
            painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              parts[size_t(i)]);
            x += QFontMetrics(font).horizontalAdvance(parts[size_t(i)]);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const auto *model = qobject_cast<const FindResultsModel *>(index.model());
        if (const FindResult *row = model ? model->record(index) : nullptr;
            row && row->isResult()) {
            QFont bold = option.font;
            bold.setBold(true);
            const auto parts = resultSegments(*row);
            const QFontMetrics normal(option.font);
            size.setWidth(4 + normal.horizontalAdvance(parts[0] + parts[1] + parts[3])
                          + QFontMetrics(bold).horizontalAdvance(parts[2]));
            size.setHeight(std::max(size.height(), normal.height() + 2));
        }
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

} // namespace quillon
