#pragma once

#include "main/EditorOptions.h"

#include <Qsci/qsciscintilla.h>

#include <QPoint>
#include <QString>

#include <array>
#include <memory>

class QsciDocument;

namespace quillon {

class KeyDispatcher;

// What a key press looks like to the program before the editor runs the command bound to it.
// A handler may set handled to keep the editor from running any command for this key.
struct EditorKeyDown
{
    quint16 vk = 0; // Windows virtual-key code
    quint8 shift = 0; // 1 Shift, 2 Alt, 4 Ctrl
    bool handled = false;
};

// The editor control every editor of the program uses (script editor, command info, command
// description, snippet code). It speaks in the program's own coordinates:
//   - buffer positions are (column, line), both 1-based; columns count UTF-16 code units and may
//     lie past the end of a line (virtual space) when eoScrollPastEol is set;
//   - character indexes are 0-based over the whole text, every line break counting 2 (CR LF).
// All conversion between those and Scintilla's byte positions lives in this class.
class ScriptEditor : public QsciScintilla
{
    Q_OBJECT

public:
    explicit ScriptEditor(QWidget *parent = nullptr);
    ~ScriptEditor() override;

    // Lines
    int lineCount() const;
    QString lineAt(int index) const; // 0-based, without its line break; "" out of range
    void replaceLine(int index, const QString &text); // one undoable edit
    QString lineText() const; // the caret line, "" when it does not exist

    // Whole text. setAllText replaces everything, empties undo and redo, moves caret and view to
    // the start. allText returns lines joined by CR LF.
    QString allText() const;
    void setAllText(const QString &text);

    // Selection in character indexes
    QString selText() const;
    void replaceSelText(const QString &text); // one undoable replacement
    int selStart() const;
    int selEnd() const;
    int selLength() const;
    void setSelLength(int length); // selects that many characters from the caret, caret at the end
    QPoint charIndexToRowCol(int index) const; // x = column, y = line, both 1-based
    int rowColToCharIndex(QPoint rowCol) const;

    // Caret, 1-based
    int caretX() const;
    int caretY() const;
    QPoint caretXY() const;
    void setCaretX(int x); // within the caret line; collapses the selection
    void setCaretY(int y);
    void setCaretXY(QPoint xy); // collapses the selection
    void gotoLineAndCenter(int line); // column 1 of that line (clamped), scrolled into view

    int topLine() const; // 1-based first visible line
    void setTopLine(int line);
    int leftChar() const; // 1-based first visible column
    void setLeftChar(int column);

    // Undo groups: every edit between begin and end is taken back by one Undo. Nests.
    void beginUndoBlock();
    void endUndoBlock();

    QString wordAtCursor() const; // word characters are the tokenizer's identifier characters
    // isModified()/setModified() are QsciScintilla's own (the document's save point).

    // Numbered bookmarks 0..9, each at a buffer position; kept by the editor (not the document)
    bool getBookmark(int number, int &column, int &line) const;
    void setBookmark(int number, int column, int line);
    void clearBookmark(int number);

    // Shows another document (text, undo history, save point); bookmarks are re-applied.
    void showDocument(const QsciDocument &document);

    // Options: everything the settings keep, applied where Scintilla can, kept where not.
    const EditorOptions &options() const { return m_options; }
    void applyOptions(const EditorOptions &options);

    KeyDispatcher &keys() { return *m_keys; }

Q_SIGNALS:
    void bookmarkPlaced(int number);
    void bookmarkCleared(int number);
    // Fires for every key press (real or replayed) before the bound command runs.
    void keyDownEvent(quillon::EditorKeyDown &event);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    EditorOptions m_options;
    std::unique_ptr<KeyDispatcher> m_keys;
    std::array<QPoint, 10> m_bookmarks; // (column, line); line 0 = not set
};

} // namespace quillon
