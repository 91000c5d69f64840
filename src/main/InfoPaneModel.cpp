/*
 * Gives the tabs their captions and lays out the Variables check boxes in the tab row.
 */
#include "main/InfoPaneModel.h"

namespace quillon {

QString InfoPaneModel::caption(Page page)
{
    switch (page) {
    case CommandInfo:
        return QStringLiteral("Command Info");
    case SearchResults:
        return QStringLiteral("Search Results");
    case Variables:
        return QStringLiteral("Variables");
    }
    return QString();
}

QList<QRect> InfoPaneModel::variablesBoxPlaces(const QRect &tabRow, int lastTabRight,
                                               const QList<QSize> &boxes)
{
    QList<QRect> places;
    // With a row at left 0, a last tab ending at 200 and boxGap 8, the first box starts at 209; a
    // 40-wide box moves the next to 257.
    int left = tabRow.left() + lastTabRight + 1 + boxGap;
    for (const QSize &box : boxes) {
        places.append(
            QRect(QPoint(left, tabRow.top() + (tabRow.height() - box.height()) / 2), box));
        left += box.width() + boxGap;
    }
    return places;
}

} // namespace quillon
