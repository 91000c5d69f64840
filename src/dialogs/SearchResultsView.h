#pragma once

#include "dialogs/FindResults.h"

#include <QTreeView>

namespace quillon {

// The Search Results pane: the rows of the last search in all open documents. Group rows show
// the document's path in bold; a result row shows its prefix and the trimmed line with the hit
// in bold, with dotted connectors to its group and its next sibling, drawn by the pane itself.
// A double click on a result row asks to go to the hit.
class SearchResultsView : public QTreeView
{
    Q_OBJECT

public:
    explicit SearchResultsView(QWidget *parent = nullptr);

    FindResultsModel &results() { return m_model; }
    // Replaces the rows in one reset, expands the groups and makes the first row current.
    void showResults(FindResultTree tree);

Q_SIGNALS:
    // A result row was double-clicked; the record is valid until the next showResults().
    void resultActivated(const quillon::FindResult &row);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    void activate(const QModelIndex &index);

    FindResultsModel m_model;
};

} // namespace quillon
