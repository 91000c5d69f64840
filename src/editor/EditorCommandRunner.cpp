// Runs each editor command on the editor (KeyDispatcher::execute).
//
// Commands work on Scintilla's byte positions wherever they only need to find places in the
// text: word boundaries, blanks and ASCII case all fall on whole characters in UTF-8 because
// every character that matters to them is ASCII. Positions given in the program's own
// coordinates (bookmarks) go through ScriptEditor, which alone converts them.
#include "editor/KeyDispatcher.h"

#include "base/AsciiText.h"
#include "editor/EditorRoutines.h"
#include "editor/MacroRecorder.h"
#include "editor/ScriptEditor.h"
#include "language/TokenKinds.h"

#include <QByteArray>

#include <algorithm>

namespace quillon {

namespace {

using Sci = QsciScintillaBase;

// A place in Scintilla's terms: a byte position and the virtual space past the end of its line.
struct SciPos
{
    long pos = 0;
    long space = 0;
};

enum class CharClass { Blank, Word, Other };

CharClass classOf(uchar byte)
{
    if (byte <= 0x20)
        return CharClass::Blank;
    if (byte < 0x80 && isIdentChar(byte))
        return CharClass::Word;
    return CharClass::Other;
}

enum class CaseChange { Upper, Lower, Toggle, Title };

// ASCII letters only, byte for byte, so the length and every position stay as they were.
QByteArray changeCase(QByteArray bytes, CaseChange change, bool atWordStart)
{
    for (char &c : bytes) {
        const auto u = static_cast<char16_t>(static_cast<uchar>(c));
        char16_t out = u;
        switch (change) {
        case CaseChange::Upper:
            out = asciiUpper(u);
            break;
        case CaseChange::Lower:
            out = asciiLower(u);
            break;
        case CaseChange::Toggle:
            out = asciiUpper(u) != u ? asciiUpper(u) : asciiLower(u);
            break;
        case CaseChange::Title:
            out = atWordStart ? asciiUpper(u) : asciiLower(u);
            break;
        }
        atWordStart = classOf(static_cast<uchar>(c)) != CharClass::Word;
        c = static_cast<char>(out);
    }
    return bytes;
}

// Scintilla access for the commands, in byte positions.
class Doc
{
public:
    explicit Doc(ScriptEditor &editor)
        : m_editor(editor)
    { }

    long send(unsigned msg, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_editor.SendScintilla(msg, wParam, lParam);
    }
    void sendBytes(unsigned msg, unsigned long wParam, const QByteArray &bytes) const
    {
        m_editor.SendScintilla(msg, static_cast<uintptr_t>(wParam), bytes.constData());
    }

    quint32 options() const { return m_editor.options().options; }
    bool option(EditorOption o) const { return options() & o; }
    int tabWidth() const { return std::max(1, m_editor.tabWidth()); }

    bool hasSelection() const { return !send(Sci::SCI_GETSELECTIONEMPTY); }
    bool isRectangular() const { return send(Sci::SCI_SELECTIONISRECTANGLE); }
    SciPos caret() const
    {
        const long main = send(Sci::SCI_GETMAINSELECTION);
        return {send(Sci::SCI_GETSELECTIONNCARET, main),
                send(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, main)};
    }
    SciPos anchor() const
    {
        const long main = send(Sci::SCI_GETMAINSELECTION);
        return {send(Sci::SCI_GETSELECTIONNANCHOR, main),
                send(Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main)};
    }

    long length() const { return send(Sci::SCI_GETTEXTLENGTH); }
    long lineCount() const { return send(Sci::SCI_GETLINECOUNT); }
    long lineOf(long pos) const { return send(Sci::SCI_LINEFROMPOSITION, pos); }
    long lineStart(long line) const { return send(Sci::SCI_POSITIONFROMLINE, line); }
    long lineEnd(long line) const { return send(Sci::SCI_GETLINEENDPOSITION, line); }
    long column(long pos) const { return send(Sci::SCI_GETCOLUMN, pos); }
    uchar byteAt(long pos) const { return static_cast<uchar>(send(Sci::SCI_GETCHARAT, pos)); }
    long after(long pos) const { return send(Sci::SCI_POSITIONAFTER, pos); }

