#pragma once

#include "editor/CompletionItems.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QList>

#include <functional>

class QListView;

namespace quillon {

class ScriptEditor;
class CompletionListModel;

// A completion list of an editor: a frameless list below the caret that never takes the focus,
// filtered by the word before the caret as the user goes on typing. While it is open it takes the
// editor's Up, Down, Page Up, Page Down, Escape, Enter and Tab; a choice by Enter, Tab or a double
// click replaces the word; a choice by typing an end character ("()[]. ") is followed by that
// character. Leaving the word (Backspace over its last character or past its start, another line, a
// click, another window) closes it. A typed word that no name begins with selects no row.
//
// A list that opened by itself while the user types is only a suggestion: Enter and the end
// characters go to the editor as typed, and only Tab, a double click, or a move in the list (which
// makes the moved-to row the user's pick until the word changes) lead to a choice. Tab chooses
// only an entry that changes the word beyond its case; on the typed word's own entry it closes
// the list and is typed. It closes as soon as no name begins with the typed word.
class CompletionPopup : public QFrame
{
    Q_OBJECT

public:
    struct Look
    {
        int lines = 6; // at least one
        int width = 200; // pixels; at least minimumWidth
        QFont font;
        QColor text = Qt::black;
        QColor background = Qt::white;
        bool kindColumn = false; // a first column as wide as "variablew" for the items' kinds
    };
    static constexpr int minimumWidth = 60;

    explicit CompletionPopup(ScriptEditor &editor);
    ~CompletionPopup() override;

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    void setLimitToMatchedText(bool limit) { m_limit = limit; }
    void setItems(QList<CompletionItem> items);
    const QList<CompletionItem> &items() const { return m_items; }

    // Called with the chosen item's insert text and the number of items shown; whatever text is
    // left afterwards replaces the word being completed (then selected), nothing when it is empty.
    std::function<void(QString &text, int shownCount)> onChosen;

    enum class Opening {
        Asked, // by its shortcut
        ByItself, // a suggestion while typing
    };
    // Opens for the word before the caret. Stays closed (false) when no item is shown for it, or,
    // opening by itself, when no name begins with the word.
    bool activate(Opening opening = Opening::Asked);
    bool isActive() const { return isVisible(); }
    // Whether Enter and the end characters would pass to the editor without choosing.
    bool isSuggestion() const { return isVisible() && m_byItself && !m_picked; }
    void cancel();
    // Completes with the selected item, as Enter does; false when none is selected.
    bool chooseSelected();

    // What the list shows, in order, and the selected row (-1: none).
    QStringList shownNames() const;
    int selectedRow() const;
    void selectRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refilter();
    void place();
    bool handleKey(QKeyEvent &event);

    ScriptEditor &m_editor;
    QListView *m_list;
    CompletionListModel *m_model;
    QList<CompletionItem> m_items;
    Look m_look;
    bool m_limit = true;
    int m_line = 0; // the caret line (from 1) the list was opened on
    int m_wordStart = 0; // the word's first column (from 0)
    bool m_byItself = false; // opened as a suggestion
    bool m_picked = false; // the user moved in the list since the word last changed
    QString m_typed; // the word the shown rows were filtered for
    bool m_filtered = false; // the rows shown are those of m_typed and the current items
    bool m_forwarding = false; // a key press is being handed to the editor
};

} // namespace quillon
