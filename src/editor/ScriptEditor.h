#pragma once

#include "editor/EditorBookmarks.h"
#include "editor/EditorLineIndex.h"
#include "editor/EditorOptions.h"
#include "widgets/SciAccess.h"

#include <Qsci/qsciscintilla.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace quillon {

class KeyDispatcher;
class ScriptEditor;

// The text, undo history and save point of one document, shown by ScriptEditor::showDocument.
// A document that was never shown is empty. The editor that first shows a document keeps it
// alive; destroy documents before that editor (a document that outlives it is emptied).
// (QsciDocument is not used: it leaks a document each time one is shown again and crashes when
// it outlives the editor that showed it.)
class EditorDocument
{
public:
    EditorDocument() = default;
    ~EditorDocument();
    EditorDocument(const EditorDocument &) = delete;
    EditorDocument &operator=(const EditorDocument &) = delete;

    // Its text (lines joined by CR LF), read from the document when asked, shown or not.
    QString text() const;

private:
    friend class ScriptEditor;
    ScriptEditor *m_owner = nullptr; // the editor that created the Scintilla document
    void *m_doc = nullptr; // Scintilla document; this object holds one reference
    EditorLineFacts m_facts;
};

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
//     lie past the end of a line (virtual space) when EditorOption::ScrollPastEol is set;
//   - character indexes are 0-based over the whole text, every line break counting 2 (CR LF).
// All conversion between those and Scintilla's byte positions lives in this class.
//
// The text always has CR LF line ends: every text the program puts in is converted, and pasted
// or dropped text follows the editor's line-end mode.
class ScriptEditor : public QsciScintilla
{
    Q_OBJECT

public:
    explicit ScriptEditor(QWidget *parent = nullptr);
    ~ScriptEditor() override;

    // Lines. There is always at least one line; a text that ends with a line break has an empty
    // last line.
    int lineCount() const;
    QString lineAt(int index) const; // 0-based, without its line break; "" out of range
    void replaceLine(int index, const QString &text); // one undoable edit; ignored out of range
    QString lineText() const; // the caret line

    // Whole text. setAllText replaces everything, empties undo and redo, marks the text
    // unmodified, moves caret and view to the start; bookmarks keep their lines. allText returns
    // the lines joined by CR LF.
    QString allText() const;
    void setAllText(const QString &text);
    // The same with the text in UTF-8 (a file read as such), so that it reaches the editor
    // without being converted; only line breaks other than the document's are replaced.
    void setAllTextUtf8(QByteArray utf8);

    // Replaces the text between two buffer positions (in either order) as one undoable edit.
    // A start past the end of its line is reached by padding with spaces; an end past the end
    // of its line is taken as the line's end. Line breaks in text become CR LF.
    void replaceText(QPoint from, QPoint to, const QString &text);

    // Selection in character indexes
    QString selText() const;
    void replaceSelText(const QString &text); // one undoable replacement; caret after the text
    int selStart() const;
    int selEnd() const;
    int selLength() const;
    void setSelLength(int length); // selects that many characters from the caret, caret at the end
    // Selects from anchor to caret (buffer positions); the caret goes to caret.
    void setSelection(QPoint anchor, QPoint caret);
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

    // The buffer position nearest to a point of the viewport; past the end of a line it lies in
    // virtual space when EditorOption::ScrollPastEol is set.
    QPoint rowColAtPoint(QPoint point) const;
    // The 1-based column at which a buffer position is shown, tabs expanded.
    int displayColumn(QPoint rowCol) const;
    // The box of the character at a buffer position, in viewport coordinates.
    QRect characterBox(QPoint rowCol) const;

    int topLine() const; // 1-based first visible line
    void setTopLine(int line);
    int leftChar() const; // 1-based first visible column
    void setLeftChar(int column);

    // Insert mode (true) or overwrite mode; the caret takes the shape the options give the mode.
    bool insertMode() const;
    void setInsertMode(bool insert);

    // Undo groups: every edit between begin and end is taken back by one Undo. Nests.
    void beginUndoBlock();
    void endUndoBlock();
    // A run of edits made by the program (or undo and redo) without the per-edit change
    // notifications of the text: those cost time proportional to the edit's position in the
    // document, so many edits near the end of a large script would be slow. textChanged() and
    // linesChanged() fire once at the end of the outermost run. Undo blocks are such runs. Nests.
    void beginBulkChange();
    void endBulkChange();
    // Undo and redo, whoever asks (the key bindings, the menus, QsciScintilla's own context
    // menu, a direct call), run as a bulk change: taking back a replace-all of thousands of
    // edits then costs as much as making it.
    void undo() override;
    void redo() override;

    QString wordAtCursor() const; // word characters are the tokenizer's identifier characters
    // Whether the shown document differs from its save point. Asked of Scintilla itself:
    // QsciScintilla's own flag is not updated when another document is shown.
    bool isModified() const;
    // setModified() is QsciScintilla's own (false sets the save point).