    QByteArray bytes(long from, long to) const
    {
        QByteArray buffer(to - from + 1, '\0');
        m_editor.SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, buffer.data());
        buffer.chop(1);
        return buffer;
    }
    QByteArray lineBreak() const
    {
        switch (send(Sci::SCI_GETEOLMODE)) {
        case Sci::SC_EOL_CR:
            return "\r";
        case Sci::SC_EOL_LF:
            return "\n";
        default:
            return "\r\n";
        }
    }

    // The place at a display column of a line (tabs expanded); past the end of the line only
    // when the caret may stand there.
    SciPos atColumn(long line, long col) const
    {
        const long end = lineEnd(line);
        const long endColumn = column(end);
        if (col > endColumn)
            return {end, option(EditorOption::ScrollPastEol) ? col - endColumn : 0};
        return {send(Sci::SCI_FINDCOLUMN, line, col), 0};
    }

    void setEmptySelection(SciPos at) const
    {
        send(Sci::SCI_SETEMPTYSELECTION, at.pos);
        if (at.space > 0) {
            send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, at.space);
            send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, at.space);
        }
    }
    void setSelection(SciPos anchor, SciPos caret) const
    {
        send(Sci::SCI_SETSELECTION, caret.pos, anchor.pos);
        send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.space);
        send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.space);
    }
    void setRectangle(SciPos anchor, SciPos caret) const
    {
        send(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, anchor.pos);
        send(Sci::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchor.space);
        send(Sci::SCI_SETRECTANGULARSELECTIONCARET, caret.pos);
        send(Sci::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caret.space);
    }
    SciPos rectangleAnchor() const
    {
        return {send(Sci::SCI_GETRECTANGULARSELECTIONANCHOR),
                send(Sci::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)};
    }
    SciPos rectangleCaret() const
    {
        return {send(Sci::SCI_GETRECTANGULARSELECTIONCARET),
                send(Sci::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)};
    }
    // A stream selection again, without Scintilla's "every move extends" state that setting
    // the selection type turns on.
    void setStreamSelection(SciPos anchor, SciPos caret) const
    {
        send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_STREAM);
        if (send(Sci::SCI_GETMOVEEXTENDSSELECTION))
            send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_STREAM);
        setSelection(anchor, caret);
    }
    // Grows the selection to whole lines, from the anchor's line to the caret's. (Scintilla's
    // own line mode keeps the selection through plain moves, which we do not want.)
    void selectWholeLines() const
    {
        const SciPos a = anchor();
        const SciPos c = caret();
        if (c.pos > a.pos)
            setSelection({lineStart(lineOf(a.pos)), 0}, {lineEnd(lineOf(c.pos)), 0});
        else if (c.pos < a.pos)
            setSelection({lineEnd(lineOf(a.pos)), 0}, {lineStart(lineOf(c.pos)), 0});
    }

    void showCaret() const
    {
        send(Sci::SCI_SCROLLCARET);
        send(Sci::SCI_CHOOSECARETX);
    }

    // Typing at a caret past the end of its line first fills the gap with spaces.
    void realizeVirtualSpace() const
    {
        const SciPos at = caret();
        if (at.space <= 0 || hasSelection())
            return;
        sendBytes(Sci::SCI_INSERTTEXT, at.pos, QByteArray(at.space, ' '));
        send(Sci::SCI_SETEMPTYSELECTION, at.pos + at.space);
    }
    void replaceSelection(const char *text) const
    {
        m_editor.SendScintilla(Sci::SCI_REPLACESEL, text);
    }
    long spaceWidth() const
    {
        return std::max(1L,
                        m_editor.SendScintilla(Sci::SCI_TEXTWIDTH,
                                               static_cast<uintptr_t>(Sci::STYLE_DEFAULT), " "));
    }
    // Inserts text without touching the selection, which moves with the text after pos.
    void insertAt(long pos, const QByteArray &bytes) const
    {
        send(Sci::SCI_SETTARGETRANGE, pos, pos);
        sendBytes(Sci::SCI_REPLACETARGET, bytes.size(), bytes);
    }
    void insertAtCaret(const QByteArray &bytes) const
    {
        sendBytes(Sci::SCI_ADDTEXT, bytes.size(), bytes);
        showCaret();
    }

    long wordLeftOf(long pos) const
    {
        const long line = lineOf(pos);
        const long start = lineStart(line);
        if (pos <= start)
            return line > 0 ? lineEnd(line - 1) : start;
        while (pos > start && classOf(byteAt(pos - 1)) == CharClass::Blank)
            --pos;
        if (pos > start) {
            const CharClass cls = classOf(byteAt(pos - 1));
            while (pos > start && classOf(byteAt(pos - 1)) == cls)
                --pos;
        }
        return pos;
    }
    long wordRightOf(long pos) const
    {
        const long line = lineOf(pos);
        const long end = lineEnd(line);
        if (pos >= end)
            return line + 1 < lineCount() ? lineStart(line + 1) : end;
        const CharClass cls = classOf(byteAt(pos));
        if (cls != CharClass::Blank) {
            while (pos < end && classOf(byteAt(pos)) == cls)
                ++pos;
        }
        while (pos < end && classOf(byteAt(pos)) == CharClass::Blank)
            ++pos;
        return pos;
    }
    // The identifier around pos (touching it from either side); empty when there is none.
    std::pair<long, long> wordAround(long pos) const
    {
        const long line = lineOf(pos);
        const long start = lineStart(line);
        const long end = lineEnd(line);
        long from = std::min(pos, end);
        long to = from;
        while (from > start && classOf(byteAt(from - 1)) == CharClass::Word)
            --from;
        while (to < end && classOf(byteAt(to)) == CharClass::Word)
            ++to;
        return {from, to};
    }

    // Column of the next word start after col on the nearest line above that is not blank, or
    // -1: where smart tabs go.
    long smartTabColumn(long line, long col) const
    {
        for (long above = line - 1; above >= 0; --above) {
            const long end = lineEnd(above);
            bool previousBlank = true;
            bool anyText = false;
            for (long p = lineStart(above); p < end; p = after(p)) {
                const bool blank = byteAt(p) <= 0x20;
                anyText = anyText || !blank;
                if (!blank && previousBlank && column(p) > col)
                    return column(p);
                previousBlank = blank;
            }
            if (anyText)
                return -1;
        }
        return -1;
    }

    // Lines touched by the selection (or the caret line); a selection that ends at the start of
    // a later line leaves that line out.
    std::pair<long, long> selectedLines() const
    {
        const long start = send(Sci::SCI_GETSELECTIONSTART);
        const long end = send(Sci::SCI_GETSELECTIONEND);
        const long first = lineOf(start);
        long last = lineOf(end);
        if (last > first && end == lineStart(last))
            --last;
        return {first, last};
    }

    void changeCaseOf(long from, long to, CaseChange change) const
    {
        if (to <= from)
            return;
        const QByteArray before = bytes(from, to);
        const bool atWordStart = from == 0 || classOf(byteAt(from - 1)) != CharClass::Word;
        const QByteArray after = changeCase(before, change, atWordStart);
        if (after == before)
            return;
        send(Sci::SCI_SETTARGETRANGE, from, to);
        sendBytes(Sci::SCI_REPLACETARGET, after.size(), after);
    }

