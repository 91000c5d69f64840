/*
 * Runs the ten go-to and ten set-or-clear bookmark commands against a ScriptEditor, reading and
 * writing marks only through the editor's bookmark methods.
 */
#include "editor/BookmarkCommands.h"

#include "editor/ScriptEditor.h"
#include "widgets/SciAccess.h"

namespace quillon {

bool runBookmarkCommand(ScriptEditor &editor, quint16 command)
{
    const bool gotoMarker
        = command >= EditorCommand::GotoMarker0 && command <= EditorCommand::GotoMarker9;
    const bool setMarker
        = command >= EditorCommand::SetMarker0 && command <= EditorCommand::SetMarker9;
    if ((!gotoMarker && !setMarker) || !editor.options().bookmarkOptions.enableKeys)
        return false;
    int column = 0;
    int line = 0;
    if (gotoMarker) {
        // The command's offset from GotoMarker0 is the mark number, so GotoMarker3 gives 3. When
        // bookmark() returns false the caret stays put, yet the command still counts as handled.
        if (editor.bookmark(command - EditorCommand::GotoMarker0, column, line)) {
            editor.setCaretXY({column, line});
            SciAccess(editor).showCaret();
        }
        return true;
    }
    // A mark on the caret line goes away; a mark elsewhere, or none, is (re)set at the caret.
    const int number = command - EditorCommand::SetMarker0;
    if (editor.bookmark(number, column, line) && line == editor.caretY())
        editor.clearBookmark(number);
    else
        editor.setBookmark(number, editor.caretX(), editor.caretY());
    return true;
}

} // namespace quillon
