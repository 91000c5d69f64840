#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace quillon {

// A key press as the key bindings and the settings files see it: a Windows virtual-key code and
// the modifier byte (1 Shift, 2 Alt, 4 Ctrl). vk is 0 for keys that have no code.
struct VirtualKey
{
    quint16 vk = 0;
    quint8 shift = 0;
};

// Translates a Qt key event (key, keypad flag, modifiers) for a US keyboard layout.
VirtualKey virtualKeyFromEvent(const QKeyEvent &event);

} // namespace quillon