private:
    ScriptEditor &m_editor;
};

// Every edit made while it lives is taken back by one Undo.
class UndoGroup
{
public:
    explicit UndoGroup(const Doc &doc)
        : m_doc(doc)
    {
        m_doc.send(Sci::SCI_BEGINUNDOACTION);
    }
    ~UndoGroup() { m_doc.send(Sci::SCI_ENDUNDOACTION); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    const Doc &m_doc;
};

// The selection as it stands, to be put back after an edit that keeps every position.
class SelectionKeeper
{
public:
    explicit SelectionKeeper(const Doc &doc)
        : m_doc(doc)
        , m_rectangular(doc.isRectangular())
        , m_anchor(m_rectangular ? doc.rectangleAnchor() : doc.anchor())
        , m_caret(m_rectangular ? doc.rectangleCaret() : doc.caret())
    { }
    ~SelectionKeeper()
    {
        if (m_rectangular)
            m_doc.setRectangle(m_anchor, m_caret);
        else
            m_doc.setSelection(m_anchor, m_caret);
    }
    SelectionKeeper(const SelectionKeeper &) = delete;
    SelectionKeeper &operator=(const SelectionKeeper &) = delete;

private:
    const Doc &m_doc;
    bool m_rectangular;
    SciPos m_anchor;
    SciPos m_caret;
};

// Caret moves that Scintilla does itself, each as a plain move, a selecting move and a move
// that selects a column block.
struct NativeMove
{
    quint16 command;
    unsigned plain;
    unsigned extend;
    unsigned rectangle;
};

constexpr NativeMove nativeMoves[] = {
    {EditorCommand::Left, Sci::SCI_CHARLEFT, Sci::SCI_CHARLEFTEXTEND, Sci::SCI_CHARLEFTRECTEXTEND},
    {EditorCommand::Right, Sci::SCI_CHARRIGHT, Sci::SCI_CHARRIGHTEXTEND,
     Sci::SCI_CHARRIGHTRECTEXTEND},
    {EditorCommand::Up, Sci::SCI_LINEUP, Sci::SCI_LINEUPEXTEND, Sci::SCI_LINEUPRECTEXTEND},
    {EditorCommand::Down, Sci::SCI_LINEDOWN, Sci::SCI_LINEDOWNEXTEND, Sci::SCI_LINEDOWNRECTEXTEND},
};

constexpr NativeMove homeMove
    = {EditorCommand::LineStart, Sci::SCI_HOME, Sci::SCI_HOMEEXTEND, Sci::SCI_HOMERECTEXTEND};
constexpr NativeMove smartHomeMove
    = {EditorCommand::LineStart, Sci::SCI_VCHOME, Sci::SCI_VCHOMEEXTEND, Sci::SCI_VCHOMERECTEXTEND};
constexpr NativeMove endMove = {EditorCommand::LineEnd, Sci::SCI_LINEEND, Sci::SCI_LINEENDEXTEND,
                                Sci::SCI_LINEENDRECTEXTEND};

// Commands that are one Scintilla message each.
struct MessageCommand
{
    quint16 command;
    unsigned message;
};

constexpr MessageCommand messageCommands[] = {
    {EditorCommand::DeleteLastChar, Sci::SCI_DELETEBACK},
    {EditorCommand::DeleteChar, Sci::SCI_CLEAR},
    {EditorCommand::DeleteBOL, Sci::SCI_DELLINELEFT},
    {EditorCommand::DeleteEOL, Sci::SCI_DELLINERIGHT},
    {EditorCommand::DeleteLine, Sci::SCI_LINEDELETE},
    {EditorCommand::ClearAll, Sci::SCI_CLEARALL},
    {EditorCommand::Undo, Sci::SCI_UNDO},
    {EditorCommand::Redo, Sci::SCI_REDO},
    {EditorCommand::Cut, Sci::SCI_CUT},
    {EditorCommand::Copy, Sci::SCI_COPY},
    {EditorCommand::Paste, Sci::SCI_PASTE},
    {EditorCommand::ScrollUp, Sci::SCI_LINESCROLLUP},
    {EditorCommand::ScrollDown, Sci::SCI_LINESCROLLDOWN},
};

constexpr bool isSelectingMove(quint16 command)
{
    return command >= EditorCommand::SelLeft && command <= EditorCommand::SelGotoXY;
}

constexpr bool editsText(quint16 command)
{
    return command > 500 && command <= 1000;
}

} // namespace

