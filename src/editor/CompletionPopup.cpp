/*
 * Shows and runs the completion list for a ScriptEditor: a list model exposes the chosen rows of
 * the popup's item list, a delegate paints each row's kind and name, and the popup watches the
 * editor's events. activate() records the caret line and where the word starts, and refilter()
 * then recomputes the shown rows from the text between that start and the caret. Whenever the
 * caret leaves that line or word, the list closes. Key presses reach eventFilter() before the
 * editor: handleKey() takes the list's keys, and every other key is handed to the editor at once
 * and followed by refilter(). Choosing reads the entry, closes the list, selects the word and
 * replaces it, after onChosen may rewrite the text.
 */
#include "editor/CompletionPopup.h"

#include "base/AsciiText.h"
#include "editor/ScriptEditor.h"
#include "widgets/SystemColors.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace quillon {

// The shown items of a completion list, as rows over the whole list.
class CompletionListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The pointer and rows are swapped between a reset's begin and end so the view drops every old
    // index; rows index into *items, which the model does not own.
    void show(const QList<CompletionItem> *items, QList<int> rows)
    {
        beginResetModel();
        m_items = items;
        m_rows = std::move(rows);
        endResetModel();
    }
    // Maps a shown row through m_rows into the full list; row must be below rowCount().
    const CompletionItem &item(int row) const { return (*m_items)[m_rows[row]]; }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the name is given as data; the delegate paints from item() directly.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return item(index.row()).name;
    }

private:
    const QList<CompletionItem> *m_items = nullptr;
    QList<int> m_rows;
};

namespace {

// An item as the list shows it: its kind in the first column in the list's colour, the name
// after it in its own colour, bold when it has a kind.
class CompletionItemDelegate : public QStyledItemDelegate
{
public:
    // The popup is the parent, so the delegate is deleted with it; QObject needs a non-const
    // parent, hence the cast.
    CompletionItemDelegate(const CompletionPopup &popup, const CompletionListModel &model)
        : QStyledItemDelegate(const_cast<CompletionPopup *>(&popup))
        , m_popup(popup)
        , m_model(model)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The look is read at every paint, so setLook() takes effect at the next repaint.
        const CompletionPopup::Look &look = m_popup.look();
        const CompletionItem &item = m_model.item(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->save();
        painter->fillRect(option.rect,
                          selected ? palette.color(QPalette::Highlight) : look.background);
        const QColor selectedText = palette.color(QPalette::HighlightedText);
        QRect text = option.rect.adjusted(2, 0, -2, 0);
        painter->setFont(look.font);
        if (look.kindColumn) {
            painter->setPen(selected ? selectedText : look.text);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, item.kind);
            // The kind column has a fixed width, so names line up whatever the kind's length.
            text.setLeft(text.left()
                         + QFontMetrics(look.font).horizontalAdvance(QStringLiteral("variablew")));
        }
        QFont nameFont = look.font;
        nameFont.setBold(!item.kind.isEmpty());
        painter->setFont(nameFont);
        // An item colour that gives no value falls back to the list's text colour.
        painter->setPen(selected ? selectedText : colorFromValue(item.color).value_or(look.text));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, item.name);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        QFont bold = m_popup.look().font;
        bold.setBold(true);
        // Measured in bold so plain and bold rows share one height, e.g. a bold height of 13 gives
        // rows of 15; the width is nominal because the list's width is fixed.
        return {10, QFontMetrics(bold).height() + 2};
    }

private:
    const CompletionPopup &m_popup;
    const CompletionListModel &m_model;
};

} // namespace

// A ToolTip window that accepts no focus leaves the focus and the keys with the editor, where the
// event filter intercepts them.
CompletionPopup::CompletionPopup(ScriptEditor &editor)
    : QFrame(&editor, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_editor(editor)
    , m_list(new QListView(this))
    , m_model(new CompletionListModel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CompletionItemDelegate(*this, *m_model));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListView::doubleClicked, this, [this] { chooseSelected(); });
    m_editor.installEventFilter(this);
    // Typing goes to the editor; the list follows the word it leaves before the caret.
    connect(&m_editor, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (isVisible())
            refilter();
    });
    // Applies the default look now that the delegate exists to measure a row.
    setLook(m_look);
}

