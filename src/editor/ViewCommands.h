#pragma once

#include <QtGlobal>

namespace quillon {

class ScriptEditor;

// Scrolling without moving the caret, and the insert and overwrite modes. Returns false for any
// other command.
bool runViewCommand(ScriptEditor &editor, quint16 command);

} // namespace quillon
