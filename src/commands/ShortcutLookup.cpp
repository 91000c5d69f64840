/*
 * Reads the shipped key-code text into a 256-entry table indexed by virtual-key code, builds the
 * dialog's texts for a key going down from that table, and maps a shortcut text to a script
 * command through a fixed list. fromText reads the text as consecutive entries, the first
 * describing code 1. builtIn parses the resource once, on first use, into a function-local static.
 * describeKeyDown produces the same shortcut text format that the rows of commandForShortcut use:
 * modifiers in SHIFT, CTRL, ALT order, then the key name without its "VK_" prefix.
 */
#include "commands/ShortcutLookup.h"

#include "base/AsciiText.h"
#include "base/KeyStrokes.h"

#include <QFile>
#include <QList>

namespace quillon {

namespace {

// The lines of a text as a string list holds them: CR LF, CR or LF end a line, and a line break
// at the very end starts no further line.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        // The slice excludes the line break.
        lines.append(text.sliced(start, i - start));
        // CR LF counts as one break, a lone CR or LF as one; "a\n\nb" gives "a", "" and "b", and
        // fromText needs such empty lines to separate entries.
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    // Text after the last break is a line even without a break of its own.
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

struct ShortcutRow
{
    const char16_t *shortcut;
    const char16_t *command;
};

// The debugger's shortcuts that a script command simulates. The KEY commands name the simulated
// key's virtual-key code in hexadecimal, then 1 for Shift, then 1 for Ctrl. Searched in this
// order; the first equal row wins.
constexpr ShortcutRow shortcutRows[] = {
    {u"CTRL+F2", u"RESET"},       {u"F3", u"KEY 72"},           {u"F7", u"STI"},
    {u"SHIFT+F7", u"ESTI"},       {u"CTRL+F7", u"AI"},          {u"F8", u"STO"},
    {u"SHIFT+F8", u"KEY 77, 1"},  {u"CTRL+F8", u"AO"},          {u"F9", u"RUN"},
    {u"SHIFT+F9", u"ERUN"},       {u"CTRL+F9", u"RTR"},         {u"ALT+F9", u"RTU"},
    {u"CTRL+F11", u"TI"},         {u"F12", u"PAUSE"},           {u"ALT+O", u"SETOPTIONS"},
    {u"CTRL+P", u"KEY 50, 0, 1"}, {u"CTRL+T", u"KEY 54, 0, 1"}, {u"F5", u"KEY 74"},
    {u"F6", u"KEY 75"},           {u"SHIFT+F6", u"KEY 75, 1"},  {u"F2", u"BP"},
    {u"SHIFT+F2", u"BPCND"},      {u"SHIFT+F4", u"BPL/BPLCND"}, {u"CTRL+A", u"AN"},
    {u"CTRL+B", u"FIND/FINDMEM"}, {u"CTRL+F", u"FINDCMD"},      {u"CTRL+R", u"REF"},
    {u"CTRL+S", u"FINDCMD"},      {u"SPACE", u"ASM"},           {u"OEM_1", u"CMT"},
    {u"SHIFT+OEM_1", u"LBL"},
};

// Compared against the key going down, so a modifier key pressed alone counts as held.
constexpr quint16 VkShift = 0x10;
constexpr quint16 VkControl = 0x11;
constexpr quint16 VkMenu = 0x12;

} // namespace

VirtualKeyTable VirtualKeyTable::fromText(QStringView text)
{
    VirtualKeyTable table;
    const QList<QStringView> lines = splitLines(text);
    const qsizetype count = lines.size();
    qsizetype i = 0;
    // The first entry describes code 1, not 0.
    qsizetype code = 1;
    while (i < count) {
        const QStringView line = lines[i++];
        // The name ends at the first space, or is the whole line when there is none.
        qsizetype pos = line.indexOf(u' ');
        if (pos < 0)
            pos = line.size();
        const QStringView name = line.first(pos);
        // Blanks after the name, but never past the line's last character; then one "(".
        while (pos < line.size() - 1 && (line[pos] == u' ' || line[pos] == u'\t'))
            ++pos;
        // For "NAME (0xHH)" the name is "NAME", pos lands after "(", and the hex text runs up to
        // ")"; without ")" it runs to the line's end.
        if (pos < line.size() && line[pos] == u'(')
            ++pos;
        qsizetype close = line.indexOf(u')', pos);
        if (close < 0)
            close = line.size();
        const QStringView hex = line.sliced(pos, close - pos);

        QString description;
        // The line after the name is always taken as the first description line, even when it is
        // empty.
        if (i < count)
            description = lines[i++].toString();
        // Further non-empty lines join the description with CR LF, up to the next empty line.
        while (i < count && !lines[i].isEmpty()) {
            description += u"\r\n";
            description += lines[i++];
        }
        // Any number of empty lines may separate entries.
        while (i < count && lines[i].isEmpty())
            ++i;

        // Codes go up to 255; a longer text has nothing to say about further codes.
        if (code < qsizetype(table.m_entries.size()))
            table.m_entries[size_t(code)] = {name.toString(), hex.toString(), description};
        // The code advances for every entry read, so one missing entry shifts all later codes.
        ++code;
    }
    return table;
}

QByteArray virtualKeyText()
{
    QFile resource(QStringLiteral(":/keys/VKCODES"));
    // A resource that cannot be opened gives empty text, and with it a table of empty entries.
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

const VirtualKeyTable &VirtualKeyTable::builtIn()
{
    // Latin-1 maps each byte to one character.
    static const VirtualKeyTable table = fromText(QString::fromLatin1(virtualKeyText()));
    return table;
}

const VirtualKeyEntry &VirtualKeyTable::entry(quint16 code) const noexcept
{
    // Codes above 255 get this shared empty entry.
    static const VirtualKeyEntry none;
    return code < m_entries.size() ? m_entries[code] : none;
}

ShortcutKeyTexts describeKeyDown(const VirtualKeyTable &table, quint16 vk, quint8 modifiers)
{
    ShortcutKeyTexts texts;
    if ((modifiers & KeyMod::Shift) || vk == VkShift)
        texts.shortcut += QLatin1String("SHIFT+");
    if ((modifiers & KeyMod::Ctrl) || vk == VkControl)
        texts.shortcut += QLatin1String("CTRL+");
    if ((modifiers & KeyMod::Alt) || vk == VkMenu)
        texts.shortcut += QLatin1String("ALT+");

    const VirtualKeyEntry &entry = table.entry(vk);
    const QString &name = entry.name;
    const bool vkName = name.startsWith(QLatin1String("VK"));
    // The modifier key's own name is left out because its prefix is already in the text; Ctrl
    // alone reads "CTRL+".
    const bool modifierName = asciiEqualsNoCase(name, u"VK_SHIFT")
        || asciiEqualsNoCase(name, u"VK_CONTROL") || asciiEqualsNoCase(name, u"VK_MENU");
    if (!modifierName)
        texts.shortcut += vkName ? name.mid(3) : name;
    texts.keyName = vkName ? name : QStringLiteral("None");
    texts.hex = entry.hex;
    texts.description = entry.description;
    return texts;
}

std::optional<QString> commandForShortcut(QStringView shortcut)
{
    for (const ShortcutRow &row : shortcutRows) {
        // The first equal row wins; CTRL+F and CTRL+S both give FINDCMD.
        if (asciiEqualsNoCase(shortcut, row.shortcut))
            return QStringView(row.command).toString();
    }
    return std::nullopt;
}

} // namespace quillon
