/*
 * Tests the built-in virtual-key text, the table parsed from it, the shortcut text built when a
 * key goes down, and the lookup from shortcut text to debugger command. VirtualKeyTable::fromText
 * turns the text into entries indexed by code. describeKeyDown combines one entry with a modifier
 * mask into a text such as SHIFT+CTRL+ALT+F9, plus the key name, hex and description.
 * commandForShortcut maps such a text to a command string. The last test chains describeKeyDown
 * into commandForShortcut, so changing the modifier order or the name-prefix rule in one of them
 * breaks the other.
 */
#include "commands/ShortcutLookup.h"

#include "base/KeyStrokes.h"

#include <QString>

#include <gtest/gtest.h>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// Bit masks from KeyMod, combined with | into the modifiers byte that describeKeyDown takes; the
// tests never depend on their numeric values.
constexpr quint8 Shift = KeyMod::Shift;
constexpr quint8 Ctrl = KeyMod::Ctrl;
constexpr quint8 Alt = KeyMod::Alt;

// The built-in table that describeKeyDown is given in these tests; expected descriptions are read
// back from the same call.
const VirtualKeyTable &keys()
{
    return VirtualKeyTable::builtIn();
}

// In the text, a code with no key is named "-"; the next test checks that its description is
// Undefined or Reserved.
bool isUndefined(const VirtualKeyEntry &e)
{
    return e.name == u"-"_s;
}

} // namespace

// Checks the raw text byte by byte. Each byte is CR, LF or printable ASCII. Each CR is followed by
// an LF, and each LF comes after a CR. The text begins with a name line, a description line and an
// empty line, and it ends straight after the last description, with no line break.
TEST(VirtualKeyText, IsEightBitTextWithCrLfLinesAndNoFinalLineBreak)
{
    const QByteArray text = virtualKeyText();
    ASSERT_FALSE(text.isEmpty());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << i;
        // Neighbours outside the text read as NUL, so the first and last bytes need no special
        // case; for example, a CR as the final byte fails because its next byte is NUL.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const char previous = i > 0 ? text[i - 1] : '\0';
        EXPECT_TRUE(c != '\r' || next == '\n') << "lone CR at " << i;
        EXPECT_TRUE(c != '\n' || previous == '\r') << "lone LF at " << i;
    }
    EXPECT_TRUE(text.startsWith("VK_LBUTTON (0x01)\r\nLeft mouse button\r\n\r\n"));
    EXPECT_TRUE(text.endsWith("VK_OEM_CLEAR (0xFE)\r\nClear key"));
}

// Codes 0 and 255, and codes beyond them such as 1000, return an empty entry rather than failing,
// so any quint16 can be looked up.
TEST(VirtualKeyText, HasOneEntryPerCodeFromOneTo254)
{
    EXPECT_EQ(keys().entry(0).name, QString());
    EXPECT_EQ(keys().entry(0).hex, QString());
    EXPECT_EQ(keys().entry(255).name, QString());
    EXPECT_EQ(keys().entry(255).description, QString());
    EXPECT_EQ(keys().entry(1000).name, QString());
    int undefined = 0;
    for (int code = 1; code <= 254; ++code) {
        SCOPED_TRACE(code);
        const VirtualKeyEntry &e = keys().entry(quint16(code));
        // The hex is 0x plus two upper-case digits, zero-padded: code 10 gives 0x0A, code 254
        // gives 0xFE.
        EXPECT_EQ(e.hex, u"0x"_s + QString::number(code, 16).toUpper().rightJustified(2, u'0'));
        ASSERT_FALSE(e.name.isEmpty());
        ASSERT_FALSE(e.description.isEmpty());
        if (isUndefined(e)) {
            ++undefined;
            EXPECT_TRUE(e.description == u"Undefined"_s || e.description == u"Reserved"_s)
                << e.description.toStdString();
        } else if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
            // Letters and digits are named by their own character, so code 0x41 is named "A", not
            // a VK_ name.
            EXPECT_EQ(e.name, QString(QChar(code)));
        } else {
            EXPECT_TRUE(e.name.startsWith(u"VK_"_s)) << e.name.toStdString();
        }
        // Only the seven OEM keys whose character varies by layout have a second line.
        const bool twoLines = e.name.size() == 8 && e.name.startsWith(u"VK_OEM_"_s)
            && e.name[7] >= u'1' && e.name[7] <= u'7';
        // For example, VK_OEM_3 has one CR LF in its description. VK_OEM_8 has none because its
        // digit is outside 1 to 7, and VK_OEM_102 has none because it is ten characters long.
        EXPECT_EQ(e.description.count(u"\r\n"_s), twoLines ? 1 : 0) << e.name.toStdString();
    }
    // 84 of the 254 codes are named "-"; this count catches an entry added or lost anywhere in the
    // text.
    EXPECT_EQ(undefined, 84);
}

