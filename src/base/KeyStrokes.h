#pragma once

#include "base/EditorCommands.h"
#include "base/SettingsValues.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillon {

// Modifier bits of a key binding (not those of a ShortCut value).
namespace KeyMod {
constexpr quint8 Shift = 1;
constexpr quint8 Alt = 2;
constexpr quint8 Ctrl = 4;
} // namespace KeyMod

// One key binding of the editor: a key press, optionally followed by a second one, that runs
// an editor command. The fields are kept exactly as read, unknown bits and commands included.
struct KeyStroke
{
    quint16 key = 0; // Windows virtual-key code of the first key
    quint8 shift = 0; // its modifiers, sum of KeyMod::Shift, KeyMod::Alt, KeyMod::Ctrl
    quint16 key2 = 0; // second key of a two-key binding, 0 when none
    quint8 shift2 = 0;
    quint16 command = EditorCommand::None;

    // The key presses as ShortCut values (0 when there is no key), and back.
    ShortCut shortCut() const noexcept { return toShortCut(key, shift); }
    ShortCut shortCut2() const noexcept { return toShortCut(key2, shift2); }
    void setShortCut(ShortCut value) noexcept { fromShortCut(value, key, shift); }
    void setShortCut2(ShortCut value) noexcept { fromShortCut(value, key2, shift2); }

    friend bool operator==(const KeyStroke &, const KeyStroke &) = default;

private:
    static ShortCut toShortCut(quint16 key, quint8 shift) noexcept;
    static void fromShortCut(ShortCut value, quint16 &key, quint8 &shift) noexcept;
};

using KeyStrokeList = QList<KeyStroke>;

// The editor's 82 built-in bindings, in their order.
KeyStrokeList defaultKeyStrokes();

// The stored form, little-endian: the count as i32, then per binding Key u16, Shift u8, Key2 u16,
// Shift2 u8, Command u16.
QByteArray keyStrokesToStream(const KeyStrokeList &list);
// nullopt unless the bytes are exactly a count of zero or more and that many bindings.
std::optional<KeyStrokeList> keyStrokesFromStream(QByteArrayView stream);

// The stored form as hexadecimal text, as it stands in the settings file.
QString keyStrokesToHex(const KeyStrokeList &list);

enum class KeyStrokesRead {
    Nothing, // the text holds no bytes: the list is left as it is
    Loaded, // the list was replaced
    NotValid, // the text is not a well-formed list: the list is left as it is
};
// Reads a hexadecimal text into list, replacing the whole list only when the text is well formed.
// An odd last character is ignored.
KeyStrokesRead readKeyStrokesHex(QStringView text, KeyStrokeList &list);

} // namespace quillon
