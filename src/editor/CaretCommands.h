#pragma once

#include "editor/KeyDispatcher.h"

namespace quillon {

class ScriptEditor;

// Caret moves: the plain ones (EditorCommand::Left .. EditorCommand::EditorBottom), their selecting
// forms (EditorCommand::SelLeft .. EditorCommand::SelEditorBottom) and EditorCommand::MatchBracket.
// A selecting move selects a column block in column mode and whole lines in line mode; with
// EditorOption::NoSelection it is a plain move. Returns false for any other command.
bool runCaretCommand(ScriptEditor &editor, quint16 command, KeyDispatcher::SelectionMode mode);

} // namespace quillon
