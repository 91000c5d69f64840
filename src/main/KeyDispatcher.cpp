/*
 * Holds the editor by reference, without owning it, and starts each dispatcher with the default
 * key stroke table.
 */
#include "main/KeyDispatcher.h"

#include "main/ScriptEditor.h"

namespace quillon {

KeyDispatcher::KeyDispatcher(ScriptEditor &editor)
    : m_editor(editor)
    , m_keyStrokes(defaultKeyStrokes())
{
}

KeyDispatcher::~KeyDispatcher() = default;

bool KeyDispatcher::handleKeyPress(QKeyEvent *)
{
    return false;
}

bool KeyDispatcher::acceptsShortcutOverride(QKeyEvent *) const
{
    return false;
}

} // namespace quillon
