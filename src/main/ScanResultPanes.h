#pragma once

#include "language/ScanResults.h"
#include "language/TokenKinds.h"
#include "language/UserCommands.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QList>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <vector>

namespace quillon {

class HighlighterAttributes;
class ScriptEditor;

// The order of the Labels and Variables panes: by name (ASCII folded to upper case, then code unit
// by code unit, a prefix first) when Sort is checked, else by line. Sorting is stable, so names
// that compare equal, and uses on one line, keep the order they had.
int compareScanNames(QStringView a, QStringView b) noexcept;

// The Labels pane's type-ahead: the typed text and the name agree, ignoring ASCII case, over the
// shorter of the two ("s" matches a typed "st"). Nothing typed matches nothing.
bool labelMatchesTyped(QStringView typed, QStringView name) noexcept;

// The labels of the shown document, one row each.
class LabelsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // A new scan result. Rows that are the same names as before in the same order are updated in
    // place (the selection stays); otherwise the pane starts afresh without a current row.
    void setLabels(QList<ScannedLabel> labels);
    // Re-sorts the rows at once and keeps the selection on its row.
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted; }

    const QList<ScannedLabel> &labels() const { return m_labels; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ScannedLabel> m_labels; // in the order shown
    bool m_sorted = false;
};

// The variables of the shown document: one row per name, its uses below it.
class VariablesModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    // A new scan result. When the names are the same as before in the same order, the uses are
    // updated below them, so open groups stay open and the selection stays; otherwise the pane
    // starts afresh, every group closed and no current row.
    void setGroups(QList<VariableGroup> groups);
    // Re-sorts the groups and the uses within each at once, keeping open groups open.
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted; }

    const QList<VariableGroup> &groups() const { return m_groups; }
    // The group of a name row; null for a use row and an invalid index.
    const VariableGroup *groupAt(const QModelIndex &index) const;
    // The use of a use row; null for a name row and an invalid index.
    const ScannedVariable *useAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<VariableGroup> m_groups; // in the order shown
    bool m_sorted = false;
};

// A piece of a use row as the highlighting paints it: the text of one token, the attribute it is
// painted with (-1: the pane's own colours) and whether it is the variable itself (bold).
struct UseRowSegment
{
    QString text;
    int attribute = -1;
    bool variable = false;

    friend bool operator==(const UseRowSegment &, const UseRowSegment &) = default;
};
// A use row's text cut into tokens as the script highlighting sees it, from a fresh start (not
// inside a comment); the identifier at column is the variable. An embedded NUL keeps the
// attribute of the token before it.
std::vector<UseRowSegment> useRowSegments(QStringView lineText, int column,
                                          const UserCommandSnapshot &userCommands);

// Paints the use rows of the Variables pane in the script's colours, the variable bold; name
// rows, and all rows while colouring is off, as plain text.
class VariableUseDelegate : public QStyledItemDelegate
{
public:
    VariableUseDelegate(const HighlighterAttributes &attributes, const UserCommands *userCommands,
                        QObject *parent = nullptr);

    void setColoured(bool coloured) { m_coloured = coloured; }
    bool isColoured() const { return m_coloured; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const HighlighterAttributes &m_attributes;
    const UserCommands *m_userCommands;
    bool m_coloured = true;
};

// The Labels pane: a flat list in bold, with type-ahead by the start of a label's name. A double
// click (or Enter) on a row asks for a jump to its line.
class LabelsView : public QTreeView
{
    Q_OBJECT

public:
    explicit LabelsView(QWidget *parent = nullptr);
    LabelsModel &labelsModel() { return m_model; }

    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    void jumpRequested(int line);

private:
    LabelsModel m_model;
    QElapsedTimer m_typing; // since the last key of the type-ahead
    QString m_typed;
};

// The Variables pane: names in bold with their uses below them, each use with the dotted
// connectors to its name and its next sibling. A double click on a use jumps to it and selects
// the variable; on a name, the same for its first use.
class VariablesView : public QTreeView
{
    Q_OBJECT

public:
    VariablesView(const HighlighterAttributes &attributes, const UserCommands *userCommands,
                  QWidget *parent = nullptr);
    VariablesModel &variablesModel() { return m_model; }
    VariableUseDelegate &delegate() { return m_delegate; }

Q_SIGNALS:
    // line from 1, column from 0 within the trimmed line text, length of the name.
    void jumpRequested(int line, int column, int length);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    void activate(const QModelIndex &index);

    VariablesModel m_model;
    VariableUseDelegate m_delegate;
};

// A jump of the panes: shows the line in the middle of the editor and, when length > 0, selects
// length characters at column (from 0) after the indent the editor's line has now. Lines and
// columns past the text are clamped to it. The editor takes the focus.
void jumpToScanResult(ScriptEditor &editor, int line, int column = 0, int length = 0);

} // namespace quillon