void KeyDispatcher::execute(quint16 command, QChar ch)
{
    // Every command, typing included, is one bulk change: the editor then reports the change once
    // instead of paying for each edit by its distance from the start of the document (an undo of
    // a large program edit replays thousands of edits).
    m_editor.beginBulkChange();
    runCommand(command, ch);
    m_editor.endBulkChange();
    if (m_recorder)
        m_recorder->commandRun(m_editor, command, ch);
}

void KeyDispatcher::runCommand(quint16 command, QChar ch)
{
    if (command != EditorCommand::Char)
        m_highSurrogate = QChar();
    if (command >= EditorCommand::UserFirst)
        return; // the program's own commands; it hooks them through keyDownEvent
    if (editsText(command) && m_editor.isReadOnly())
        return;
    if (command == EditorCommand::Char) {
        typeChar(ch);
        return;
    }
    for (const MessageCommand &m : messageCommands) {
        if (m.command == command) {
            m_editor.SendScintilla(m.message);
            return;
        }
    }
    if (runCaretCommand(command) || runEditCommand(command))
        return;
    runViewCommand(command);
    // Anything else does nothing here: EditorCommand::None, EditorCommand::GotoXY and
    // EditorCommand::SelGotoXY (they need a place), EditorCommand::ContextHelp,
    // EditorCommand::ImeStr and EditorCommand::String (input methods type through their own
    // events), EditorCommand::AutoCompletion (the program offers its own proposals), and numbers we
    // do not know.
}

