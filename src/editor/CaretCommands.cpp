/*
 * Carries out caret moves by sending Scintilla its own plain, extending or rectangular message, or
 * by computing a target position through CommandText. A selecting command is first mapped to its
 * plain form by a fixed offset; the extend and column flags then decide how the move changes the
 * selection. Vertical moves may reset Scintilla's remembered column before and after the move, and
 * line mode widens the result to whole lines at the end.
 */
#include "editor/CaretCommands.h"

#include "editor/CommandText.h"

#include <algorithm>

namespace quillon {

namespace {

using Sci = QsciScintillaBase;

// Caret moves that Scintilla does itself, each as a plain move, a selecting move and a move
// that selects a column block.
struct NativeMove
{
    quint16 command;
    unsigned plain;
    unsigned extend;
    unsigned rectangle;
};

// Indexed by command - EditorCommand::Left, so the rows must stay in the order Left, Right, Up,
// Down, and those four commands must be consecutive.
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

// Relies on the selecting commands forming one consecutive block laid out in the same order as the
// plain ones, so that one fixed offset maps each to its plain form.
constexpr bool isSelectingMove(quint16 command)
{
    return command >= EditorCommand::SelLeft && command <= EditorCommand::SelGotoXY;
}

} // namespace

bool runCaretCommand(ScriptEditor &editor, quint16 command, KeyDispatcher::SelectionMode mode)
{
    const CommandText doc(editor);
    // With EditorOption::NoSelection the selecting moves are plain moves, and nothing selects.
    const bool noSelection = doc.option(EditorOption::NoSelection);
    const bool extend = isSelectingMove(command) && !noSelection;
    // For example, SelRight becomes Right by subtracting SelLeft - Left. This happens even with
    // NoSelection, which is how selecting moves turn into plain ones.
    const quint16 move = isSelectingMove(command)
        ? quint16(command - (EditorCommand::SelLeft - EditorCommand::Left))
        : command;
    const bool column = extend && mode == KeyDispatcher::SelectionMode::Column;

    const auto native = [&](const NativeMove &m) {
        doc.send(!extend ? m.plain : column ? m.rectangle : m.extend);
    };
    // In column mode an existing rectangle keeps its own anchor; otherwise the stream anchor
    // starts the block.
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
        // Picks the Up or Down row by its index. A delta of -3 sends Up three times, each
        // extending or not as the command asks.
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
        // Never less than one line. For example, a one-line screen halved to 0, then reduced to -1
        // by ScrollByOneLess, still moves one line.
        return std::max(1L, lines);
    };

    // Scintilla remembers the column a vertical move started from and goes back to it on longer
    // lines. Without EditorOption::KeepCaretX a move keeps the column it lands on instead.
    const bool vertical = move == EditorCommand::Up || move == EditorCommand::Down
        || move == EditorCommand::PageUp || move == EditorCommand::PageDown
        || move == EditorCommand::PageTop || move == EditorCommand::PageBottom;
    const bool forgetColumn = vertical && !doc.option(EditorOption::KeepCaretX);
    if (forgetColumn)
        doc.send(Sci::SCI_CHOOSECARETX);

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
            // For example, for a line 'ab  ' spanning bytes 10 to 14, lastText is 12. A caret at
            // 12 goes to 14; any other caret goes to 12.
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
        // The view scrolls by the same delta the caret moves, so the caret keeps its place on
        // screen; the first visible line is clamped at 0.
        const long delta = move == EditorCommand::PageUp ? -pageLines() : pageLines();
        const long top = doc.send(Sci::SCI_GETFIRSTVISIBLELINE);
        moveLines(delta);
        doc.send(Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, top + delta));
        break;
    }
    case EditorCommand::PageTop:
    case EditorCommand::PageBottom: {
        // The first visible line is a display line, so it is converted to a document line; the
        // bottom is clamped to the text's last line.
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
        long textWidth = editor.viewport()->width();
        // Takes the widths of margins 0 to 4 off the viewport width; columns is how many space
        // widths fit, at least one.
        for (unsigned long margin = 0; margin < 5; ++margin)
            textWidth -= doc.send(Sci::SCI_GETMARGINWIDTHN, margin);
        const long columns = std::max(1L, textWidth / charWidth);
        const long delta = move == EditorCommand::PageLeft ? -columns : columns;
        const SciPos at = doc.caret();
        // Virtual space past the line end counts as columns, so a caret in virtual space pages
        // from where it appears.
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
    case EditorCommand::MatchBracket: {
        // The bracket at the caret, else the one just before it; the caret goes to the same
        // side of the partner, so a second press comes back.
        const long pos = doc.caret().pos;
        long match = doc.send(Sci::SCI_BRACEMATCH, pos, 0);
        if (match >= 0) {
            doc.setEmptySelection({match, 0});
        } else if (pos > 0 && (match = doc.send(Sci::SCI_BRACEMATCH, pos - 1, 0)) >= 0) {
            doc.setEmptySelection({match + 1, 0});
        }
        doc.showCaret();
        // Returns here, skipping the column reset and the whole-line widening that the other moves
        // get.
        return true;
    }
    default:
        return false;
    }
    // Reset again after the move, so the column the caret landed on is the one later vertical
    // moves return to.
    if (forgetColumn)
        doc.send(Sci::SCI_CHOOSECARETX);
    if (extend && mode == KeyDispatcher::SelectionMode::Line)
        doc.selectWholeLines();
    return true;
}

} // namespace quillon