CompletionPopup::~CompletionPopup()
{
    m_editor.removeEventFilter(this);
}

void CompletionPopup::setLook(const Look &look)
{
    m_look = look;
    // Clamps the values both here and in m_look, so later reads such as the page size in
    // handleKey() see the clamped ones.
    m_look.lines = std::max(1, look.lines);
    m_look.width = std::max(minimumWidth, look.width);
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, m_look.background);
    m_list->setPalette(palette);
    m_list->setFont(m_look.font);
    // The delegate's sizeHint ignores its arguments, so empty ones are enough.
    const int rowHeight = m_list->itemDelegate()->sizeHint({}, {}).height();
    // Rows plus the 1-pixel frame on two sides plus the two 1-pixel layout margins: 6 lines of 15
    // pixels give 94.
    setFixedSize(m_look.width, m_look.lines * rowHeight + 2 * 1 + 2);
}

void CompletionPopup::setItems(QList<CompletionItem> items)
{
    // Detaches the model before the list it points into is replaced; clearing m_filtered makes the
    // next refilter() rebuild even for the same word.
    m_model->show(nullptr, {});
    m_filtered = false;
    m_items = std::move(items);
    if (isVisible())
        refilter();
}

bool CompletionPopup::activate(Opening opening)
{
    m_byItself = opening == Opening::ByItself;
    m_picked = false;
    m_filtered = false;
    m_line = m_editor.caretY();
    // caretX() counts from 1 and the word start from 0, hence the -1.
    m_wordStart = completionWordStart(m_editor.lineText(), m_editor.caretX() - 1);
    if (!refilter())
        return false;
    place();
    show();
    raise();
    return true;
}

void CompletionPopup::cancel()
{
    m_filtered = false;
    hide();
}

bool CompletionPopup::refilter()
{
    const QString line = m_editor.lineText();
    const int caret = m_editor.caretX() - 1;
    // Cancels on another line, a caret before the word or past the line, or a word that now starts
    // elsewhere: in "mov va" (start 4), typing "." makes the word start at 7, which closes the
    // list.
    if (m_editor.caretY() != m_line || caret < m_wordStart || caret > line.size()
        || completionWordStart(line, caret) != m_wordStart) {
        cancel();
        return false;
    }
    const QStringView typed = QStringView(line).sliced(m_wordStart, caret - m_wordStart);
    // The editor reports caret moves late, once more for a key already followed: the same word
    // keeps the rows and the row the user moved to.
    if (m_filtered && typed == m_typed)
        return true;
    QList<int> rows = shownRows(m_items, typed, m_limit);
    const int best = bestRow(m_items, rows, typed);
    // An asked list with rows but no name fitting stays open with no row selected; a suggestion
    // closes.
    if (rows.isEmpty() || (m_byItself && best < 0)) {
        cancel();
        return false;
    }
    m_model->show(&m_items, std::move(rows));
    m_typed = typed.toString();
    m_filtered = true;
    // The word changed, so a suggestion again leaves Enter and the end characters to the editor.
    m_picked = false;
    if (best >= 0)
        selectRow(best);
    else {
        // With no current row, Enter and Tab choose nothing, because chooseSelected() needs a row.
        m_list->setCurrentIndex(QModelIndex());
        m_list->scrollToTop();
    }
    return true;
}

void CompletionPopup::place()
{
    const long pos = m_editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(m_editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(m_editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int lineHeight
        = int(m_editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, ulong(m_line - 1)));
    // Scintilla gives the caret's point in viewport pixels, and one line height lower puts the
    // list just under the caret's line; SCI_TEXTHEIGHT takes a line from 0.
    QPoint at = m_editor.viewport()->mapToGlobal(QPoint(x, y + lineHeight));
    if (const QScreen *screen = m_editor.screen()) {
        const QRect free = screen->availableGeometry();
        // Flips above the caret's line when the list would go past the bottom of the screen's free
        // area.
        if (at.y() + height() > free.bottom())
            at.setY(at.y() - lineHeight - height());
        // Keeps the right edge on screen; std::max keeps clamp's bounds ordered when the list is
        // wider than the screen, and the left edge then wins.
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - width())));
    }
    move(at);
}