bool KeyDispatcher::runCaretCommand(quint16 command)
{
    const Doc doc(m_editor);
    // With EditorOption::NoSelection the selecting moves are plain moves, and nothing selects.
    const bool noSelection = doc.option(EditorOption::NoSelection);
    const bool extend = isSelectingMove(command) && !noSelection;
    const quint16 move = isSelectingMove(command)
        ? quint16(command - (EditorCommand::SelLeft - EditorCommand::Left))
        : command;
    const bool column = extend && m_selectionMode == SelectionMode::Column;

    const auto native = [&](const NativeMove &m) {
        doc.send(!extend ? m.plain : column ? m.rectangle : m.extend);
    };
    const auto moveTo = [&](SciPos target) {
        if (!extend) {
            doc.setEmptySelection(target);
        } else if (column) {
            const SciPos from = doc.isRectangular() ? doc.rectangleAnchor() : doc.anchor();
            doc.setRectangle(from, target);
        } else {
            doc.setSelection(doc.anchor(), target);
        }
        doc.showCaret();
    };
    const auto moveLines = [&](long delta) {
        const NativeMove &m = nativeMoves[delta < 0 ? EditorCommand::Up - EditorCommand::Left
                                                    : EditorCommand::Down - EditorCommand::Left];
        for (long i = std::abs(delta); i > 0; --i)
            native(m);
    };
    const auto pageLines = [&] {
        long lines = doc.send(Sci::SCI_LINESONSCREEN);
        if (doc.option(EditorOption::HalfPageScroll))
            lines /= 2;
        if (doc.option(EditorOption::ScrollByOneLess))
            --lines;
        return std::max(1L, lines);
    };

    switch (move) {
    case EditorCommand::Left:
    case EditorCommand::Right:
    case EditorCommand::Up:
    case EditorCommand::Down:
        native(nativeMoves[move - EditorCommand::Left]);
        break;
    case EditorCommand::LineStart:
        native(doc.option(EditorOption::EnhanceHomeKey) ? smartHomeMove : homeMove);
        break;
    case EditorCommand::LineEnd:
        if (doc.option(EditorOption::EnhanceEndKey)) {
            // After the last non-blank first, then the very end of the line.
            const SciPos at = doc.caret();
            const long line = doc.lineOf(at.pos);
            const long start = doc.lineStart(line);
            const long end = doc.lineEnd(line);
            long lastText = end;
            while (lastText > start && doc.byteAt(lastText - 1) <= 0x20)
                --lastText;
            moveTo({at.pos == lastText && at.space == 0 ? end : lastText, 0});
        } else {
            native(endMove);
        }
        break;
    case EditorCommand::WordLeft:
        moveTo({doc.wordLeftOf(doc.caret().pos), 0});
        break;
    case EditorCommand::WordRight:
        moveTo({doc.wordRightOf(doc.caret().pos), 0});
        break;
    case EditorCommand::PageUp:
    case EditorCommand::PageDown: {
        const long delta = move == EditorCommand::PageUp ? -pageLines() : pageLines();
        const long top = doc.send(Sci::SCI_GETFIRSTVISIBLELINE);
        moveLines(delta);
        doc.send(Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, top + delta));
        break;
    }
    case EditorCommand::PageTop:
    case EditorCommand::PageBottom: {
        const long top
            = doc.send(Sci::SCI_DOCLINEFROMVISIBLE, doc.send(Sci::SCI_GETFIRSTVISIBLELINE));
        const long bottom
            = std::min(top + doc.send(Sci::SCI_LINESONSCREEN) - 1, doc.lineCount() - 1);
        moveLines((move == EditorCommand::PageTop ? top : std::max(top, bottom))
                  - doc.lineOf(doc.caret().pos));
        break;
    }
    case EditorCommand::PageLeft:
    case EditorCommand::PageRight: {
        const long charWidth = doc.spaceWidth();
        long textWidth = m_editor.viewport()->width();
        for (unsigned long margin = 0; margin < 5; ++margin)
            textWidth -= doc.send(Sci::SCI_GETMARGINWIDTHN, margin);
        const long columns = std::max(1L, textWidth / charWidth);
        const long delta = move == EditorCommand::PageLeft ? -columns : columns;
        const SciPos at = doc.caret();
        const long col = std::max(0L, doc.column(at.pos) + at.space + delta);
        const long xOffset = doc.send(Sci::SCI_GETXOFFSET);
        moveTo(doc.atColumn(doc.lineOf(at.pos), col));
        doc.send(Sci::SCI_SETXOFFSET, std::max(0L, xOffset + delta * charWidth));
        break;
    }
    case EditorCommand::EditorTop:
        moveTo({0, 0});
        break;
    case EditorCommand::EditorBottom:
        moveTo({doc.length(), 0});
        break;
    default:
        if ((command == EditorCommand::SelWord || command == EditorCommand::SelectAll)
            && noSelection)
            return true;
        if (command == EditorCommand::SelWord) {
            const auto [from, to] = doc.wordAround(doc.caret().pos);
            if (from < to)
                doc.setSelection({from, 0}, {to, 0});
            return true;
        }
        if (command == EditorCommand::SelectAll) {
            doc.setSelection({0, 0}, {doc.length(), 0});
            doc.showCaret();
            return true;
        }
        if (command == EditorCommand::MatchBracket) {
            // The bracket at the caret, else the one just before it; the caret goes to the
            // same side of the partner, so a second press comes back.
            const long pos = doc.caret().pos;
            long match = doc.send(Sci::SCI_BRACEMATCH, pos, 0);
            if (match >= 0) {
                doc.setEmptySelection({match, 0});
            } else if (pos > 0 && (match = doc.send(Sci::SCI_BRACEMATCH, pos - 1, 0)) >= 0) {
                doc.setEmptySelection({match + 1, 0});
            }
            doc.showCaret();
            return true;
        }
        const bool bookmarkKeys = m_editor.options().bookmarkOptions.enableKeys;
        if (command >= EditorCommand::GotoMarker0 && command <= EditorCommand::GotoMarker9
            && bookmarkKeys) {
            int column = 0;
            int line = 0;
            if (m_editor.bookmark(command - EditorCommand::GotoMarker0, column, line)) {
                m_editor.setCaretXY({column, line});
                doc.showCaret();
            }
            return true;
        }
        if (command >= EditorCommand::SetMarker0 && command <= EditorCommand::SetMarker9
            && bookmarkKeys) {
            // A mark on the caret line goes away; a mark elsewhere, or none, is (re)set at the
            // caret.
            const int number = command - EditorCommand::SetMarker0;
            int column = 0;
            int line = 0;
            if (m_editor.bookmark(number, column, line) && line == m_editor.caretY())
                m_editor.clearBookmark(number);
            else
                m_editor.setBookmark(number, m_editor.caretX(), m_editor.caretY());
            return true;
        }
        return false;
    }
    if (extend && m_selectionMode == SelectionMode::Line)
        doc.selectWholeLines();
    return true;
}

