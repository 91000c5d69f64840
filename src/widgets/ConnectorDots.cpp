/*
 * Draws the dotted tree connectors that owner-drawn panes paint in their rows, in a fixed grey,
 * and computes the full-width rectangle such a row fills.
 */
#include "widgets/ConnectorDots.h"

#include "widgets/SystemColors.h"

#include <QHeaderView>
#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QTreeView>

#include <algorithm>

namespace quillon {

QColor connectorDotColor()
{
    return *colorFromValue(quint32(0x99A8AC));
}

QRect wholeRow(const QTreeView &view, const QRect &rowRect)
{
    const QHeaderView *header = view.header();
    return {header->sectionViewportPosition(0), rowRect.top(),
            std::max(rowRect.right() + 1, header->length()), rowRect.height()};
}

void drawConnectorDots(QPainter &painter, const QRect &row, int indent, const QModelIndex &index)
{
    painter.save();
    painter.setPen(connectorDotColor());
    // With row.left 0 and indent 20 the dot column is at x 29; with top 0 and height 18 it is at y
    // 9.
    const QPoint p(row.left() + indent + ItemMargin + ItemTextMargin + 1,
                   row.top() + row.height() / 2);
    painter.drawPoint(p);
    for (int d = 2; d <= 8; d += 2)
        painter.drawPoint(p.x() + d, p.y());
    for (int d = 2; p.y() - d >= row.top(); d += 2)
        painter.drawPoint(p.x(), p.y() - d);
    if (index.siblingAtRow(index.row() + 1).isValid()) {
        for (int d = 2; p.y() + d <= row.bottom(); d += 2)
            painter.drawPoint(p.x(), p.y() + d);
    }
    const QModelIndex parent = index.parent();
    if (parent.isValid() && parent.siblingAtRow(parent.row() + 1).isValid()) {
        // In step with the row's own dots, so that the line runs on evenly from row to row.
        const int x = row.left() + indent / 2;
        // The start offset is rounded down to even: from y 9 in a row at top 0, dots begin at y 1
        // and fall on 1, 3, 5 and so on.
        for (int y = p.y() - (p.y() - row.top()) / 2 * 2; y <= row.bottom(); y += 2)
            painter.drawPoint(x, y);
    }
    painter.restore();
}

} // namespace quillon
