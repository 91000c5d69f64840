#include "editor/TextEditCommands.h"

#include "editor/CommandText.h"
#include "editor/EditorRoutines.h"

#include <algorithm>

namespace quillon {

namespace {

using Sci = QsciScintillaBase;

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
};

// Every range of the selection (each line of a column block) in place.
void changeCaseOfSelection(const CommandText &doc, CommandText::CaseChange change)
{
    const long count = doc.send(Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        doc.changeCaseOf(doc.send(Sci::SCI_GETSELECTIONNSTART, i),
                         doc.send(Sci::SCI_GETSELECTIONNEND, i), change);
    }
}

} // namespace

void changeSelectionCase(ScriptEditor &editor, bool upper)
{
    const CommandText doc(editor);
    if (!doc.hasSelection())
        return;
    const bool block = doc.isRectangular();
    const long end = doc.send(Sci::SCI_GETSELECTIONEND); // the length stays as it is
    editor.beginUndoBlock();
    {
        const SelectionKeeper keep(doc);
        changeCaseOfSelection(
            doc, upper ? CommandText::CaseChange::Upper : CommandText::CaseChange::Lower);
    }
    // The text replaced leaves the caret after it; a column block stays selected.
    if (!block)
        doc.setEmptySelection({end, 0});
    editor.endUndoBlock();
}

bool runTextEditCommand(ScriptEditor &editor, quint16 command)
{
    const CommandText doc(editor);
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
    const auto changeCase = [&](CommandText::CaseChange change, bool wordWithoutSelection) {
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
        changeCaseOfSelection(doc, change);
    };

    // Backspace in an indentation of spaces with EditorOption::SmartTabDelete: back to the
    // indentation of the nearest line above that is indented less, or to the line start.
    const auto smartTabDelete = [&] {
        if (doc.hasSelection() || doc.caret().space != 0 || editor.isReadOnly())
            return false;
        const long pos = doc.caret().pos;
        const long line = doc.lineOf(pos);
        const long start = doc.lineStart(line);
        if (pos == start)
            return false;
        for (long p = start; p < pos; ++p) {
            if (doc.byteAt(p) != ' ')
                return false;
        }
        const long col = pos - start;
        long target = 0;
        for (long above = line - 1; above >= 0; --above) {
            const long from = doc.lineStart(above);
            const long end = doc.lineEnd(above);
            long indent = 0;
            while (from + indent < end && doc.byteAt(from + indent) == ' ')
                ++indent;
            if (from + indent == end)
                continue; // blank lines say nothing about indentation
            if (indent < col) {
                target = indent;
                break;
            }
        }
        if (col - target < 2)
            return false; // one space goes the ordinary way
        doc.send(Sci::SCI_DELETERANGE, start + target, col - target);
        doc.showCaret();
        return true;
    };
    if (command == EditorCommand::DeleteLastChar && doc.option(EditorOption::SmartTabDelete)
        && smartTabDelete())
        return true;

    for (const MessageCommand &m : messageCommands) {
        if (m.command == command) {
            doc.send(m.message);
            return true;
        }
    }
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
        const long lineStart = doc.lineStart(doc.lineOf(at.pos));
        if (doc.option(EditorOption::AutoIndent)) {
            // The new line starts with the blanks that begin this one (up to the caret).
            for (long p = lineStart; p < at.pos; ++p) {
                const uchar c = doc.byteAt(p);
                if (c != ' ' && c != '\t')
                    break;
                text += char(c);
            }
        }
        if (doc.option(EditorOption::TrimTrailingSpaces)) {
            // The line that the break ends keeps no blanks at its end.
            long from = at.pos;
            while (from > lineStart
                   && (doc.byteAt(from - 1) == ' ' || doc.byteAt(from - 1) == '\t'))
                --from;
            if (from < at.pos) {
                doc.send(Sci::SCI_DELETERANGE, from, at.pos - from);
                doc.send(Sci::SCI_SETEMPTYSELECTION, from);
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
        doc.sendText(Sci::SCI_INSERTTEXT, pos, doc.lineBreak());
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
        changeCase(CommandText::CaseChange(command - EditorCommand::UpperCase), true);
        break;
    case EditorCommand::UpperCaseBlock:
    case EditorCommand::LowerCaseBlock:
    case EditorCommand::ToggleCaseBlock:
        changeCase(CommandText::CaseChange(command - EditorCommand::UpperCaseBlock), false);
        break;
    case EditorCommand::CommentBlock:
        if (!editor.isReadOnly())
            toggleLineComment(editor);
        break;
    default:
        return false;
    }
    return true;
}

void insertTypedText(ScriptEditor &editor, const QString &text)
{
    const CommandText doc(editor);
    const SciPos at = doc.caret();
    const bool selection = doc.hasSelection();
    const bool overwrite = !selection && at.space == 0 && doc.send(Sci::SCI_GETOVERTYPE)
        && at.pos < doc.lineEnd(doc.lineOf(at.pos));
    const QByteArray bytes = text.toUtf8();
    if (!selection && !overwrite && at.space == 0) {
        // Plain typing: Scintilla merges runs of typed characters into one undo step. Without
        // EditorOption::GroupUndo each typed text is a step of its own.
        if (!doc.option(EditorOption::GroupUndo)) {
            const UndoGroup group(doc);
            doc.insertAtCaret(bytes);
            return;
        }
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