bool KeyDispatcher::runEditCommand(quint16 command)
{
    const Doc doc(m_editor);
    const int tabWidth = doc.tabWidth();
    const QByteArray indentUnit
        = doc.option(EditorOption::TabsToSpaces) ? QByteArray(tabWidth, ' ') : "\t";

    const auto blockIndent = [&] {
        const auto [first, last] = doc.selectedLines();
        const UndoGroup group(doc);
        for (long line = first; line <= last; ++line) {
            const long start = doc.lineStart(line);
            if (doc.lineEnd(line) > start) // empty lines stay empty
                doc.insertAt(start, indentUnit);
        }
    };
    const auto blockUnindent = [&] {
        // Up to a tab width of spaces, or the spaces before a tab and the tab.
        const auto [first, last] = doc.selectedLines();
        const UndoGroup group(doc);
        for (long line = first; line <= last; ++line) {
            const long start = doc.lineStart(line);
            const long end = doc.lineEnd(line);
            long count = 0;
            while (start + count < end && count < tabWidth) {
                const uchar c = doc.byteAt(start + count);
                if (c != ' ') {
                    if (c == '\t')
                        ++count;
                    break;
                }
                ++count;
            }
            if (count > 0)
                doc.send(Sci::SCI_DELETERANGE, start, count);
        }
    };
    // Deletes from the caret to a place on either side of it; a selection goes instead. A caret
    // past the end of its line first fills the gap, so deleting forward joins the next line up
    // to the caret.
    const auto deleteTo = [&](auto placeFrom) {
        const UndoGroup group(doc);
        if (doc.hasSelection()) {
            doc.replaceSelection("");
            return;
        }
        doc.realizeVirtualSpace();
        const long pos = doc.caret().pos;
        const long place = placeFrom(pos);
        const long from = std::min(pos, place);
        const long to = std::max(pos, place);
        if (to > from)
            doc.send(Sci::SCI_DELETERANGE, from, to - from);
        doc.showCaret();
    };
    const auto clearSelectionForInsert = [&] {
        if (doc.hasSelection())
            doc.replaceSelection("");
    };
    const auto changeCase = [&](CaseChange change, bool wordWithoutSelection) {
        if (!doc.hasSelection()) {
            if (!wordWithoutSelection)
                return;
            const auto [from, to] = doc.wordAround(doc.caret().pos);
            const SelectionKeeper keep(doc);
            doc.changeCaseOf(from, to, change);
            return;
        }
        const SelectionKeeper keep(doc);
        const UndoGroup group(doc);
        const long count = doc.send(Sci::SCI_GETSELECTIONS);
        for (long i = 0; i < count; ++i) {
            doc.changeCaseOf(doc.send(Sci::SCI_GETSELECTIONNSTART, i),
                             doc.send(Sci::SCI_GETSELECTIONNEND, i), change);
        }
    };

    switch (command) {
    case EditorCommand::DeleteWord:
        deleteTo([&](long pos) { return doc.wordRightOf(pos); });
        break;
    case EditorCommand::DeleteLastWord:
        deleteTo([&](long pos) { return doc.wordLeftOf(pos); });
        break;
    case EditorCommand::LineBreak: {
        const UndoGroup group(doc);
        clearSelectionForInsert();
        const SciPos at = doc.caret();
        doc.send(Sci::SCI_SETEMPTYSELECTION, at.pos); // no trailing blanks from virtual space
        QByteArray text = doc.lineBreak();
        if (doc.option(EditorOption::AutoIndent)) {
            // The new line starts with the blanks that begin this one (up to the caret).
            for (long p = doc.lineStart(doc.lineOf(at.pos)); p < at.pos; ++p) {
                const uchar c = doc.byteAt(p);
                if (c != ' ' && c != '\t')
                    break;
                text += char(c);
            }
        }
        doc.insertAtCaret(text);
        break;
    }
    case EditorCommand::InsertLine: {
        // A line break after the caret; the caret stays where it is.
        const UndoGroup group(doc);
        clearSelectionForInsert();
        const long pos = doc.caret().pos;
        doc.send(Sci::SCI_SETEMPTYSELECTION, pos);
        doc.sendBytes(Sci::SCI_INSERTTEXT, pos, doc.lineBreak());
        doc.showCaret();
        break;
    }
    case EditorCommand::Tab: {
        if (doc.option(EditorOption::TabIndent) && doc.hasSelection()) {
            blockIndent();
            break;
        }
        const UndoGroup group(doc);
        clearSelectionForInsert();
        doc.realizeVirtualSpace();
        const long pos = doc.caret().pos;
        const long col = doc.column(pos);
        QByteArray text;
        if (doc.option(EditorOption::SmartTabs)) {
            const long target = doc.smartTabColumn(doc.lineOf(pos), col);
            if (target > col)
                text = QByteArray(target - col, ' ');
        }
        if (text.isEmpty())
            text = doc.option(EditorOption::TabsToSpaces)
                ? QByteArray(tabWidth - col % tabWidth, ' ')
                : "\t";
        doc.insertAtCaret(text);
        break;
    }
    case EditorCommand::ShiftTab: {
        if (doc.option(EditorOption::TabIndent) && doc.hasSelection()) {
            blockUnindent();
            break;
        }
        // Back to the previous tab stop.
        const SciPos at = doc.caret();
        const long col = doc.column(at.pos) + at.space;
        doc.setEmptySelection(
            doc.atColumn(doc.lineOf(at.pos), col > 0 ? (col - 1) / tabWidth * tabWidth : 0));
        doc.showCaret();
        break;
    }
    case EditorCommand::BlockIndent:
        blockIndent();
        break;
    case EditorCommand::BlockUnindent:
        blockUnindent();
        break;
    case EditorCommand::UpperCase:
    case EditorCommand::LowerCase:
    case EditorCommand::ToggleCase:
    case EditorCommand::TitleCase:
        changeCase(CaseChange(command - EditorCommand::UpperCase), true);
        break;
    case EditorCommand::UpperCaseBlock:
    case EditorCommand::LowerCaseBlock:
    case EditorCommand::ToggleCaseBlock:
        changeCase(CaseChange(command - EditorCommand::UpperCaseBlock), false);
        break;
    default:
        return false;
    }
    return true;
}

