#pragma once

#include "editor/ScriptEditor.h"
#include "widgets/SciAccess.h"

#include <QByteArray>

#include <utility>

namespace quillon {

// The editor's text as the editor commands see it, in Scintilla's byte positions.
//
// Commands work on byte positions wherever they only need to find places in the text: word
// boundaries, blanks and ASCII case all fall on whole characters in UTF-8 because every
// character that matters to them is ASCII. Positions given in the program's own coordinates
// (bookmarks) go through ScriptEditor, which alone converts them.
class CommandText : public SciAccess
{
public:
    enum class CaseChange { Upper, Lower, Toggle, Title };

    explicit CommandText(ScriptEditor &editor)
        : SciAccess(editor)
        , m_editor(editor)
    { }

    ScriptEditor &editor() const { return m_editor; }
    bool option(EditorOption o) const { return m_editor.options().options & o; }
    int tabWidth() const { return std::max(1, m_editor.tabWidth()); }

    long column(long pos) const { return send(Sci::SCI_GETCOLUMN, pos); }
    // The line break the document's line-end mode makes.
    QByteArray lineBreak() const;
    long spaceWidth() const;

    // The place at a display column of a line (tabs expanded); past the end of the line only
    // when the caret may stand there.
    SciPos atColumn(long line, long col) const;

    // A stream selection again, without Scintilla's "every move extends" state that setting
    // the selection type turns on.
    void setStreamSelection(SciPos anchor, SciPos caret) const;
    // Grows the selection to whole lines, from the anchor's line to the caret's. (Scintilla's
    // own line mode keeps the selection through plain moves, which we do not want.)
    void selectWholeLines() const;
    // Lines touched by the selection (or the caret line); a selection that ends at the start of
    // a later line leaves that line out.
    std::pair<long, long> selectedLines() const;

    // Typing at a caret past the end of its line first fills the gap with spaces.
    void realizeVirtualSpace() const;
    void replaceSelection(const char *text) const;
    // Inserts text without touching the selection, which moves with the text after pos.
    void insertAt(long pos, const QByteArray &bytes) const;
    void insertAtCaret(const QByteArray &bytes) const;

    long wordLeftOf(long pos) const;
    long wordRightOf(long pos) const;
    // The identifier around pos (touching it from either side); empty when there is none.
    std::pair<long, long> wordAround(long pos) const;
    // Column of the next word start after col on the nearest line above that is not blank, or
    // -1: where smart tabs go.
    long smartTabColumn(long line, long col) const;

    // ASCII letters only, byte for byte, so the length and every position stay as they were.
    void changeCaseOf(long from, long to, CaseChange change) const;

private:
    ScriptEditor &m_editor;
};

// Every edit made while it lives is taken back by one Undo.
class UndoGroup
{
public:
    explicit UndoGroup(const SciAccess &sci)
        : m_sci(sci)
    {
        m_sci.send(SciAccess::Sci::SCI_BEGINUNDOACTION);
    }
    ~UndoGroup() { m_sci.send(SciAccess::Sci::SCI_ENDUNDOACTION); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    const SciAccess &m_sci;
};

// The selection as it stands, to be put back after an edit that keeps every position.
class SelectionKeeper
{
public:
    explicit SelectionKeeper(const SciAccess &sci)
        : m_sci(sci)
        , m_rectangular(sci.isRectangular())
        , m_anchor(m_rectangular ? sci.rectangleAnchor() : sci.anchor())
        , m_caret(m_rectangular ? sci.rectangleCaret() : sci.caret())
    { }
    ~SelectionKeeper()
    {
        if (m_rectangular)
            m_sci.setRectangle(m_anchor, m_caret);
        else
            m_sci.setSelection(m_anchor, m_caret);
    }
    SelectionKeeper(const SelectionKeeper &) = delete;
    SelectionKeeper &operator=(const SelectionKeeper &) = delete;

private:
    const SciAccess &m_sci;
    bool m_rectangular;
    SciPos m_anchor;
    SciPos m_caret;
};

} // namespace quillon
