/*
 * Translates Qt key presses into the Windows virtual-key code and modifier byte used by the key
 * bindings and settings, and converts that pair to and from the settings' shortcut value. The
 * event, combination and sequence entry points all end in virtualKeyFromKey. It walks the keyRows
 * table of runs of consecutive Qt keys, and the matching row's shifted and keypad columns decide
 * whether Shift is added or a keypad code is used.
 */
#include "platform/KeyCodes.h"

#include "base/KeyStrokes.h"

#include <QKeyCombination>
#include <QKeyEvent>
#include <QKeySequence>

#include <array>

namespace quillon {

namespace {

// One row covers count consecutive Qt keys that map onto consecutive virtual-key codes.
struct KeyRow
{
    // The first Qt key of the run. Each of the count keys from it maps to vk, vk+1 and so on.
    int qtKey;
    quint8 count;
    quint8 vk;
    quint8 keypadVk; // the code when Qt flags the key as a keypad key; 0 = same as vk
    bool shifted; // the symbol is the Shift position of the key (US layout)
};

namespace KeyCode {
constexpr quint8 Keypad0 = 0x60;
constexpr quint8 Multiply = 0x6A;
constexpr quint8 Add = 0x6B;
constexpr quint8 Subtract = 0x6D;
constexpr quint8 Decimal = 0x6E;
constexpr quint8 Divide = 0x6F;
constexpr quint8 Oem1 = 0xBA; // ;:
constexpr quint8 OemPlus = 0xBB; // =+
constexpr quint8 OemComma = 0xBC; // ,<
constexpr quint8 OemMinus = 0xBD; // -_
constexpr quint8 OemPeriod = 0xBE; // .>
constexpr quint8 Oem2 = 0xBF; // /?
constexpr quint8 Oem3 = 0xC0; // `~
constexpr quint8 Oem4 = 0xDB; // [{
constexpr quint8 Oem5 = 0xDC; // \|
constexpr quint8 Oem6 = 0xDD; // ]}
constexpr quint8 Oem7 = 0xDE; // '"
} // namespace KeyCode

// Searched in order by virtualKeyFromKey, and the first row whose run holds the key wins. For
// example, Qt::Key_F3 lies 2 keys after Key_F1, so it gives 0x70 + 2 = 0x72.
constexpr auto keyRows = std::to_array<KeyRow>({
    // Letters, digits (main row and keypad), function keys
    {Qt::Key_A, 26, 'A', 0, false},
    {Qt::Key_0, 10, '0', KeyCode::Keypad0, false},
    {Qt::Key_F1, 24, 0x70, 0, false},
    // Editing and navigation
    {Qt::Key_Backspace, 1, 0x08, 0, false},
    {Qt::Key_Tab, 1, 0x09, 0, false},
    {Qt::Key_Backtab, 1, 0x09, 0, true},
    {Qt::Key_Clear, 1, 0x0C, 0, false},
    {Qt::Key_Return, 1, 0x0D, 0, false},
    {Qt::Key_Enter, 1, 0x0D, 0, false},
    {Qt::Key_Pause, 1, 0x13, 0, false},
    {Qt::Key_Escape, 1, 0x1B, 0, false},
    {Qt::Key_Space, 1, 0x20, 0, false},
    {Qt::Key_PageUp, 1, 0x21, 0, false},
    {Qt::Key_PageDown, 1, 0x22, 0, false},
    {Qt::Key_End, 1, 0x23, 0, false},
    {Qt::Key_Home, 1, 0x24, 0, false},
    {Qt::Key_Left, 1, 0x25, 0, false},
    {Qt::Key_Up, 1, 0x26, 0, false},
    {Qt::Key_Right, 1, 0x27, 0, false},
    {Qt::Key_Down, 1, 0x28, 0, false},
    {Qt::Key_Select, 1, 0x29, 0, false},
    {Qt::Key_Print, 1, 0x2C, 0, false},
    {Qt::Key_Insert, 1, 0x2D, 0, false},
    {Qt::Key_Delete, 1, 0x2E, 0, false},
    {Qt::Key_Help, 1, 0x2F, 0, false},
    {Qt::Key_Menu, 1, 0x5D, 0, false},
    // Modifier and lock keys
    {Qt::Key_Shift, 1, 0x10, 0, false},
    {Qt::Key_Control, 1, 0x11, 0, false},
    {Qt::Key_Alt, 1, 0x12, 0, false},
    {Qt::Key_AltGr, 1, 0x12, 0, false},
    {Qt::Key_CapsLock, 1, 0x14, 0, false},
    {Qt::Key_Meta, 1, 0x5B, 0, false},
    {Qt::Key_Super_L, 1, 0x5B, 0, false},
    {Qt::Key_Super_R, 1, 0x5C, 0, false},
    {Qt::Key_NumLock, 1, 0x90, 0, false},
    {Qt::Key_ScrollLock, 1, 0x91, 0, false},
    // Symbols on the digit keys
    {Qt::Key_ParenRight, 1, '0', 0, true},
    {Qt::Key_Exclam, 1, '1', 0, true},
    {Qt::Key_At, 1, '2', 0, true},
    {Qt::Key_NumberSign, 1, '3', 0, true},
    {Qt::Key_Dollar, 1, '4', 0, true},
    {Qt::Key_Percent, 1, '5', 0, true},
    {Qt::Key_AsciiCircum, 1, '6', 0, true},
    {Qt::Key_Ampersand, 1, '7', 0, true},
    {Qt::Key_Asterisk, 1, '8', KeyCode::Multiply, true},
    {Qt::Key_ParenLeft, 1, '9', 0, true},
    // Symbol keys, plain and shifted; the keypad's operators share their Qt keys
    {Qt::Key_Semicolon, 1, KeyCode::Oem1, 0, false},
    {Qt::Key_Colon, 1, KeyCode::Oem1, 0, true},
    {Qt::Key_Equal, 1, KeyCode::OemPlus, 0, false},
    {Qt::Key_Plus, 1, KeyCode::OemPlus, KeyCode::Add, true},
    {Qt::Key_Comma, 1, KeyCode::OemComma, KeyCode::Decimal, false},
    {Qt::Key_Less, 1, KeyCode::OemComma, 0, true},
    {Qt::Key_Minus, 1, KeyCode::OemMinus, KeyCode::Subtract, false},
    {Qt::Key_Underscore, 1, KeyCode::OemMinus, 0, true},
    {Qt::Key_Period, 1, KeyCode::OemPeriod, KeyCode::Decimal, false},
    {Qt::Key_Greater, 1, KeyCode::OemPeriod, 0, true},
    {Qt::Key_Slash, 1, KeyCode::Oem2, KeyCode::Divide, false},
    {Qt::Key_Question, 1, KeyCode::Oem2, 0, true},
    {Qt::Key_QuoteLeft, 1, KeyCode::Oem3, 0, false},
    {Qt::Key_AsciiTilde, 1, KeyCode::Oem3, 0, true},
    {Qt::Key_BracketLeft, 1, KeyCode::Oem4, 0, false},
    {Qt::Key_BraceLeft, 1, KeyCode::Oem4, 0, true},
    {Qt::Key_Backslash, 1, KeyCode::Oem5, 0, false},
    {Qt::Key_Bar, 1, KeyCode::Oem5, 0, true},
    {Qt::Key_BracketRight, 1, KeyCode::Oem6, 0, false},
    {Qt::Key_BraceRight, 1, KeyCode::Oem6, 0, true},
    {Qt::Key_Apostrophe, 1, KeyCode::Oem7, 0, false},
    {Qt::Key_QuoteDbl, 1, KeyCode::Oem7, 0, true},
    // Browser, volume, media and launch keys of multimedia keyboards
    {Qt::Key_Sleep, 1, 0x5F, 0, false},
    {Qt::Key_Back, 1, 0xA6, 0, false},
    {Qt::Key_Forward, 1, 0xA7, 0, false},
    {Qt::Key_Refresh, 1, 0xA8, 0, false},
    {Qt::Key_Stop, 1, 0xA9, 0, false},
    {Qt::Key_Search, 1, 0xAA, 0, false},
    {Qt::Key_Favorites, 1, 0xAB, 0, false},
    {Qt::Key_HomePage, 1, 0xAC, 0, false},
    {Qt::Key_VolumeMute, 1, 0xAD, 0, false},
    {Qt::Key_VolumeDown, 1, 0xAE, 0, false},
    {Qt::Key_VolumeUp, 1, 0xAF, 0, false},
    {Qt::Key_MediaNext, 1, 0xB0, 0, false},
    {Qt::Key_MediaPrevious, 1, 0xB1, 0, false},
    {Qt::Key_MediaStop, 1, 0xB2, 0, false},
    // One key plays and pauses; X11 may name it by either half.
    {Qt::Key_MediaTogglePlayPause, 1, 0xB3, 0, false},
    {Qt::Key_MediaPlay, 1, 0xB3, 0, false},
    {Qt::Key_MediaPause, 1, 0xB3, 0, false},
    {Qt::Key_LaunchMail, 1, 0xB4, 0, false},
    {Qt::Key_LaunchMedia, 1, 0xB5, 0, false},
    {Qt::Key_Launch0, 1, 0xB6, 0, false},
    {Qt::Key_Launch1, 1, 0xB7, 0, false},
});

} // namespace

// Builds the byte bit by bit, and every other Qt modifier is dropped. Ctrl+Shift gives
// KeyMod::Shift | KeyMod::Ctrl.
quint8 shiftByteFromModifiers(Qt::KeyboardModifiers modifiers) noexcept
{
    quint8 shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= KeyMod::Shift;
    if (modifiers & Qt::AltModifier)
        shift |= KeyMod::Alt;
    if (modifiers & Qt::ControlModifier)
        shift |= KeyMod::Ctrl;
    return shift;
}

VirtualKey virtualKeyFromKey(int qtKey, Qt::KeyboardModifiers modifiers) noexcept
{
    // The keypad flag changes the code only for rows that name a keypad code. For others, such as
    // Enter or the arrows, it is ignored.
    const bool keypad = modifiers & Qt::KeypadModifier;
    for (const KeyRow &row : keyRows) {
        // The key's position within the row's run. A key before the run gives a negative offset
        // and one past it an offset of count or more; both skip the row.
        const int offset = qtKey - row.qtKey;
        if (offset < 0 || offset >= row.count)
            continue;
        // Taken from Qt's modifiers for each matched row. A key found in no row returns vk 0 with
        // no modifiers at all.
        quint8 shift = shiftByteFromModifiers(modifiers);
        // A keypad code is returned without the row's shifted flag, so keypad * gives Multiply
        // with only the modifiers Qt reported. Keypad 7 gives 0x60 + 7 = 0x67.
        if (keypad && row.keypadVk != 0)
            return {quint16(row.keypadVk + offset), shift};
        // A shifted symbol carries Shift even when Qt does not report it. Qt::Key_Exclam gives '1'
        // with Shift, and Shift+! comes out the same.
        if (row.shifted)
            shift |= KeyMod::Shift;
        return {quint16(row.vk + offset), shift};
    }
    return {};
}

VirtualKey virtualKeyFromEvent(const QKeyEvent &event)
{
    return virtualKeyFromKey(event.key(), event.modifiers());
}

VirtualKey virtualKeyFromCombination(QKeyCombination combination) noexcept
{
    return virtualKeyFromKey(combination.key(), combination.keyboardModifiers());
}

VirtualKey virtualKeyFromSequence(const QKeySequence &sequence)
{
    // An empty sequence has no element 0 to read, so it gives vk 0 here.
    if (sequence.isEmpty())
        return {};
    return virtualKeyFromCombination(sequence[0]);
}

// Matches the codes the table gives its Shift, Control, Alt and AltGr, CapsLock, Meta and Super,
// NumLock and ScrollLock rows, so any of those keys pressed alone counts as a modifier.
bool isModifierKey(quint16 vk) noexcept
{
    switch (vk) {
    case 0x10: // Shift
    case 0x11: // Ctrl
    case 0x12: // Alt
    case 0x14: // Caps Lock
    case 0x5B: // left Windows key
    case 0x5C: // right Windows key
    case 0x90: // Num Lock
    case 0x91: // Scroll Lock
        return true;
    default:
        return false;
    }
}

// The packing into 16 bits is KeyStroke's. This function moves the code and modifier byte into it,
// and the reverse below takes them back out.
ShortCut shortCutFromVirtualKey(VirtualKey key) noexcept
{
    KeyStroke stroke;
    stroke.key = key.vk;
    stroke.shift = key.shift;
    return stroke.shortCut();
}

VirtualKey virtualKeyFromShortCut(ShortCut shortCut) noexcept
{
    KeyStroke stroke;
    stroke.setShortCut(shortCut);
    return {stroke.key, stroke.shift};
}

} // namespace quillon
