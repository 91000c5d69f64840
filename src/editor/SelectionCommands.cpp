/*
 * Runs the word and select-all commands and converts the current selection between stream, column
 * and whole-line forms. Each call works through its own CommandText built over the editor.
 */
#include "editor/SelectionCommands.h"

#include "editor/CommandText.h"

namespace quillon {

bool runSelectionCommand(ScriptEditor &editor, quint16 command)
{
    if (command != EditorCommand::SelWord && command != EditorCommand::SelectAll)
        return false;
    const CommandText doc(editor);
    // NoSelection still returns true, so the command counts as handled even though the selection
    // stays as it is.
    if (doc.option(EditorOption::NoSelection))
        return true;
    if (command == EditorCommand::SelWord) {
        const auto [from, to] = doc.wordAround(doc.caret().pos);
        // An empty word range (from equal to to) leaves the selection untouched.
        if (from < to)
            doc.setSelection({from, 0}, {to, 0});
    } else {
        doc.setSelection({0, 0}, {doc.length(), 0});
        doc.showCaret();
    }
    return true;
}

void applySelectionMode(ScriptEditor &editor, KeyDispatcher::SelectionMode mode)
{
    using SelectionMode = KeyDispatcher::SelectionMode;
    const CommandText doc(editor);
    const bool rectangular = doc.isRectangular();
    // A column block gives its corners from the rectangle anchor and caret, and a stream selection
    // gives its own two ends. Each mode below then works from the same pair.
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

} // namespace quillon
