#pragma once

#include <QString>

namespace quillon {

class ScriptEditor;

// The commands that change the text: deleting, line breaks, tabs and block indents, case
// changes, commenting, undo and redo, and the clipboard (EditorCommand::Copy included). The caller
// keeps those numbered as edits (501..1000) from a read-only editor; commenting checks for itself.
// Returns false for any other command.
bool runTextEditCommand(ScriptEditor &editor, quint16 command);

// The selection's ASCII letters in upper or lower case, each line of a column block in its
// place, as one undo step: the caret ends after the text, a column block stays selected. Nothing
// changes without a selection.
void changeSelectionCase(ScriptEditor &editor, bool upper);

// Types text at the caret: it replaces the selection, overwrites a character in overwrite mode
// and fills virtual space before it.
void insertTypedText(ScriptEditor &editor, const QString &text);

} // namespace quillon
