#pragma once

#include "main/KeyStrokes.h"
#include "main/SettingsValues.h"

namespace quillon {

// Everything the settings keep about one editor control, whether or not the editor can show it.
// Copied between an editor, the settings file and the options dialog.
struct EditorOptions
{
    quint32 options = 0; // bit n = editor option of ordinal n
    KeyStrokeList keyStrokes = defaultKeyStrokes();
};

} // namespace quillon
