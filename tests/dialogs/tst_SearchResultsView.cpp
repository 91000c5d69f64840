#include "dialogs/SearchResultsView.h"

#include "support/ConnectorDotsCheck.h"

#include <QImage>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

FindResult hit(const QString &line, int col, const QString &pattern, int lineNo = 1)
{
    FindResult row;
    row.lineText = line;
    row.col = col;
    row.pattern = pattern;
    row.hitLength = int(pattern.size());
    row.lineNo = lineNo;
    row.prefix = QStringLiteral("(%1): ").arg(lineNo);
    row.documentId = 1;
    return row;
}

FindResultGroup group(const QString &fileName, std::vector<FindResult> hits)
{
    FindResultGroup g;
    g.row.fileName = fileName;
    g.children = std::move(hits);
    return g;
}

// The pane with these rows, none selected, painted.
struct Pane
{
    SearchResultsView view;

    explicit Pane(FindResultTree tree)
    {
        view.resize(500, 300);
        view.showResults(std::move(tree));
        view.selectionModel()->clear();
    }
    QImage image() { return view.viewport()->grab().toImage(); }
    // The whole row of a result, from the viewport's left edge.
    QRect rowRect(const QModelIndex &index)
    {
        const QRect cell = view.visualRect(index);
        return {0, cell.top(), view.viewport()->width(), cell.height()};
    }
    QModelIndex at(int row, int group = -1)
    {
        const FindResultsModel &model = view.results();
        return group < 0 ? model.index(row, 0) : model.index(row, 0, model.index(group, 0));
    }
};

// A tab in a line is drawn as it is measured: the hit after it stands where it stands after a
// blank, not one tab stop further on.
TEST(SearchResultsView, ATabIsDrawnAsWideAsItIsMeasured)
{
    FindResultTree flat;
    for (const QString &line :
         {QStringLiteral("a\tb c"), QStringLiteral("a b c"), QStringLiteral("x")}) {
        FindResultGroup row;
        row.row = hit(line, 2, QStringLiteral("b"));
        flat.push_back(row);
    }
    Pane pane(std::move(flat));
    const QImage image = pane.image();
    const QRect tabbed = pane.rowRect(pane.at(0));
    const QRect blank = pane.rowRect(pane.at(1));
    ASSERT_EQ(tabbed.size(), blank.size());
    EXPECT_EQ(image.copy(tabbed), image.copy(blank));
}

// The connectors: from each result row's middle up to its top and right towards its text, down
// to its bottom while a sibling follows, and its group's line through it while a group follows.
TEST(SearchResultsView, ResultRowsDrawTheirConnectorDots)
{
    Pane pane({group(QStringLiteral("/s/a.vsc"),
                     {hit(QStringLiteral("xcd"), 1, QStringLiteral("cd"), 2),
                      hit(QStringLiteral("cd"), 0, QStringLiteral("cd"), 5)}),
               group(QStringLiteral("/s/b.vsc"),
                     {hit(QStringLiteral("cd"), 0, QStringLiteral("cd"), 1)})});
    const QImage image = pane.image();
    const ConnectorRow rows[] = {
        {"first hit of the first group", pane.at(0, 0), true, true},
        {"last hit of the first group", pane.at(1, 0), false, true},
        {"hit of the last group", pane.at(0, 1), false, false},
    };
    for (const auto &r : rows) {
        expectConnectorDots(image, pane.rowRect(r.index), 18, r.siblingBelow, r.groupBelow, r.name);
    }
    // A group row is the tree's own: no dots of a result row.
    expectNoConnectorDots(image, pane.rowRect(pane.at(0)), 18, "group row");
}

} // namespace
