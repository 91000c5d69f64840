// Qt key presses through the virtual-key codes to the shortcut dialog's texts and commands.
#include "commands/ShortcutLookup.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace Qt::StringLiterals;

TEST(ShortcutKeys, QtKeysGiveTheDebuggersShortcutTexts)
{
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char16_t *shortcut;
        const char16_t *command; // nullptr: none
    } cases[] = {
        {Qt::Key_F9, Qt::ControlModifier, u"CTRL+F9", u"RTR"},
        {Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier, u"SHIFT+CTRL+F9", nullptr},
        {Qt::Key_F7, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier,
         u"SHIFT+CTRL+ALT+F7", nullptr},
        {Qt::Key_A, Qt::ControlModifier, u"CTRL+A", u"AN"},
        {Qt::Key_O, Qt::AltModifier, u"ALT+O", u"SETOPTIONS"},
        {Qt::Key_Space, Qt::NoModifier, u"SPACE", u"ASM"},
        {Qt::Key_Semicolon, Qt::NoModifier, u"OEM_1", u"CMT"},
        {Qt::Key_Colon, Qt::ShiftModifier, u"SHIFT+OEM_1", u"LBL"},
        {Qt::Key_F4, Qt::ShiftModifier, u"SHIFT+F4", u"BPL/BPLCND"},
        // On X11 a modifier key's own press does not carry its modifier yet.
        {Qt::Key_Control, Qt::NoModifier, u"CTRL+", nullptr},
        {Qt::Key_Shift, Qt::NoModifier, u"SHIFT+", nullptr},
        {Qt::Key_Alt, Qt::ControlModifier, u"CTRL+ALT+", nullptr},
        {Qt::Key_Exclam, Qt::ShiftModifier, u"SHIFT+1", nullptr},
        {Qt::Key_5, Qt::KeypadModifier, u"NUMPAD5", nullptr},
        {Qt::Key_Escape, Qt::NoModifier, u"ESCAPE", nullptr},
        {Qt::Key_Meta, Qt::NoModifier, u"LWIN", nullptr},
        {Qt::Key_unknown, Qt::AltModifier, u"ALT+", nullptr},
    };
    for (const auto &c : cases) {
        // The held modifiers count even for a key without a code (which comes back without
        // any); a symbol typed with Shift adds Shift.
        const VirtualKey key = virtualKeyFromKey(c.key, c.modifiers);
        const quint8 modifiers = key.shift | shiftByteFromModifiers(c.modifiers);
        const QString shortcut
            = describeKeyDown(VirtualKeyTable::builtIn(), key.vk, modifiers).shortcut;
        EXPECT_EQ(shortcut, QStringView(c.shortcut).toString()) << c.key;
        const auto expected
            = c.command ? std::optional(QStringView(c.command).toString()) : std::nullopt;
        EXPECT_EQ(commandForShortcut(shortcut), expected) << shortcut.toStdString();
    }
}