bool CompletionPopup::chooseSelected()
{
    const int row = selectedRow();
    if (!isVisible() || row < 0)
        return false;
    // Everything is read before cancel(), which hides the list and makes the visibility check
    // fail.
    const int shown = m_model->rowCount();
    QString text = m_model->item(row).insertText;
    const int caret = m_editor.caretX();
    cancel();
    // Selects from the word's first column (from 1) to the caret, so the insert replaces the typed
    // word.
    m_editor.setSelection(QPoint(m_wordStart + 1, m_line), QPoint(caret, m_line));
    if (onChosen)
        onChosen(text, shown);
    // An empty text leaves the selected word in place.
    if (!text.isEmpty())
        m_editor.replaceSelText(text);
    return true;
}

QStringList CompletionPopup::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names << m_model->item(row).name;
    return names;
}

int CompletionPopup::selectedRow() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CompletionPopup::selectRow(int row)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    // Clamping keeps moves at the ends: with no row selected, Down gives -1+1=0 and Up gives -2,
    // which becomes 0.
    const QModelIndex index = m_model->index(std::clamp(row, 0, count - 1));
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

bool CompletionPopup::handleKey(QKeyEvent &event)
{
    const int row = selectedRow();
    // A page is one row less than the visible lines, so one row stays in view: 6 lines move 5
    // rows.
    const int page = std::max(1, m_look.lines - 1);
    const auto moveTo = [this](int to) {
        selectRow(to);
        // Any move makes the row the user's pick, which ends a suggestion's pass-through of Enter.
        m_picked = true;
        return true;
    };
    switch (event.key()) {
    case Qt::Key_Up:
        return moveTo(row - 1);
    case Qt::Key_Down:
        return moveTo(row + 1);
    case Qt::Key_PageUp:
        return moveTo(row - page);
    case Qt::Key_PageDown:
        return moveTo(row + page);
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A suggestion leaves the line break to the editor.
        if (isSuggestion()) {
            cancel();
            // Returning false lets the editor receive the Enter.
            return false;
        }
        return chooseSelected();
    case Qt::Key_Tab:
        // A suggestion whose entry is the typed word itself has nothing to complete: the Tab
        // belongs to the text.
        if (m_byItself && selectedRow() >= 0
            && asciiEqualsNoCase(m_model->item(selectedRow()).name, m_typed)) {
            cancel();
            return false;
        }
        return chooseSelected();
    default:
        break;
    }
    // An end character completes, and then is typed; after a suggestion it is only typed.
    if (event.text().size() == 1 && isCompletionEndChar(event.text().front()) && !isSuggestion())
        chooseSelected();
    return false;
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    // Only a visible list intercepts anything.
    if (watched != &m_editor || !isVisible())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The list's keys must reach it, not an action that has the same key.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageUp
            || key->key() == Qt::Key_PageDown) {
            // Accepting the override makes Qt deliver the key as a KeyPress to the editor instead
            // of firing a shortcut.
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        // The forwarded event passes through this filter again, and without this guard it would be
        // handled and sent once more.
        if (m_forwarding)
            return false;
        if (handleKey(*static_cast<QKeyEvent *>(event)))
            return true;
        // The editor types the key first; the list then follows the word at once (the editor
        // tells of its caret moves only when it next paints).
        {
            const QScopedValueRollback forwarding(m_forwarding, true);
            // sendEvent is synchronous, so the editor's text and caret have already changed when
            // they are read below.
            QCoreApplication::sendEvent(&m_editor, event);
        }
        // Backspace over the word's last character closes the list, as going past its start.
        const bool erased = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace
            && m_editor.caretX() - 1 <= m_wordStart;
        if (erased)
            cancel();
        else if (isVisible())
            refilter();
        // The key was already delivered by hand; letting the event continue would type it twice.
        return true;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Returns false so the editor still handles its own focus loss or hiding.
        cancel();
        return false;
    default:
        return false;
    }
}

} // namespace quillon
