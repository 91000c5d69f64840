/*
 * Models and views for the Labels and Variables panes: a flat list of labels, and a two-level tree
 * of variable names over their uses. New scan results come in through setLabels and setGroups,
 * which first sort them by the current rule (by name, or by line) and then either reset the model
 * when the names differ or report only the rows that changed, so the views keep their place.
 * setSorted reorders the rows in place and carries persistent indexes along. The delegate paints
 * use rows as tokens coloured by the highlighter attributes, and a double-click in either view
 * emits jumpRequested, which jumpToScanResult turns into a centred line and a selection.
 */
#include "main/ScanResultPanes.h"

#include "base/AsciiText.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/ScriptTokenizer.h"
#include "widgets/ConnectorDots.h"
#include "widgets/SystemColors.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quillon {

// The one name order that all sorting here uses; a negative result puts a before b.
int compareScanNames(QStringView a, QStringView b) noexcept
{
    return asciiCompareNoCase(a, b);
}

// An empty typed text never matches, so an empty search selects nothing.
bool labelMatchesTyped(QStringView typed, QStringView name) noexcept
{
    if (typed.isEmpty())
        return false;
    // Only the shorter length is compared: typed "lo" against "Loop" compares two characters, and
    // typed "loops" against "loop" compares "loop" with "loop", so it still matches.
    const qsizetype n = std::min(typed.size(), name.size());
    return asciiEqualsNoCase(typed.first(n), name.first(n));
}

namespace {

// Labels, variable groups and uses all carry a name and a line, so one rule serves every level: by
// name when sorted, otherwise by line.
template<typename Row>
bool rowBefore(const Row &a, const Row &b, bool sorted)
{
    return sorted ? compareScanNames(a.name, b.name) < 0 : a.line < b.line;
}

// The order rows take when sorted by the rule: order[newRow] = oldRow. Stable, so rows that
// compare equal keep the order they have.
template<typename Row>
std::vector<int> sortedOrder(const QList<Row> &rows, bool sorted)
{
    // The indexes 0, 1, 2, ... are sorted by the rows they point at, so rows itself never moves;
    // names b, a, c give order {1, 0, 2}.
    std::vector<int> order(std::size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rowBefore(rows[a], rows[b], sorted); });
    return order;
}

template<typename Row>
auto byRule(bool sorted)
{
    // Fixes the rule in a comparator for sorting whole rows.
    return [sorted](const Row &a, const Row &b) { return rowBefore(a, b, sorted); };
}

template<typename Row>
bool inOrder(const QList<Row> &rows, bool sorted)
{
    return std::is_sorted(rows.cbegin(), rows.cend(), byRule<Row>(sorted));
}

// Sorts rows by the rule, stably. The scans give rows in line order, so most often there is
// nothing to do: looking first keeps the list shared with the scan's result instead of copying it.
template<typename Row>
void sortRows(QList<Row> &rows, bool sorted)
{
    if (!inOrder(std::as_const(rows), sorted))
        std::stable_sort(rows.begin(), rows.end(), byRule<Row>(sorted));
}

template<typename Row>
QList<Row> reordered(const QList<Row> &rows, const std::vector<int> &order)
{
    // Row i of the result is rows[order[i]]: with order {1, 0, 2}, rows b, a, c become a, b, c.
    QList<Row> result;
    result.reserve(rows.size());
    for (int old : order)
        result.append(rows[old]);
    return result;
}

template<typename Row>
bool sameNames(const QList<Row> &a, const QList<Row> &b)
{
    // True only for lists of equal length whose names match pairwise in order; lines and other
    // fields are not compared.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Row &x, const Row &y) { return x.name == y.name; });
}

} // namespace

// --- Labels
// ---------------------------------------------------------------------------------------

void LabelsModel::setLabels(QList<ScannedLabel> labels)
{
    // Sorted first, so the new list lines up row for row with m_labels, which is kept in the same
    // order.
    sortRows(labels, m_sorted);
    // Same names in the same rows: nothing moves, so only the data is reported changed, over every
    // row; an identical list emits nothing.
    if (sameNames(labels, m_labels)) {
        if (labels != m_labels) {
            m_labels = std::move(labels);
            emit dataChanged(index(0), index(int(m_labels.size()) - 1));
        }
        return;
    }
    // Names added, removed or renamed reset the model, which invalidates the views' persistent
    // indexes and so their selection.
    beginResetModel();
    m_labels = std::move(labels);
    endResetModel();
}

