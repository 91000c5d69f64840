/*
 * Tests that Qt key values with their modifier flags translate into a VirtualKey pair of code and
 * shift mask, from a key event, a bare key, or a key sequence, and that the pair round-trips
 * through a single integer shortcut value. A table drives the event test, and shorter checks cover
 * modifier keys and the shortcut form.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// One row of the event table: the key and modifiers that go into a QKeyEvent, and the code and
// shift mask expected back.
struct KeyCase
{
    // Kept as int so it can go straight into both QKeyEvent and QKeySequence.
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // Expected code; 0 marks a key that has none, and then the shift column is not checked.
    quint16 vk;
    // Expected mask as the rows pin it: Shift 1, Alt 2, Ctrl 4, so Shift|Ctrl|Alt gives 7 and
    // Ctrl|Shift gives 5.
    quint8 shift;
};

// Short aliases so each table row fits on one line.
constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Keypad = Qt::KeypadModifier;

} // namespace

// A symbol that needs Shift on this layout reports shift 1 even when the event carries no Shift
// flag (Key_At with None gives 0x32, 1), and Backtab always reports Shift.
TEST(KeyCodes, TranslatesQtKeysForAUsLayout)
{
    // The same Qt key can give different codes: the Keypad flag chooses between the keypad code
    // and the main key's code (Key_Minus gives 0x6D with Keypad, 0xBD without).
    const KeyCase cases[] = {
        // letters and modifiers (Meta and AltGr's group switch do not count)
        {Qt::Key_A, None, 0x41, 0},
        {Qt::Key_Z, Shift | Ctrl | Alt, 0x5A, 7},
        {Qt::Key_Q, Qt::MetaModifier | Qt::GroupSwitchModifier, 0x51, 0},
        // main digits, and the keypad's digits with the keypad flag
        {Qt::Key_0, None, 0x30, 0},
        {Qt::Key_9, Ctrl, 0x39, 4},
        {Qt::Key_0, Keypad, 0x60, 0},
        {Qt::Key_7, Keypad | Ctrl, 0x67, 4},
        // the symbols on the digit keys give the digit with Shift, with or without the modifier
        {Qt::Key_Exclam, Shift, 0x31, 1},
        {Qt::Key_NumberSign, Ctrl | Shift, 0x33, 5},
        {Qt::Key_At, None, 0x32, 1},
        {Qt::Key_ParenRight, Shift, 0x30, 1},
        {Qt::Key_Asterisk, Shift, 0x38, 1},
        // keypad operators versus the main keys that share their Qt keys
        {Qt::Key_Asterisk, Keypad, 0x6A, 0},
        {Qt::Key_Plus, Keypad, 0x6B, 0},
        {Qt::Key_Plus, Shift, 0xBB, 1},
        {Qt::Key_Minus, Keypad, 0x6D, 0},
        {Qt::Key_Minus, None, 0xBD, 0},
        {Qt::Key_Period, Keypad, 0x6E, 0},
        {Qt::Key_Slash, Keypad | Ctrl, 0x6F, 4},
        {Qt::Key_Slash, Ctrl, 0xBF, 4},
        {Qt::Key_Question, Ctrl | Shift, 0xBF, 5},
        {Qt::Key_Enter, Keypad, 0x0D, 0},
        {Qt::Key_Home, Keypad, 0x24, 0}, // keypad with Num Lock off
        // OEM keys, plain and shifted
        {Qt::Key_Semicolon, None, 0xBA, 0},
        {Qt::Key_Colon, Shift, 0xBA, 1},
        {Qt::Key_Equal, None, 0xBB, 0},
        {Qt::Key_Less, Shift, 0xBC, 1},
        {Qt::Key_Underscore, Shift, 0xBD, 1},
        {Qt::Key_Greater, None, 0xBE, 1},
        {Qt::Key_QuoteLeft, None, 0xC0, 0},
        {Qt::Key_AsciiTilde, Shift, 0xC0, 1},
        {Qt::Key_BracketLeft, Ctrl, 0xDB, 4},
        {Qt::Key_BraceLeft, Shift, 0xDB, 1},
        {Qt::Key_Backslash, None, 0xDC, 0},
        {Qt::Key_Bar, Shift, 0xDC, 1},
        {Qt::Key_BraceRight, Shift, 0xDD, 1},
        {Qt::Key_Apostrophe, None, 0xDE, 0},
        {Qt::Key_QuoteDbl, Shift, 0xDE, 1},
        // function, editing and navigation keys
        {Qt::Key_F1, None, 0x70, 0},
        {Qt::Key_F24, Alt, 0x87, 2},
        {Qt::Key_Return, None, 0x0D, 0},
        {Qt::Key_Return, Shift, 0x0D, 1},
        {Qt::Key_Tab, None, 0x09, 0},
        {Qt::Key_Backtab, Shift, 0x09, 1},
        {Qt::Key_Backtab, None, 0x09, 1},
        {Qt::Key_Escape, None, 0x1B, 0},
        {Qt::Key_Backspace, Alt | Shift, 0x08, 3},
        {Qt::Key_Space, Ctrl, 0x20, 4},
        {Qt::Key_PageUp, None, 0x21, 0},
        {Qt::Key_PageDown, None, 0x22, 0},
        {Qt::Key_End, None, 0x23, 0},
        {Qt::Key_Home, None, 0x24, 0},
        {Qt::Key_Left, None, 0x25, 0},
        {Qt::Key_Up, None, 0x26, 0},
        {Qt::Key_Right, None, 0x27, 0},
        {Qt::Key_Down, Shift | Ctrl, 0x28, 5},
        {Qt::Key_Insert, None, 0x2D, 0},
        {Qt::Key_Delete, None, 0x2E, 0},
        // multimedia keys
        {Qt::Key_VolumeMute, None, 0xAD, 0},
        {Qt::Key_VolumeDown, None, 0xAE, 0},
        {Qt::Key_VolumeUp, Ctrl, 0xAF, 4},
        {Qt::Key_MediaNext, None, 0xB0, 0},
        {Qt::Key_MediaPrevious, None, 0xB1, 0},
        {Qt::Key_MediaStop, None, 0xB2, 0},
        {Qt::Key_MediaPlay, None, 0xB3, 0},
        {Qt::Key_MediaPause, None, 0xB3, 0},
        {Qt::Key_MediaTogglePlayPause, None, 0xB3, 0},
        {Qt::Key_LaunchMail, None, 0xB4, 0},
        {Qt::Key_LaunchMedia, None, 0xB5, 0},
        {Qt::Key_Launch0, None, 0xB6, 0},
        {Qt::Key_Launch1, None, 0xB7, 0},
        {Qt::Key_Back, None, 0xA6, 0},
        {Qt::Key_HomePage, None, 0xAC, 0},
        {Qt::Key_Sleep, None, 0x5F, 0},
        // keys without a code
        {Qt::Key_Eacute, None, 0, 0},
        {Qt::Key_unknown, None, 0, 0},
    };
    for (const KeyCase &c : cases) {
        // All rows run in one test, so the key's readable name labels any failure with the row it
        // came from.
        SCOPED_TRACE(QKeySequence(c.qtKey).toString().toStdString());
        // The event carries only key and modifiers, no text, so the translation can depend on
        // nothing else.
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        const VirtualKey key = virtualKeyFromEvent(event);
        EXPECT_EQ(key.vk, c.vk);
        // With no code the mask must be 0 whatever the row says, so a key that is not translated
        // never reports modifiers.
        EXPECT_EQ(key.shift, c.vk ? c.shift : 0);
    }
}

TEST(KeyCodes, ModifierKeysAreKnownAsSuch)
{
    // Caps Lock and Num Lock count here although Qt has no modifier flag for them.
    for (const int qtKey : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr,
                            Qt::Key_Meta, Qt::Key_CapsLock, Qt::Key_NumLock}) {
        EXPECT_TRUE(isModifierKey(virtualKeyFromKey(qtKey, Qt::NoModifier).vk)) << qtKey;
    }
    // Only the code is asked about, so a held Shift does not make a letter a modifier key.
    EXPECT_FALSE(isModifierKey(virtualKeyFromKey(Qt::Key_A, Qt::ShiftModifier).vk));
}

TEST(KeyCodes, KeySequencesAndShortCutValues)
{
    // An action's shortcut as the key-down processing gets it.
    EXPECT_EQ(virtualKeyFromSequence(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
              (VirtualKey {0x5A, 5}));
    // As with events, the Keypad flag in the combination selects the keypad slash, 0x6F, and not
    // the main key's 0xBF.
    EXPECT_EQ(virtualKeyFromSequence(QKeySequence(
                  QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash))),
              (VirtualKey {0x6F, 4}));
    EXPECT_EQ(virtualKeyFromSequence(QKeySequence(Qt::Key_Delete)), (VirtualKey {0x2E, 0}));
    // An empty sequence yields the default pair, code 0.
    EXPECT_EQ(virtualKeyFromSequence(QKeySequence()), VirtualKey {});

    // Ctrl+Space 16416, Shift+Ctrl+Space 24608, Alt+F1
    EXPECT_EQ(shortCutFromVirtualKey({0x20, 4}), 16416);
    // 24608 is 0x6020: the low byte is the code 0x20, and the high byte adds 0x4000 for Ctrl and
    // 0x2000 for Shift. Ctrl alone gives 0x4020, which is 16416.
    EXPECT_EQ(shortCutFromVirtualKey({0x20, 5}), 24608);
    // Decoding reverses the packing: 0x6020 gives code 0x20 and mask 5.
    EXPECT_EQ(virtualKeyFromShortCut(24608), (VirtualKey {0x20, 5}));
    // For Alt+F1 only the round trip is checked, so its packed value is not fixed by this test.
    EXPECT_EQ(virtualKeyFromShortCut(shortCutFromVirtualKey({0x70, 2})), (VirtualKey {0x70, 2}));
    // The default pair packs to 0, matching the empty sequence above.
    EXPECT_EQ(shortCutFromVirtualKey({}), 0);
}
