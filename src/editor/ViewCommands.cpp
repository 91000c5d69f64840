/*
 * Scrolls by one line or one space width without moving the caret, and switches between insert and
 * overwrite mode. Any other command returns false.
 */
#include "editor/ViewCommands.h"

#include "editor/CommandText.h"

#include <algorithm>

namespace quillon {

bool runViewCommand(ScriptEditor &editor, quint16 command)
{
    using Sci = QsciScintillaBase;
    const CommandText doc(editor);
    // Moves the horizontal offset by one space width per step, clamped at 0. For example, offset 5
    // with space width 8 scrolled left becomes 0, not -3.
    const auto scrollSideways = [&](long direction) {
        doc.send(Sci::SCI_SETXOFFSET,
                 std::max(0L, doc.send(Sci::SCI_GETXOFFSET) + direction * doc.spaceWidth()));
    };
    switch (command) {
    case EditorCommand::ScrollUp:
        doc.send(Sci::SCI_LINESCROLLUP);
        break;
    case EditorCommand::ScrollDown:
        doc.send(Sci::SCI_LINESCROLLDOWN);
        break;
    case EditorCommand::ScrollLeft:
        scrollSideways(-1);
        break;
    case EditorCommand::ScrollRight:
        scrollSideways(1);
        break;
    case EditorCommand::InsertMode:
    case EditorCommand::OverwriteMode:
        // Both explicit modes share one call: InsertMode passes true and OverwriteMode passes
        // false.
        editor.setInsertMode(command == EditorCommand::InsertMode);
        break;
    case EditorCommand::ToggleMode:
        editor.setInsertMode(!editor.insertMode());
        break;
    default:
        return false;
    }
    return true;
}

} // namespace quillon