// Spot checks at the edges of each range: the first and last code, the digit and letter blocks
// with the undefined codes 0x3A and 0x40 between them, F1 to F24 and the undefined code after
// them, and the OEM block with its undefined gap from 0xC1 to 0xDA.
TEST(VirtualKeyText, NamesTheCodesTheDialogAndItsCommandsRelyOn)
{
    const struct
    {
        quint16 code;
        const char16_t *name;
    } cases[] = {
        {0x01, u"VK_LBUTTON"},
        {0x07, u"-"},
        {0x10, u"VK_SHIFT"},
        {0x11, u"VK_CONTROL"},
        {0x12, u"VK_MENU"},
        {0x16, u"-"},
        {0x1A, u"-"},
        {0x1B, u"VK_ESCAPE"},
        {0x20, u"VK_SPACE"},
        {0x30, u"0"},
        {0x39, u"9"},
        {0x3A, u"-"},
        {0x40, u"-"},
        {0x41, u"A"},
        {0x5A, u"Z"},
        {0x5B, u"VK_LWIN"},
        {0x5E, u"-"},
        {0x60, u"VK_NUMPAD0"},
        {0x6F, u"VK_DIVIDE"},
        {0x70, u"VK_F1"},
        {0x78, u"VK_F9"},
        {0x87, u"VK_F24"},
        {0x88, u"-"},
        {0x90, u"VK_NUMLOCK"},
        {0xA0, u"VK_LSHIFT"},
        {0xA5, u"VK_RMENU"},
        {0xBA, u"VK_OEM_1"},
        {0xBB, u"VK_OEM_PLUS"},
        {0xC0, u"VK_OEM_3"},
        {0xC1, u"-"},
        {0xDA, u"-"},
        {0xDB, u"VK_OEM_4"},
        {0xDF, u"VK_OEM_8"},
        {0xE2, u"VK_OEM_102"},
        {0xE5, u"VK_PROCESSKEY"},
        {0xF5, u"-"},
        {0xF6, u"VK_ATTN"},
        {0xFE, u"VK_OEM_CLEAR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keys().entry(c.code).name, QStringView(c.name).toString()) << c.code;
    EXPECT_EQ(keys().entry(0x01).description, u"Left mouse button"_s);
    EXPECT_EQ(keys().entry(0xFE).description, u"Clear key"_s);
}

// Each case is a small text, so the parser's rules can be read one at a time. An entry's code is
// its position in the text counting from 1, not its hex. LF, CR and CR LF all end a line.
// Description lines are joined with CR LF. The name line splits at its first blank or tab. For
// example, "VK_X   " gives the name VK_X and the hex " ", because blanks are skipped only up to
// the last character.
TEST(VirtualKeyTable, ReadsEntriesAsTheTextLaysThemOut)
{
    const struct
    {
        const char *what;
        const char16_t *text;
        quint16 code;
        const char16_t *name;
        const char16_t *hex;
        const char16_t *description;
    } cases[] = {
        {"LF lines", u"VK_A (0x01)\nfirst\n\nVK_B (0x02)\nsecond", 2, u"VK_B", u"0x02", u"second"},
        {"CR lines", u"VK_A (0x01)\rfirst\r\rVK_B (0x02)\rsecond", 2, u"VK_B", u"0x02", u"second"},
        {"two description lines joined with CR LF", u"VK_A (0x01)\r\none\ntwo\r\n\r\nB (0x42)\r\nb",
         1, u"VK_A", u"0x01", u"one\r\ntwo"},
        {"several empty lines between entries", u"A (0x01)\r\na\r\n\r\n\r\n\r\nB (0x02)\r\nb", 2,
         u"B", u"0x02", u"b"},
        {"a final line break starts no entry", u"A (0x01)\r\na\r\n", 1, u"A", u"0x01", u"a"},
        {"the last entry ends at the end of the text", u"A (0x01)\r\na\r\nb", 1, u"A", u"0x01",
         u"a\r\nb"},
        {"tabs and blanks before the parenthesis", u"VK_X \t (0x05)\r\nx", 1, u"VK_X", u"0x05",
         u"x"},
        {"no parenthesis: the rest of the line", u"VK_X 0x05\r\nx", 1, u"VK_X", u"0x05", u"x"},
        {"no closing parenthesis", u"VK_X (0x05\r\nx", 1, u"VK_X", u"0x05", u"x"},
        {"no blank: the whole line is the name", u"VK_X\r\nx", 1, u"VK_X", u"", u"x"},
        {"blanks skipped up to the last character only", u"VK_X   \r\nx", 1, u"VK_X", u" ", u"x"},
        {"a name line at the end of the text", u"A (0x01)\r\na\r\n\r\nB (0x02)", 2, u"B", u"0x02",
         u""},
        {"code without an entry", u"A (0x01)\r\na", 2, u"", u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table per case, so entries from one text never show up in another.
        const VirtualKeyTable table = VirtualKeyTable::fromText(c.text);
        const VirtualKeyEntry &e = table.entry(c.code);
        EXPECT_EQ(e.name, QStringView(c.name).toString());
        EXPECT_EQ(e.hex, QStringView(c.hex).toString());
        EXPECT_EQ(e.description, QStringView(c.description).toString());
    }
}

// 300 entries with the meaningless hex "(x)", numbered only by their position: the table keeps
// codes up to 255, so code 256 reads empty although the text holds a 256th entry.
TEST(VirtualKeyTable, IgnoresEntriesBeyondTheLastCode)
{
    QString text;
    for (int code = 1; code <= 300; ++code)
        text += u"K%1 (x)\r\nd%1\r\n\r\n"_s.arg(code);
    const VirtualKeyTable table = VirtualKeyTable::fromText(text);
    EXPECT_EQ(table.entry(254).name, u"K254"_s);
    EXPECT_EQ(table.entry(255).name, u"K255"_s);
    EXPECT_EQ(table.entry(256).name, QString());
}

// The key part is the entry's name without its first three characters, so VK_F9 becomes F9 and
// VK_OEM_1 becomes OEM_1. A modifier key adds its own modifier even before the modifier byte
// reports it, and adds no key part: 0x11 with no modifiers gives CTRL+. Names not starting with VK
// (letters, digits, "-") stay whole in the shortcut, but their key name is None. A code with no
// entry gives no key part and an empty hex.
TEST(ShortcutKeyDown, BuildsTheShortcutTextAndTheKeyInfo)
{
    const struct
    {
        const char *what;
        quint16 vk;
        quint8 modifiers;
        const char16_t *shortcut;
        const char16_t *keyName;
        const char16_t *hex;
    } cases[] = {
        {"Ctrl alone", 0x11, Ctrl, u"CTRL+", u"VK_CONTROL", u"0x11"},
        {"Ctrl going down before its modifier is reported", 0x11, 0, u"CTRL+", u"VK_CONTROL",
         u"0x11"},
        {"Shift alone", 0x10, 0, u"SHIFT+", u"VK_SHIFT", u"0x10"},
        {"Alt alone with Shift held", 0x12, Shift, u"SHIFT+ALT+", u"VK_MENU", u"0x12"},
        {"Ctrl+F9", 0x78, Ctrl, u"CTRL+F9", u"VK_F9", u"0x78"},
        {"modifiers always Shift, Ctrl, Alt", 0x78, Alt | Ctrl | Shift, u"SHIFT+CTRL+ALT+F9",
         u"VK_F9", u"0x78"},
        {"a letter is not a VK name", 0x41, Ctrl, u"CTRL+A", u"None", u"0x41"},
        {"a digit", 0x37, 0, u"7", u"None", u"0x37"},
        {"Space", 0x20, 0, u"SPACE", u"VK_SPACE", u"0x20"},
        {"OEM key keeps OEM_", 0xBA, Shift, u"SHIFT+OEM_1", u"VK_OEM_1", u"0xBA"},
        {"an undefined code", 0x07, 0, u"-", u"None", u"0x07"},
        {"no entry: no key part", 0, Alt, u"ALT+", u"None", u""},
        {"code 255", 0xFF, Ctrl, u"CTRL+", u"None", u""},
        {"the side-specific Shift is a key like any other", 0xA0, Shift, u"SHIFT+LSHIFT",
         u"VK_LSHIFT", u"0xA0"},
        {"the last code", 0xFE, 0, u"OEM_CLEAR", u"VK_OEM_CLEAR", u"0xFE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case goes through the built-in table; only the modifier byte and the code differ.
        const ShortcutKeyTexts texts = describeKeyDown(keys(), c.vk, c.modifiers);
        EXPECT_EQ(texts.shortcut, QStringView(c.shortcut).toString());
        EXPECT_EQ(texts.keyName, QStringView(c.keyName).toString());
        EXPECT_EQ(texts.hex, QStringView(c.hex).toString());
        // The description is taken unchanged from the entry, whatever the key.
        EXPECT_EQ(texts.description, keys().entry(c.vk).description);
    }
    // The two-line OEM_1 description keeps its CR LF rather than being joined into one line.
    EXPECT_EQ(describeKeyDown(keys(), 0xBA, 0).description.count(u"\r\n"_s), 1);
}

// Names starting with upper-case VK lose their first three characters whatever the third one is,
// while a lower-case vk_b keeps its whole name and gets the key name None.
TEST(ShortcutKeyDown, StripsThreeCharactersOnlyFromNamesStartingWithVk)
{
    const VirtualKeyTable table = VirtualKeyTable::fromText(
        u"VKX (0x01)\r\na\r\n\r\nvk_b (0x02)\r\nb\r\n\r\nvk_shift (0x03)\r\nc"_s);
    EXPECT_EQ(describeKeyDown(table, 1, 0).shortcut, u""_s); // "VKX" minus three characters
    EXPECT_EQ(describeKeyDown(table, 1, 0).keyName, u"VKX"_s);
    EXPECT_EQ(describeKeyDown(table, 2, 0).shortcut, u"vk_b"_s);
    EXPECT_EQ(describeKeyDown(table, 2, 0).keyName, u"None"_s);
    // The modifier names are recognised whatever their case.
    EXPECT_EQ(describeKeyDown(table, 3, Ctrl).shortcut, u"CTRL+"_s);
}

// Thirty-one shortcut texts and their command strings, each of which must also be found in lower
// case; CTRL+F and CTRL+S both lead to FINDCMD.
TEST(ShortcutCommand, FindsEveryShortcutOfTheDebugger)
{
    const struct
    {
        const char16_t *shortcut;
        const char16_t *command;
    } rows[] = {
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
    for (const auto &row : rows) {
        const QString shortcut = QStringView(row.shortcut).toString();
        EXPECT_EQ(commandForShortcut(shortcut), QStringView(row.command).toString())
            << shortcut.toStdString();
        // ASCII case is ignored.
        EXPECT_EQ(commandForShortcut(shortcut.toLower()), QStringView(row.command).toString())
            << shortcut.toStdString();
    }
}

// Only the exact texts listed above match. A trailing blank, any other modifier order, a bare
// modifier prefix, an unbound key such as F1, and the undefined-key text "-" all give nullopt.
TEST(ShortcutCommand, FindsNothingForOtherTexts)
{
    const char16_t *const texts[] = {
        u"SHIFT+CTRL+F9", u"CTRL+", u"SHIFT+", u"", u"CTRL+F9 ", u"F1", u"CTRL+F1",
        u"CTRL+SHIFT+F9", // the dialog never writes the modifiers in this order
        u"ALT+F",         u"F",     u"-",
    };
    for (const char16_t *text : texts)
        EXPECT_EQ(commandForShortcut(text), std::nullopt)
            << QStringView(text).toString().toStdString();
    // Non-ASCII letters are not folded: a dotless capital I is not an I.
    EXPECT_EQ(commandForShortcut(u"SHİFT+F7"), std::nullopt);
}

// describeKeyDown feeding commandForShortcut. 0x78 with Ctrl gives CTRL+F9, which is RTR. Adding
// Shift gives SHIFT+CTRL+F9, which has no command. F1 is 0x70, so 0x73 is F4, and with Shift it
// gives SHIFT+F4, which is BPL/BPLCND. Shift alone on 0x10 gives SHIFT+, which finds nothing.
TEST(ShortcutCommand, KeyDownTextsLeadToTheirCommands)
{
    const struct
    {
        quint16 vk;
        quint8 modifiers;
        std::optional<QString> command;
    } cases[] = {
        {0x78, Ctrl, u"RTR"_s},
        {0x78, Ctrl | Shift, std::nullopt},
        {0x41, Ctrl, u"AN"_s},
        {0xBA, 0, u"CMT"_s},
        {0xBA, Shift, u"LBL"_s},
        {0x10, Shift, std::nullopt},
        {0x20, 0, u"ASM"_s},
        {0x4F, Alt, u"SETOPTIONS"_s},
        {0x73, Shift, u"BPL/BPLCND"_s},
        {0x7A, Ctrl, u"TI"_s},
        {0x7B, 0, u"PAUSE"_s},
        {0x53, Ctrl, u"FINDCMD"_s},
    };
    for (const auto &c : cases) {
        const QString shortcut = describeKeyDown(keys(), c.vk, c.modifiers).shortcut;
        EXPECT_EQ(commandForShortcut(shortcut), c.command) << shortcut.toStdString();
    }
}
