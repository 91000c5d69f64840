#pragma once

#include <QtGlobal>

namespace quillon {

class ScriptEditor;

// EditorCommand::GotoMarker0..9 and EditorCommand::SetMarker0..9; they do nothing unless the
// bookmark options enable their keys. Returns false for any other command.
bool runBookmarkCommand(ScriptEditor &editor, quint16 command);

} // namespace quillon
