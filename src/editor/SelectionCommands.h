#pragma once

#include "editor/KeyDispatcher.h"

namespace quillon {

class ScriptEditor;

// EditorCommand::SelWord and EditorCommand::SelectAll (both do nothing with
// EditorOption::NoSelection). Returns false for any other command.
bool runSelectionCommand(ScriptEditor &editor, quint16 command);

// Turns the selection as it stands into one of the mode: a column block keeps its corners as a
// stream selection, a stream selection becomes the block between its ends, line mode grows it to
// whole lines.
void applySelectionMode(ScriptEditor &editor, KeyDispatcher::SelectionMode mode);

} // namespace quillon