void LabelsModel::setSorted(bool sorted)
{
    // An unchanged rule emits no layout signals.
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    const std::vector<int> order = sortedOrder(m_labels, m_sorted);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRowOf inverts order, giving each old row its new row: order {2, 0, 1} gives newRowOf {1,
    // 2, 0}.
    std::vector<int> newRowOf(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        newRowOf[std::size_t(order[row])] = int(row);
    m_labels = reordered(m_labels, order);
    // Between the two layout signals the persistent indexes, such as the view's current and
    // selected rows, move to where their labels went, so the selection follows the label.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &old : before)
        after.append(index(newRowOf[std::size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int LabelsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_labels.size());
}

QVariant LabelsModel::data(const QModelIndex &index, int role) const
{
    // Only names are shown; any other role, or an index from another model, gives an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return m_labels[index.row()].name;
}

// --- Variables
// ------------------------------------------------------------------------------------

// Name rows carry 0 as their internal id, use rows the row of their name plus one.
QModelIndex VariablesModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    // A use row's id is its group's row plus one: the third use of group 4 is row 2 with id 5.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex VariablesModel::parent(const QModelIndex &child) const
{
    // A name row, or an invalid index, has no parent; a use row's id minus one gives its group's
    // row, rebuilt at column 0 with id 0.
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int VariablesModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Uses have no children, and only column 0 of a name row has any, which keeps the tree at two
    // levels.
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return int(m_groups[parent.row()].uses.size());
}

int VariablesModel::columnCount(const QModelIndex &) const
{
    return 1;
}

const VariableGroup *VariablesModel::groupAt(const QModelIndex &index) const
{
    // Null unless the index is a name row of this model, so callers may pass any index and test
    // the result.
    if (!index.isValid() || index.model() != this || index.internalId() != 0)
        return nullptr;
    return &m_groups[index.row()];
}

const ScannedVariable *VariablesModel::useAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() == 0)
        return nullptr;
    // The id minus one picks the group, and the index's own row picks the use within it.
    return &m_groups[int(index.internalId() - 1)].uses[index.row()];
}

QVariant VariablesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    // Past checkIndex, an index that is not a name row is a use row of this model, so useAt
    // returns a use here.
    if (const VariableGroup *group = groupAt(index))
        return group->name;
    return useAt(index)->lineText;
}

void VariablesModel::setGroups(QList<VariableGroup> groups)
{
    // Groups, then each group's uses, are put in the current order so they can be compared with
    // m_groups row for row.
    sortRows(groups, m_sorted);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Read first, so that the groups are not copied when their uses are in order.
        if (!inOrder(std::as_const(groups)[i].uses, m_sorted))
            sortRows(groups[i].uses, m_sorted);
    }
    // Any difference in the groups' names, count or order resets the model.
    if (!sameNames(groups, m_groups)) {
        beginResetModel();
        m_groups = std::move(groups);
        endResetModel();
        return;
    }
    // The same names: each group's rows grow or shrink at their end, then take the new uses.
    for (int i = 0; i < m_groups.size(); ++i) {
        VariableGroup &shown = m_groups[i];
        VariableGroup &fresh = groups[i];
        // An unchanged group emits nothing.
        if (shown == fresh)
            continue;
        const QModelIndex parent = index(i, 0);
        const int oldCount = int(shown.uses.size());
        const int newCount = int(fresh.uses.size());
        // Rows change only at the end so the counts match before the group is replaced: 5 uses
        // becoming 3 remove rows 3 to 4, while 3 becoming 5 insert rows 3 to 4.
        if (newCount < oldCount) {
            beginRemoveRows(parent, newCount, oldCount - 1);
            shown.uses.resize(newCount);
            endRemoveRows();
        } else if (newCount > oldCount) {
            beginInsertRows(parent, oldCount, newCount - 1);
            shown.uses.append(fresh.uses.mid(oldCount));
            endInsertRows();
        }
        // The whole group then takes the new uses, and the name row and every use row left are
        // reported changed, since uses in kept rows may differ too.
        shown = std::move(fresh);
        emit dataChanged(parent, parent);
        // A group left with no uses has no use rows to report.
        if (newCount > 0)
            emit dataChanged(index(0, 0, parent), index(newCount - 1, 0, parent));
    }
}