bool KeyDispatcher::runViewCommand(quint16 command)
{
    const Doc doc(m_editor);
    const auto scrollSideways = [&](long direction) {
        doc.send(Sci::SCI_SETXOFFSET,
                 std::max(0L, doc.send(Sci::SCI_GETXOFFSET) + direction * doc.spaceWidth()));
    };
    switch (command) {
    case EditorCommand::ScrollLeft:
        scrollSideways(-1);
        break;
    case EditorCommand::ScrollRight:
        scrollSideways(1);
        break;
    case EditorCommand::InsertMode:
    case EditorCommand::OverwriteMode:
        m_editor.setInsertMode(command == EditorCommand::InsertMode);
        break;
    case EditorCommand::ToggleMode:
        m_editor.setInsertMode(!m_editor.insertMode());
        break;
    case EditorCommand::NormalSelect:
        setSelectionMode(SelectionMode::Normal);
        break;
    case EditorCommand::ColumnSelect:
        setSelectionMode(SelectionMode::Column);
        break;
    case EditorCommand::LineSelect:
        setSelectionMode(SelectionMode::Line);
        break;
    case EditorCommand::CommentBlock:
        if (!m_editor.isReadOnly())
            toggleLineComment(m_editor);
        break;
    default:
        return false;
    }
    return true;
}

