#pragma once

#include "dialogs/SearchEngine.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace quillon {

// One row of the Search Results pane. A group row names a document's file (empty for an
// untitled one) and nothing else; a result row names the document that holds the hit by its
// never-reused id, so a row of a closed document can never lead into another one.
struct FindResult
{
    QString fileName; // group rows
    QString pattern; // the engine's pattern at the time of the search
    QString lineText; // the hit's line without leading and trailing characters 0..32
    QString prefix; // "(12): ", or "Untitled1(12): " when results are not grouped
    // The hit's start in lineText: its 0-based column in the whole line minus the characters
    // trimmed from the line's start. Negative for a hit that starts in the leading blanks, at or
    // past lineText's end for one in the trailing blanks.
    qint32 col = 0;
    qint32 lineNo = 0; // 1-based
    qint32 hitLength = 0; // what the engine matched (a regular expression's hit need not be
                          // as long as the pattern)
    quint64 documentId = 0; // 0 for a group row

    bool isResult() const { return documentId != 0; }
};

// A document as searched: its lines joined by CR LF, and what the rows show of it.
struct SearchedDocument
{
    QString text;
    QString fileName;
    QString caption;
    quint64 id = 0;
};

// The rows of a search in all documents: with grouping, top-level group rows (only for
// documents with hits) each holding its result rows; without, the result rows at the top level.
struct FindResultGroup
{
    FindResult row;
    std::vector<FindResult> children;
};
using FindResultTree = std::vector<FindResultGroup>;

// The 1-based (column, line) of a 0-based index into lines joined with a two-character break
// after every line. An index on a line's CR gives column length + 1, on its LF length + 2; an
// index past the last line gives column 1 of line count + 1.
std::pair<int, int> charIndexToLineCol(const QStringList &lines, int index);

// Removes the characters 0..32 at both ends (not Unicode blanks); lead gets the number removed
// at the start.
QString trimControlsAndBlanks(QStringView text, int *lead = nullptr);

// Searches every document in order with engine, whose options and pattern are set. Hits that
// lie past the last line (a hit of no length after a final line break, any hit in an empty
// document) are left out.
FindResultTree findInDocuments(const QList<SearchedDocument> &documents, SearchEngine &engine,
                               bool grouped);

// The parts a result row is painted in: prefix, the text before the hit, the hit (bold) and the
// rest; col and length are clamped to the line, so no part is ever out of range.
std::array<QString, 4> resultSegments(const FindResult &row);

// A search history: newest first, no two entries equal when the case of ASCII letters is
// ignored. Adds text on top (an empty text adds nothing).
void addToHistory(QStringList &history, const QString &text);

// The Search Results pane's rows. Filled as a whole in one reset; no sorting. The display text
// is the file name (group rows) and empty for result rows, which the pane paints itself.
class FindResultsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    void setResults(FindResultTree tree);
    const FindResultTree &results() const { return m_tree; }
    // The row's record; null for an invalid index.
    const FindResult *record(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    FindResultTree m_tree;
};

} // namespace quillon