void VariablesModel::setSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Where each old row went, per level: the groups, then the uses of each group by its old row.
    const std::vector<int> groupOrder = sortedOrder(m_groups, m_sorted);
    std::vector<int> newGroupRow(groupOrder.size());
    std::vector<std::vector<int>> newUseRow(groupOrder.size());
    for (std::size_t row = 0; row < groupOrder.size(); ++row) {
        const std::size_t old = std::size_t(groupOrder[row]);
        newGroupRow[old] = int(row);
        // Uses are sorted within their own group only and never move between groups; newUseRow is
        // indexed by the group's old row, as the old indexes' ids are.
        const std::vector<int> useOrder = sortedOrder(m_groups[int(old)].uses, m_sorted);
        newUseRow[old].resize(useOrder.size());
        for (std::size_t u = 0; u < useOrder.size(); ++u)
            newUseRow[old][std::size_t(useOrder[u])] = int(u);
        m_groups[int(old)].uses = reordered(m_groups[int(old)].uses, useOrder);
    }
    // Groups are reordered last, after each group's uses were reordered at its old row.
    m_groups = reordered(m_groups, groupOrder);
    QModelIndexList after;
    for (const QModelIndex &old : before) {
        // A name row keeps id 0 and takes its group's new row; a use row takes its new row and the
        // id of its group's new row plus one. A use at old row 2 of old group 4, now row 1 of a
        // group at row 0, becomes row 1 with id 1.
        if (old.internalId() == 0) {
            after.append(
                createIndex(newGroupRow[std::size_t(old.row())], old.column(), quintptr(0)));
        } else {
            const std::size_t oldGroup = std::size_t(old.internalId() - 1);
            after.append(createIndex(newUseRow[oldGroup][std::size_t(old.row())], old.column(),
                                     quintptr(newGroupRow[oldGroup]) + 1));
        }
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- Painting
// -------------------------------------------------------------------------------------

std::vector<UseRowSegment> useRowSegments(QStringView lineText, int column,
                                          const UserCommandSnapshot &userCommands)
{
    // Splits a line into tokens as the script tokenizer sees them, each with its highlighter
    // attribute index and a flag on the identifier at the given column.
    std::vector<UseRowSegment> segments;
    ScriptTokenizer tokenizer;
    tokenizer.setUserCommands(userCommands);
    tokenizer.resetRange();
    tokenizer.setLine(lineText);
    // -1 means no attribute: a NUL at the line's start has no token before it and is painted
    // plain.
    int attribute = -1;
    while (!tokenizer.atEol()) {
        const TokenKind kind = tokenizer.tokenKind();
        // A NUL has no attribute of its own: it is painted like the token before it.
        if (kind != TokenKind::Null)
            attribute = HighlighterAttributes::indexOfKind(kind);
        // Only an identifier token at position column is marked, and the delegate draws it bold.
        segments.push_back({tokenizer.token().toString(), attribute,
                            kind == TokenKind::Identifier && tokenizer.tokenPos() == column});
        tokenizer.next();
    }
    return segments;
}

VariableUseDelegate::VariableUseDelegate(const HighlighterAttributes &attributes,
                                         const UserCommands *userCommands, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_attributes(attributes)
    , m_userCommands(userCommands)
{ }

void VariableUseDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // A copy of the option, without the focus frame on any row.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus;
    const bool useRow = index.parent().isValid();
    if (!useRow)
        opt.font.setBold(true);
    // Name rows, and every row while colouring is off, go to the base delegate with no index, so
    // it draws opt as prepared here instead of reading the model again.
    if (!useRow || !m_coloured) {
        QStyledItemDelegate::paint(painter, opt, QModelIndex());
        return;
    }
    const auto *model = qobject_cast<const VariablesModel *>(index.model());
    const ScannedVariable *use = model ? model->useAt(index) : nullptr;
    // An index useAt rejects, or one from another model, falls back to plain drawing too.
    if (!use) {
        QStyledItemDelegate::paint(painter, opt, QModelIndex());
        return;
    }
    // The row's background and selection from the style, then the tokens over it.
    opt.text.clear();
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    // Tokens are drawn only inside the text rectangle the style gives, beside any decoration.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // A selected row draws every token in the highlighted text colour and with no attribute
    // backgrounds.
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor plain = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);

    const UserCommandSnapshot commands = m_userCommands ? m_userCommands->snapshot() : nullptr;
    painter->save();
    // Clipped to the text area, so a token that runs past its right edge is cut.
    painter->setClipRect(area);
    int x = area.left();
    for (const UseRowSegment &segment : useRowSegments(use->lineText, use->column, commands)) {
        const HighlighterAttribute *a
            = segment.attribute >= 0 ? &m_attributes.attribute(segment.attribute) : nullptr;
        QFont font = opt.font;
        const quint8 styleBits = a ? a->style : 0;
        // Each token takes its attribute's style bits; the marked variable is bold whatever its
        // attribute says.
        font.setBold((styleBits & FontStyle::Bold) || segment.variable);
        font.setItalic(styleBits & FontStyle::Italic);
        font.setUnderline(styleBits & FontStyle::Underline);
        font.setStrikeOut(styleBits & FontStyle::StrikeOut);
        const QFontMetrics metrics(font);
        // Each box is the token's width plus 2 pixels, its text drawn 1 pixel in: a token 30
        // pixels wide takes a 32-pixel box with its text starting at x + 1.
        const int width = metrics.horizontalAdvance(segment.text) + 2;
        const QRect box(x, area.top(), width, area.height());
        QColor fore = plain;
        // An unselected token takes its attribute's background, when it has one, and its
        // foreground, falling back to the plain text colour.
        if (!selected && a) {
            if (const auto back = colorFromValue(a->background))
                painter->fillRect(box, *back);
            fore = colorFromValue(a->foreground).value_or(plain);
        }
        painter->setFont(font);
        painter->setPen(fore);
        painter->drawText(box.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, segment.text);
        x += width;
        // Once x passes the right edge every later token would be clipped away, so the loop stops.
        if (x > area.right())
            break;
    }
    painter->restore();
}

