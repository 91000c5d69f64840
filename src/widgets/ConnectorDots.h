#pragma once

#include <QColor>

class QModelIndex;
class QPainter;
class QRect;
class QTreeView;

namespace quillon {

// The margins of a tree pane's item that the panes drawing rows of their own keep: before the
// item, and before its text.
inline constexpr int ItemMargin = 4;
inline constexpr int ItemTextMargin = 4;

// The least height of a row with connector dots: four dots each way from its middle.
inline constexpr int ConnectorRowHeight = 18;

// The colour of the connector dots, $00BBGGRR 0x99A8AC.
QColor connectorDotColor();

// The whole of a tree row that the view draws at rowRect: from the first column's left edge (so
// it follows the horizontal scroll), as wide as the row or the header, whichever is wider.
QRect wholeRow(const QTreeView &view, const QRect &rowRect);

// The dotted connectors of a row under a group, for panes that draw such rows themselves: dots
// one pixel each, every other pixel, from a point one indent and both margins in from the row's
// left edge (row, at its middle height): up to the row's top and four dots right towards the
// text; down to the row's bottom when a sibling follows the row; and the group's own line,
// half an indent in, through the whole row when a sibling follows the group.
void drawConnectorDots(QPainter &painter, const QRect &row, int indent, const QModelIndex &index);

} // namespace quillon
