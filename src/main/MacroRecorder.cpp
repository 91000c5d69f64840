#include "main/MacroRecorder.h"

#include "main/ScriptEditor.h"

namespace quillon {

// Constructs the recorder stopped and empty, owned by its parent when one is given.
MacroRecorder::MacroRecorder(QObject *parent)
    : QObject(parent)
{
}

MacroRecorder::~MacroRecorder() = default;

} // namespace quillon
