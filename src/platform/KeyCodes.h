#pragma once

#include "base/SettingsValues.h"

#include <Qt>
#include <QtGlobal>

class QKeyEvent;
class QKeySequence;
class QKeyCombination;

namespace quillon {

// A key press as the key bindings and the settings files see it: a Windows virtual-key code and
// the modifier byte (1 Shift, 2 Alt, 4 Ctrl). vk is 0 for keys that have no code.
struct VirtualKey
{
    quint16 vk = 0;
    quint8 shift = 0;

    friend bool operator==(const VirtualKey &, const VirtualKey &) = default;
};

// The modifier byte of Qt's modifiers: Shift, Alt and Ctrl count; Meta, the keypad flag and the
// group switch (AltGr on X11) do not.
quint8 shiftByteFromModifiers(Qt::KeyboardModifiers modifiers) noexcept;

// Translates a Qt key with its modifiers for a US keyboard layout. The keypad flag picks the
// numeric keypad's codes ($60-$6F) for its digits and operators. A symbol that a US keyboard
// types with Shift (such as "!" or "?") gives the code of the key that carries it with Shift
// added, whether or not Qt reports the Shift modifier; Backtab is Shift+Tab.
VirtualKey virtualKeyFromKey(int qtKey, Qt::KeyboardModifiers modifiers) noexcept;
VirtualKey virtualKeyFromEvent(const QKeyEvent &event);
VirtualKey virtualKeyFromCombination(QKeyCombination combination) noexcept;
// The first key combination of a sequence; vk 0 for an empty sequence.
VirtualKey virtualKeyFromSequence(const QKeySequence &sequence);

// Keys that only modify others (Shift, Ctrl, Alt, the Windows keys, the lock keys).
bool isModifierKey(quint16 vk) noexcept;

// Conversions to and from the 16-bit shortcut value of the settings.
ShortCut shortCutFromVirtualKey(VirtualKey key) noexcept;
VirtualKey virtualKeyFromShortCut(ShortCut shortCut) noexcept;

} // namespace quillon