    // Numbered bookmarks 0..9, each at a buffer position, kept by the editor (not the document):
    // see EditorBookmarks for how they follow edits and survive a new text (setAllText,
    // showDocument).
    bool bookmark(int number, int &column, int &line) const;
    void setBookmark(int number, int column, int line); // ignored for a line that does not exist
    void clearBookmark(int number);
    void clearAllBookmarks();
    // The image bookmark number shows in the gutter: its digit on a tile, as tall as a line of
    // text at the current font and zoom. The gutter shows it only while
    // bookmarkOptions.glyphsVisible is set.
    QImage bookmarkGlyph(int number) const;

    // Any document this editor made, shown or not: its text (lines joined by CR LF), whether it
    // differs from its save point, and a new save point. A document never shown is empty and
    // unmodified.
    QString textOf(const EditorDocument &document) const;
    bool isModified(const EditorDocument &document) const;
    void setSavePoint(EditorDocument &document);

    // Shows another document (text, undo history, save point). Bookmarks stay at their line
    // numbers (see above). The document shown before keeps its state; redo survives the swap.
    void showDocument(EditorDocument &document);

    // Options: everything the settings keep, applied where Scintilla can, kept where not.
    const EditorOptions &options() const { return m_options; }
    void applyOptions(const EditorOptions &options);

    // Background of the caret line; Color::None shows no caret line.
    Color32 activeLineColor() const { return m_activeLineColor; }
    void setActiveLineColor(Color32 color);

    void setLexer(QsciLexer *lexer = nullptr) override;
    // Switching wrapping keeps the caret in view: the control itself scrolls back to the start
    // of the lines.
    void setWrapMode(WrapMode mode) override;

    KeyDispatcher &keys() { return *m_keys; }

    // The payload of a snippet dragged from the main window's Snippets pane: its code as UTF-8.
    static QString snippetMimeType() { return QStringLiteral("application/x-quillon-snippet"); }
    // Whether snippets dragged here are taken: while one is dragged over the editor the caret
    // follows the pointer, and the drop inserts its code at the caret as one undo step. Off by
    // default; other payloads are not affected.
    void setTakesSnippets(bool takes) { m_takesSnippets = takes; }
    bool takesSnippets() const { return m_takesSnippets; }

    // The input method's questions about the text around the caret are answered from the caret
    // line alone (its surrounding text), so typing costs the same anywhere in a long script.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void bookmarkPlaced(int number);
    void bookmarkCleared(int number);
    // Fires for every key press (real or replayed) before the bound command runs.
    void keyDownEvent(quillon::EditorKeyDown &event);
    // Files dropped on the editor (only while EditorOption::DropFiles is set).
    void filesDropped(const QStringList &paths);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    int lineLength16(int line) const;
    SciPos toSci(QPoint rowCol) const;
    std::pair<int, int> selectionIndexes() const;
    QPoint fromSci(SciPos at) const;
    long lineStartIndex(int line) const { return m_lineIndex.lineStartIndex(line); }
    int lineFromIndex(long index) const { return m_lineIndex.lineFromIndex(index); }
    // The text in the document's bytes: UTF-8 with each line break the document's own.
    QByteArray toDocumentBytes(const QString &text) const;
    QByteArray toDocumentBytes(QByteArray utf8) const;
    QByteArrayView documentLineBreak() const;
    void setCaretSci(SciPos caret, SciPos anchor);
    void replaceSciRange(long start, long end, const QByteArray &bytes);

    void onModified(int position, int type, const char *text, int length, int linesAdded);
    void tellAccessibility(int position, int type, const char *text, int length);

    bool leftToWindow(const QKeyEvent &e) const;
    bool decideDrag(QDropEvent *e);
    void setStyle(int style, const QFont &font, const QColor &fore, const QColor &back);
    void applyStyles();
    void applyGutter();
    void fitGutterToDocument();
    bool ownLineNumbers() const;
    void numberShownLines();
    int numberDigits() const;
    long spaceWidth() const;
    void applyCaretStyle();
    void prepareDocument();
    void releaseDocument(EditorDocument &document);
    template<typename F>
    auto withDocument(const EditorDocument &document, F &&read) const;
    friend class EditorDocument;

    const SciAccess m_sci {*this};
    EditorOptions m_options;
    std::unique_ptr<KeyDispatcher> m_keys;
    EditorBookmarks m_bookmarks {*this};
    QList<EditorDocument *> m_documents; // created by this editor
    Color32 m_activeLineColor = Color::None;
    int m_undoDepth = 0;
    int m_bulkDepth = 0;
    bool m_bulkChanged = false;
    bool m_overwriteShown = false;
    bool m_takesSnippets = false;
    bool m_caretIntoViewAfterPaint = false; // wrapping was switched: the caret is brought into view
    int m_numberDigits = 0;
    // A view never shown, through which documents that are not shown are read.
    mutable std::unique_ptr<QsciScintillaBase> m_reader;
    EditorLineIndex m_lineIndex {*this};
    // The lines whose numbers numberShownLines wrote last, to skip writing them again.
    struct NumberedRange
    {
        const void *document = nullptr;
        long first = 0, last = -1, lineCount = 0;
        int digits = 0;
        friend bool operator==(const NumberedRange &, const NumberedRange &) = default;
    };
    NumberedRange m_numbered;
};

} // namespace quillon
