#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace quillon {

// The info pane's pages and the rules of its tab row: which page shows the Variables page's check
// boxes, and where they stand.
class InfoPaneModel
{
public:
    // The pages, in the order of their tabs.
    enum Page { CommandInfo = 0, SearchResults = 1, Variables = 2 };
    static constexpr int pageCount = 3;
    static QString caption(Page page);

    static constexpr int builtHeight = 198;
    static constexpr int minimumHeight = 20;
    // Between the last tab and the first box, and between the boxes.
    static constexpr int boxGap = 8;

    // The Variables page's check boxes show only while their page is in front.
    static bool showsVariablesBoxes(Page front) { return front == Variables; }
    // Where the boxes stand: in the tab row (tabRow, in the pane), one after the other from just
    // after the last tab (its right edge in the row), each of its size and centred in the row's
    // height.
    static QList<QRect> variablesBoxPlaces(const QRect &tabRow, int lastTabRight,
                                           const QList<QSize> &boxes);
};

} // namespace quillon
