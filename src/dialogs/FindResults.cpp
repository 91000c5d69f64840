/*
 * Turns a search over documents into rows for the Search Results pane and serves those rows as a
 * two-level item model. findInDocuments runs the engine over each document's CR LF text, maps each
 * hit to its line, trims that line once and builds FindResult rows, either under one group row per
 * document or flat at the top level. FindResultsModel takes the tree whole in setResults; index,
 * parent and rowCount tell the levels apart by the internal id. resultSegments splits a row for
 * painting, and addToHistory keeps a newest-first history.
 */
#include "dialogs/FindResults.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace quillon {

std::pair<int, int> charIndexToLineCol(const QStringList &lines, int index)
{
    qsizetype start = 0;
    for (int line = 0; line < lines.size(); ++line) {
        const qsizetype length = lines[line].size();
        // A line owns its length plus the two break characters. Lines "ab","c": index 3 (the LF)
        // gives 0+2+2 > 3, so (4,1); index 4 moves start to 4 and gives (1,2).
        if (start + length + 2 > index)
            return {int(index - start) + 1, line + 1};
        start += length + 2;
    }
    return {1, int(lines.size()) + 1};
}

QString trimControlsAndBlanks(QStringView text, int *lead)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Both loops stop at from == to, so an all-blank text gives an empty string and lead equal to
    // the whole length.
    while (from < to && text[from].unicode() <= 32)
        ++from;
    while (to > from && text[to - 1].unicode() <= 32)
        --to;
    if (lead)
        *lead = int(from);
    return text.sliced(from, to - from).toString();
}

FindResultTree findInDocuments(const QList<SearchedDocument> &documents, SearchEngine &engine,
                               bool grouped)
{
    FindResultTree tree;
    const QString pattern = engine.pattern();
    const QLatin1String lineBreak("\r\n");
    for (const SearchedDocument &document : documents) {
        const QString &text = document.text;
        const int count = engine.findAll(text);
        // An empty text is skipped even if the engine reports hits, as a zero-length match could.
        if (count == 0 || text.isEmpty())
            continue;
        std::vector<FindResult> rows;
        rows.reserve(size_t(count));
        // Hits come in ascending order: the walk over the lines goes on from the last hit's line.
        qsizetype lineStart = 0;
        // lineEnd is the current line's CR, or the text's end on the last line.
        qsizetype lineEnd = text.indexOf(lineBreak);
        bool lastLine = lineEnd < 0;
        if (lastLine)
            lineEnd = text.size();
        int lineNo = 1;
        QString lineText;
        int lead = 0;
        int lineOfText = 0;
        for (int j = 0; j < count; ++j) {
            // The engine's result is 1-based; p is the 0-based hit start.
            const qsizetype p = engine.result(j) - 1;
            // A hit on the CR or LF stays on the current line. "ab\r\ncd" with p 4: lineStart 4,
            // lineEnd 6, lineNo 2.
            while (p >= lineEnd + 2 && !lastLine) {
                lineStart = lineEnd + 2;
                lineEnd = text.indexOf(lineBreak, lineStart);
                lastLine = lineEnd < 0;
                if (lastLine)
                    lineEnd = text.size();
                ++lineNo;
            }
            // Hits ascend, so every later hit would lie past the end too; rows found so far are
            // kept.
            if (p >= lineEnd + 2)
                break; // past the last line
            // Trimmed once per line; lead stays valid for every hit on it.
            if (lineOfText != lineNo) {
                lineText = trimControlsAndBlanks(
                    QStringView(text).sliced(lineStart, lineEnd - lineStart), &lead);
                lineOfText = lineNo;
            }
            FindResult row;
            row.pattern = pattern;
            row.lineText = lineText;
            // Line "  foo", hit at 'f': 2 - 2 gives col 0.
            row.col = qint32(p - lineStart) - lead;
            row.lineNo = lineNo;
            row.hitLength = engine.length(j);
            row.documentId = document.id;
            row.prefix = QLatin1Char('(') + QString::number(lineNo) + QLatin1String("): ");
            if (!grouped)
                row.prefix.prepend(document.caption);
            rows.push_back(std::move(row));
        }
        // Empty only when the first hit already lay past the last line.
        if (rows.empty())
            continue;
        if (grouped) {
            FindResultGroup group;
            // documentId stays 0, so isResult() is false for the group row.
            group.row.fileName = document.fileName;
            group.children = std::move(rows);
            tree.push_back(std::move(group));
        } else {
            for (FindResult &row : rows)
                tree.push_back({std::move(row), {}});
        }
    }
    return tree;
}

std::array<QString, 4> resultSegments(const FindResult &row)
{
    const qsizetype size = row.lineText.size();
    const qsizetype from = std::clamp<qsizetype>(row.col, 0, size);
    // lineText size 5, col 4, hitLength 3: from 4, to 5; col -1 gives from 0.
    const qsizetype to = std::clamp<qsizetype>(qsizetype(row.col) + row.hitLength, from, size);
    const QStringView text(row.lineText);
    return {row.prefix, text.first(from).toString(), text.sliced(from, to - from).toString(),
            text.sliced(to).toString()};
}

void addToHistory(QStringList &history, const QString &text)
{
    if (text.isEmpty())
        return;
    // Every ASCII-case variant goes before prepending, so the newest spelling wins.
    history.removeIf([&](const QString &entry) { return asciiEqualsNoCase(entry, text); });
    history.prepend(text);
}

void FindResultsModel::setResults(FindResultTree tree)
{
    beginResetModel();
    m_tree = std::move(tree);
    endResetModel();
}

// A top-level row's internal id is 0; a child's is its group's row + 1.
const FindResult *FindResultsModel::record(const QModelIndex &index) const
{
    // Indexes of another model are refused before their internal id is read.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const quintptr group = index.internalId();
    if (group == 0)
        return &m_tree[size_t(index.row())].row;
    return &m_tree[group - 1].children[size_t(index.row())];
}

QModelIndex FindResultsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_tree.size()) ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    // Only top-level rows have children; a child's id row + 1 lets parent() rebuild its group's
    // index.
    if (parent.internalId() != 0)
        return {};
    const auto &children = m_tree[size_t(parent.row())].children;
    return row < int(children.size()) ? createIndex(row, 0, quintptr(parent.row()) + 1)
                                      : QModelIndex();
}

QModelIndex FindResultsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int FindResultsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_tree.size());
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    return int(m_tree[size_t(parent.row())].children.size());
}

int FindResultsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant FindResultsModel::data(const QModelIndex &index, int role) const
{
    const FindResult *row = record(index);
    if (!row || role != Qt::DisplayRole)
        return {};
    // Result rows leave fileName empty, so they show nothing here.
    return row->fileName;
}

} // namespace quillon
