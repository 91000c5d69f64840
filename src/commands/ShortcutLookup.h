#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

namespace quillon {

// One key of the key-code text: its virtual-key constant name (the character itself for digits
// and letters, "-" for undefined codes), its code as written there ("0x41") and its description
// lines joined with CR LF.
struct VirtualKeyEntry
{
    QString name;
    QString hex;
    QString description;
};

// The key-code text read into a table indexed by virtual-key code. The entries come in code
// order without gaps, so the n-th entry describes code n; codes the text does not reach (0 and
// 255 in the shipped text) stay empty.
class VirtualKeyTable
{
public:
    // Reads the text: a name line "NAME (0xHH)", its description lines up to an empty line, then
    // any number of empty lines before the next entry. Lines may end in CR LF, CR or LF.
    static VirtualKeyTable fromText(QStringView text);
    // The table of the text shipped with the program.
    static const VirtualKeyTable &builtIn();

    // The entry of a code; an empty one for codes without an entry.
    const VirtualKeyEntry &entry(quint16 code) const noexcept;

private:
    std::array<VirtualKeyEntry, 256> m_entries;
};

// The key-code text shipped with the program, as 8-bit text.
QByteArray virtualKeyText();

// What the shortcut dialog shows while a key goes down.
struct ShortcutKeyTexts
{
    QString shortcut; // "SHIFT+CTRL+F9": the modifiers, always in this order, then the key
    QString keyName; // the constant name ("VK_F9"), or "None" when it is not a VK_ name
    QString hex; // "0x78"; empty for a code without an entry
    QString description;
};

// The texts for a key going down with the modifiers held (a sum of KeyMod values). A Shift,
// Ctrl or Alt key going down counts as held itself, as it does once it is down, so Ctrl alone
// reads "CTRL+".
ShortcutKeyTexts describeKeyDown(const VirtualKeyTable &table, quint16 vk, quint8 modifiers);

// The script command that simulates a debugger shortcut given as the dialog's shortcut text
// (ASCII case ignored), or nothing when no command does.
std::optional<QString> commandForShortcut(QStringView shortcut);

} // namespace quillon