void KeyDispatcher::setSelectionMode(SelectionMode mode)
{
    m_selectionMode = mode;
    const Doc doc(m_editor);
    const bool rectangular = doc.isRectangular();
    const SciPos anchor = rectangular ? doc.rectangleAnchor() : doc.anchor();
    const SciPos caret = rectangular ? doc.rectangleCaret() : doc.caret();
    switch (mode) {
    case SelectionMode::Normal:
        if (rectangular)
            doc.setStreamSelection(anchor, caret);
        break;
    case SelectionMode::Column:
        if (doc.hasSelection() && !rectangular)
            doc.setRectangle(anchor, caret);
        break;
    case SelectionMode::Line:
        if (rectangular)
            doc.setStreamSelection(anchor, caret);
        doc.selectWholeLines();
        break;
    }
}

void KeyDispatcher::typeChar(QChar ch)
{
    // A character outside the BMP arrives as two halves; the first waits for the second.
    QString text;
    if (ch.isHighSurrogate()) {
        m_highSurrogate = ch;
        return;
    }
    if (ch.isLowSurrogate()) {
        if (m_highSurrogate.isNull())
            return;
        text = QString(m_highSurrogate) + ch;
    } else if (!ch.isNull()) {
        text = ch;
    }
    m_highSurrogate = QChar();
    if (text.isEmpty())
        return;

    const Doc doc(m_editor);
    const SciPos at = doc.caret();
    const bool selection = doc.hasSelection();
    const bool overwrite = !selection && at.space == 0 && doc.send(Sci::SCI_GETOVERTYPE)
        && at.pos < doc.lineEnd(doc.lineOf(at.pos));
    const QByteArray bytes = text.toUtf8();
    if (!selection && !overwrite && at.space == 0) {
        // Plain typing: Scintilla merges runs of typed characters into one undo step.
        doc.insertAtCaret(bytes);
        return;
    }
    const UndoGroup group(doc);
    if (selection)
        doc.replaceSelection("");
    else if (overwrite)
        doc.send(Sci::SCI_DELETERANGE, at.pos, doc.after(at.pos) - at.pos);
    doc.realizeVirtualSpace();
    doc.insertAtCaret(bytes);
}

} // namespace quillon