// Rows are at least as tall as the dots of a use row's connectors need.
QSize VariableUseDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A taller hint from the style wins; ConnectorRowHeight is only the floor.
    size.setHeight(std::max(size.height(), ConnectorRowHeight));
    return size;
}

// --- Views
// ----------------------------------------------------------------------------------------

namespace {

// Settings both panes share: no header, uniform rows, one row selected at a time, no editing, and
// a double-click that never expands or collapses, so it only jumps.
void setUpPane(QTreeView &view)
{
    view.setHeaderHidden(true);
    view.setUniformRowHeights(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setExpandsOnDoubleClick(false);
}

} // namespace

LabelsView::LabelsView(QWidget *parent)
    : QTreeView(parent)
{
    setUpPane(*this);
    // Labels form a flat list, so rows get no branch decoration and no indent.
    setRootIsDecorated(false);
    setIndentation(0);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(8);
    setFont(bold);
    setModel(&m_model);
    // The view shows m_model itself, so the index's row reads its labels directly.
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit jumpRequested(m_model.labels()[index.row()].line);
    });
}

// Type-ahead: keys that come within the application's keyboard input interval add to the typed
// text, while a longer pause starts it again.
void LabelsView::keyboardSearch(const QString &search)
{
    // An invalid timer means the first key ever typed, which also starts afresh.
    if (!m_typing.isValid() || m_typing.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typing.start();
    m_typed += search;
    const QList<ScannedLabel> &labels = m_model.labels();
    const int count = int(labels.size());
    // The search starts at the current row itself, so typing more letters keeps that label while
    // it still matches; with no current row (-1) it starts at row 0.
    const int start = std::max(0, currentIndex().row());
    // Rows wrap around: from row 3 of 5 the order is 3, 4, 0, 1, 2; an empty list runs no loop, so
    // no modulo by zero.
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        if (labelMatchesTyped(m_typed, labels[row].name)) {
            setCurrentIndex(m_model.index(row));
            return;
        }
    }
}

VariablesView::VariablesView(const HighlighterAttributes &attributes,
                             const UserCommands *userCommands, QWidget *parent)
    : QTreeView(parent)
    , m_delegate(attributes, userCommands)
{
    setUpPane(*this);
    setModel(&m_model);
    setItemDelegate(&m_delegate);
    connect(this, &QTreeView::doubleClicked, this, &VariablesView::activate);
}

// A use row gets the dotted connectors over what the tree drew of it, coloured or not.
void VariablesView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!m_model.useAt(index))
        return;
    drawConnectorDots(*painter, wholeRow(*this, option.rect), indentation(), index);
}

void VariablesView::activate(const QModelIndex &index)
{
    // A name row stands for its first use, so the jump selects the variable there too.
    if (const VariableGroup *group = m_model.groupAt(index)) {
        // A group with no uses jumps to its own line with nothing selected; otherwise it acts as a
        // double-click on its first use row.
        if (group->uses.isEmpty())
            emit jumpRequested(group->line, 0, 0);
        else
            activate(m_model.index(0, 0, index));
        return;
    }
    // The length is the name's, so the selection covers the variable at that use.
    if (const ScannedVariable *use = m_model.useAt(index))
        emit jumpRequested(use->line, use->column, int(use->name.size()));
}

// Centres the line, then, for a positive length, selects that many characters from the column; a
// zero length only moves to the line, and focus goes to the editor either way.
void jumpToScanResult(ScriptEditor &editor, int line, int column, int length)
{
    editor.gotoLineAndCenter(line);
    if (length > 0) {
        // The column counts from the line's first character after its indent, as it is now.
        const QString text = editor.lineText();
        const int size = int(text.size());
        int indent = 0;
        // The indent is every leading character up to code 0x20, tabs and spaces alike.
        while (indent < size && text[indent].unicode() <= 0x20)
            ++indent;
        // Start stays on the line and the selection never runs past its end: in "  foo = 1" (9
        // characters), column 0 and length 3 give indent 2, start 2 and a 3-character selection,
        // while column 10 clamps start to 9 and the length to 0.
        const int start = std::clamp(indent + column, 0, size);
        editor.setCaretX(start + 1);
        editor.setSelLength(std::min(length, size - start));
    }
    editor.setFocus();
}

} // namespace quillon
