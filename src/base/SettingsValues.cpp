/*
 * Converts settings values between their text form and the editor's values: integers and booleans,
 * hexadecimal byte strings, colours, name sets such as editor options, caret types, fonts and key
 * shortcuts. Every number goes through parseInteger and every name comparison through
 * nameEqualsNoCase, so the same spellings are accepted everywhere. Parsers report bad text as
 * nullopt or fall back to a default the caller passes, and stringToFont checks every field before
 * it changes the font.
 */
#include "base/SettingsValues.h"

#include "base/AsciiText.h"

#include <QLatin1StringView>

#include <array>
#include <initializer_list>

namespace quillon {

namespace {

// Gives -1 for any character that is not a hexadecimal digit, and callers treat that as a parse
// failure.
int hexDigitValue(char16_t c) noexcept
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool startsWithNoCase(QStringView text, QLatin1StringView prefix) noexcept
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (asciiUpper(text[i].unicode()) != asciiUpper(char16_t(prefix[i].unicode())))
            return false;
    }
    return true;
}

// The value is checked after each digit against 32 unsigned bits, so long input cannot overflow
// the quint64, and leading zeros are accepted. The bits are then read as signed: "FFFFFFFF" gives
// -1 and "80000000" gives -2147483648, while "100000000" is rejected.
std::optional<qint32> parseHex(QStringView digits) noexcept
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const int d = hexDigitValue(c.unicode());
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint64(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return qint32(quint32(value));
}

// One optional sign, then decimal digits only, with no blanks. The limit depends on the sign so
// that the whole qint32 range reads. "-2147483648" builds 2147483648, equal to the limit, and
// negates to the minimum, while "2147483648" exceeds 2147483647 and gives nullopt. A lone "-" or
// "+" is rejected.
std::optional<qint32> parseDecimal(QStringView text) noexcept
{
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

// colorToText takes the first name whose value matches, and textToColor takes the first name that
// matches the text.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clDefault", Color::Default},
    {"clNone", Color::None},
    {"clActiveBorder", Color::System | 10},
    {"clActiveCaption", Color::System | 2},
    {"clAppWorkSpace", Color::System | 12},
    {"clBackground", Color::System | 1},
    {"clBtnFace", Color::System | 15},
    {"clBtnHighlight", Color::System | 20},
    {"clBtnShadow", Color::System | 16},
    {"clBtnText", Color::System | 18},
    {"clCaptionText", Color::System | 9},
    {"clGradientActiveCaption", Color::System | 27},
    {"clGradientInactiveCaption", Color::System | 28},
    {"clGrayText", Color::System | 17},
    {"clHighlight", Color::System | 13},
    {"clHighlightText", Color::System | 14},
    {"clHotLight", Color::System | 26},
    {"clInactiveBorder", Color::System | 11},
    {"clInactiveCaption", Color::System | 3},
    {"clInactiveCaptionText", Color::System | 19},
    {"clInfoBk", Color::System | 24},
    {"clInfoText", Color::System | 23},
    {"clMenu", Color::System | 4},
    {"clMenuBar", Color::System | 30},
    {"clMenuHighlight", Color::System | 29},
    {"clMenuText", Color::System | 7},
    {"clScrollBar", Color::System | 0},
    {"cl3DDkShadow", Color::System | 21},
    {"cl3DLight", Color::System | 22},
    {"clWindow", Color::System | 5},
    {"clWindowFrame", Color::System | 6},
    {"clWindowText", Color::System | 8},
};

// The name at index i stands for bit i of the sets that setToString and stringToSet convert, so
// eoAutoIndent is bit 1 and eoTabsToSpaces is bit 25. Reordering the list changes what existing
// set values mean.
constexpr const char *kEditorOptionNames[] = {
    "eoAltSetsColumnMode",
    "eoAutoIndent",
    "eoAutoSizeMaxScrollWidth",
    "eoDisableScrollArrows",
    "eoDragDropEditing",
    "eoDropFiles",
    "eoEnhanceHomeKey",
    "eoEnhanceEndKey",
    "eoGroupUndo",
    "eoHalfPageScroll",
    "eoHideShowScrollbars",
    "eoKeepCaretX",
    "eoNoCaret",
    "eoNoSelection",
    "eoRightMouseMovesCursor",
    "eoScrollByOneLess",
    "eoScrollHintFollows",
    "eoScrollPastEof",
    "eoScrollPastEol",
    "eoShowScrollHint",
    "eoShowSpecialChars",
    "eoSmartTabDelete",
    "eoSmartTabs",
    "eoSpecialLineDefaultFg",
    "eoTabIndent",
    "eoTabsToSpaces",
    "eoTrimTrailingSpaces",
};

constexpr const char *kCaretTypeNames[]
    = {"ctVerticalLine", "ctHorizontalLine", "ctHalfBlock", "ctBlock"};

// Key names by virtual-key code. The fixed names come first; the keys outside them get the names
// a US keyboard layout gives them. Every name is unique except the keypad digits, which share
// the main digits' names and therefore read back as the main digits.
constexpr std::array<const char *, 256> makeKeyNames()
{
    // Codes without a name stay null, and keyName, shortCutToText and textToShortCut all treat
    // null as no such key.
    std::array<const char *, 256> n {};
    // Consecutive codes from first on.
    auto put = [&n](int first, std::initializer_list<const char *> names) {
        for (const char *name : names)
            n[first++] = name;
    };
    put(0x08, {"BkSp", "Tab"});
    put(0x0C, {"Clear", "Enter"});
    put(0x10, {"Shift", "Ctrl", "Alt", "Pause", "Caps Lock"});
    put(0x1B, {"Esc"});
    put(0x20, {"Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down"});
    put(0x2C, {"Prnt Scrn", "Ins", "Del", "Help"});
    constexpr const char *digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i) {
        n[0x30 + i] = digits[i];
        n[0x60 + i] = digits[i];
    }
    put(0x41, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"});
    put(0x5B, {"Left Windows", "Right Windows", "Application"});
    put(0x6A, {"Num *", "Num +"});
    put(0x6D, {"Num -", "Num Del", "Num /"});
    put(0x70, {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
               "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"});
    put(0x90, {"Num Lock", "Scroll Lock"});
    put(0xBA, {";", "=", ",", "-", ".", "/", "`"});
    put(0xDB, {"[", "\\", "]", "'"});
    return n;
}

constexpr std::array<const char *, 256> kKeyNames = makeKeyNames();

} // namespace

// Returns true only when text and name have the same length and match character by character
// ignoring ASCII case. A shorter text fails when i reaches its end, and a longer one fails the
// final length test.
bool nameEqualsNoCase(QStringView text, const char *name) noexcept
{
    qsizetype i = 0;
    for (; name[i] != 0; ++i) {
        if (i == text.size() || asciiUpper(text[i].unicode()) != asciiUpper(char16_t(name[i])))
            return false;
    }
    return i == text.size();
}

// --- Integer and Boolean ---------------------------------------------------------------------

std::optional<qint32> parseInteger(QStringView text) noexcept
{
    // "$" and "0x" or "0X" select hexadecimal, and hexadecimal never takes a sign. Anything else,
    // including "-$10", goes to parseDecimal, which rejects it.
    if (text.startsWith(u'$'))
        return parseHex(text.mid(1));
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        return parseHex(text.mid(2));
    return parseDecimal(text);
}

qint32 textToInteger(QStringView text, qint32 defaultValue) noexcept
{
    return parseInteger(text).value_or(defaultValue);
}

QString integerToText(qint32 value)
{
    return QString::number(value);
}

// Any integer other than 0 is true, so "1", "-1" and "$FF" all read as true. A word such as "true"
// is not a number and gives the default.
bool textToBool(QStringView text, bool defaultValue) noexcept
{
    const std::optional<qint32> value = parseInteger(text);
    return value ? *value != 0 : defaultValue;
}

QString boolToText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// --- Hexadecimal text ------------------------------------------------------------------------

QString bytesToHexText(QByteArrayView bytes)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Writes two upper-case digits per byte, high nibble first: byte 0x3A becomes "3A". n bytes
    // therefore fill exactly the 2n uninitialized characters.
    QString text(bytes.size() * 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 0x0F];
    }
    return text;
}

std::optional<QByteArray> hexTextToBytes(QStringView text)
{
    // An odd trailing character is never looked at, so "ABC" decodes to the single byte 0xAB. A
    // pair holding a non-hex character rejects the whole text, and an empty text gives an empty
    // array rather than nullopt.
    const qsizetype count = text.size() / 2;
    QByteArray bytes(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const int high = hexDigitValue(text[2 * i].unicode());
        const int low = hexDigitValue(text[2 * i + 1].unicode());
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = char(high * 16 + low);
    }
    return bytes;
}

// --- Colours ---------------------------------------------------------------------------------

std::span<const NamedColor> namedColors() noexcept
{
    return kNamedColors;
}

QString colorToIntegerText(Color32 color)
{
    return integerToText(qint32(color));
}

Color32 integerTextToColor(QStringView text, Color32 defaultValue) noexcept
{
    return Color32(textToInteger(text, qint32(defaultValue)));
}

QString colorToText(Color32 color)
{
    for (const NamedColor &named : kNamedColors) {
        if (named.value == color)
            return QString::fromLatin1(named.name);
    }
    // A colour without a name is written as "$" and eight hex digits, most significant byte first.
    // For example, 0x00123456 becomes "$00123456", and parseInteger reads that back to the same
    // value.
    const char bigEndian[4] = {char(color >> 24), char(color >> 16), char(color >> 8), char(color)};
    return u'$' + bytesToHexText(QByteArrayView(bigEndian, 4));
}

std::optional<Color32> textToColor(QStringView text) noexcept
{
    // Names are tried before numbers. A text matching no name falls through to parseInteger.
    for (const NamedColor &named : kNamedColors) {
        if (nameEqualsNoCase(text, named.name))
            return named.value;
    }
    if (const std::optional<qint32> value = parseInteger(text))
        return Color32(*value);
    return std::nullopt;
}

Color32 textToColor(QStringView text, Color32 defaultValue) noexcept
{
    return textToColor(text).value_or(defaultValue);
}

// --- Set text --------------------------------------------------------------------------------

namespace {

bool isBlank(QChar c) noexcept
{
    return c.unicode() <= 0x20;
}

} // namespace

// Writes the set bits in ordinal order, joined by commas without spaces, and only the first 32
// names can appear. With the editor option names, bits 1 and 25 give
// "eoAutoIndent,eoTabsToSpaces", in brackets when asked. An empty set gives "" or "[]".
QString setToString(EnumNames names, quint32 set, bool brackets)
{
    QString text;
    for (std::size_t ordinal = 0; ordinal < 32 && ordinal < names.size(); ++ordinal) {
        if ((set & (1u << ordinal)) == 0)
            continue;
        if (!text.isEmpty())
            text += u',';
        text += QLatin1StringView(names[ordinal]);
    }
    if (brackets)
        return u'[' + text + u']';
    return text;
}

// Moves pos past the word and past any following blanks, commas and ']' characters, so separators
// may be mixed and repeated. An empty result means no word starts at pos.
QStringView nextWord(QStringView text, qsizetype &pos) noexcept
{
    const qsizetype start = pos;
    while (pos < text.size() && !isBlank(text[pos]) && text[pos] != u',' && text[pos] != u']')
        ++pos;
    const QStringView word = text.sliced(start, pos - start);
    while (pos < text.size() && (isBlank(text[pos]) || text[pos] == u',' || text[pos] == u']'))
        ++pos;
    return word;
}

// Reads "[eoAutoIndent, eoTabsToSpaces]" with the editor option names as 0x02000002. A '[' is
// skipped only before the first word; later, one becomes part of a word.
quint32 stringToSet(EnumNames names, QStringView text) noexcept
{
    qsizetype pos = 0;
    while (pos < text.size() && (isBlank(text[pos]) || text[pos] == u'['))
        ++pos;
    quint32 set = 0;
    for (;;) {
        const QStringView word = nextWord(text, pos);
        if (word.isEmpty())
            break;
        std::size_t ordinal = 0;
        while (ordinal < names.size() && !nameEqualsNoCase(word, names[ordinal]))
            ++ordinal;
        if (ordinal == names.size())
            return 0; // one name that is no member empties the whole set
        // Ordinals of 32 or above are recognised as members but cannot be stored in the set.
        if (ordinal < 32)
            set |= 1u << ordinal;
    }
    return set;
}

EnumNames editorOptionNames() noexcept
{
    return kEditorOptionNames;
}

// --- Caret type text -------------------------------------------------------------------------

QString caretTypeToText(CaretType type)
{
    // Masking with 3 keeps the index inside the four names for any enum value.
    return QString::fromLatin1(kCaretTypeNames[std::size_t(type) & 3]);
}

CaretType textToCaretType(QStringView text, CaretType defaultValue) noexcept
{
    for (std::size_t i = 0; i < std::size(kCaretTypeNames); ++i) {
        if (nameEqualsNoCase(text, kCaretTypeNames[i]))
            return CaretType(i);
    }
    return defaultValue;
}

// --- Font text -------------------------------------------------------------------------------

QString fontToString(const FontSetting &font)
{
    // Writes five comma-separated fields in the order stringToFont reads them: name, charset,
    // colour as a signed integer, size and style. For example, "Courier New" with charset 0,
    // colour 0, size 10 and style 1 gives "Courier New,0,0,10,1".
    return font.name + u',' + integerToText(font.charset) + u',' + colorToIntegerText(font.color)
        + u',' + integerToText(font.size) + u',' + integerToText(font.style);
}

bool stringToFont(QStringView text, FontSetting &font)
{
    if (text.isEmpty())
        return true;
    // The name ends at the first comma (a face name holding a comma cannot be stored); the
    // fourth comma ends the size and the rest is the style. All fields are checked before any
    // is applied, so that a damaged value leaves the font as it was.
    QStringView fields[5];
    qsizetype start = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype comma = text.indexOf(u',', start);
        if (comma < 0)
            return false;
        fields[i] = text.sliced(start, comma - start);
        start = comma + 1;
    }
    // The style field takes all text after the fourth comma, so a fifth comma makes it fail
    // parseInteger.
    fields[4] = text.sliced(start);
    qint32 numbers[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<qint32> number = parseInteger(fields[i + 1]);
        if (!number)
            return false;
        numbers[i] = *number;
    }
    // An empty name field keeps the current face name. Only the low byte of the charset is kept,
    // and style bits outside the four FontStyle flags are dropped.
    if (!fields[0].isEmpty())
        font.name = fields[0].toString();
    font.charset = quint8(numbers[0] & 0xFF);
    font.color = Color32(numbers[1]);
    font.size = numbers[2];
    font.style = quint8(
        numbers[3]
        & (FontStyle::Bold | FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut));
    return true;
}

// --- Shortcut text ---------------------------------------------------------------------------

QString keyName(quint8 virtualKey)
{
    // kKeyNames has 256 entries, so every quint8 indexes it; a code without a name gives a null
    // QString.
    const char *name = kKeyNames[virtualKey];
    return name ? QString::fromLatin1(name) : QString();
}

// The low byte picks the key, and modifiers are written in the fixed order Shift, Ctrl, Alt, so
// Shift and Ctrl on key 0x41 read "Shift+Ctrl+A". A key code without a name gives "" even when
// modifiers are set.
QString shortCutToText(ShortCut shortCut)
{
    const char *name = kKeyNames[shortCut & 0xFF];
    if (!name)
        return {};
    QString text;
    if (shortCut & ShortCutMod::Shift)
        text += QLatin1StringView("Shift+");
    if (shortCut & ShortCutMod::Ctrl)
        text += QLatin1StringView("Ctrl+");
    if (shortCut & ShortCutMod::Alt)
        text += QLatin1StringView("Alt+");
    return text + QLatin1StringView(name);
}

ShortCut textToShortCut(QStringView text)
{
    ShortCut modifiers = 0;
    // Modifier prefixes may come in any order and may repeat, each matched ignoring case. "^" is a
    // second spelling of Ctrl+, so "^c" and "ctrl+C" give the same value.
    for (;;) {
        if (startsWithNoCase(text, QLatin1StringView("Shift+"))) {
            modifiers |= ShortCutMod::Shift;
            text = text.mid(6);
        } else if (startsWithNoCase(text, QLatin1StringView("Ctrl+"))) {
            modifiers |= ShortCutMod::Ctrl;
            text = text.mid(5);
        } else if (text.startsWith(u'^')) {
            modifiers |= ShortCutMod::Ctrl;
            text = text.mid(1);
        } else if (startsWithNoCase(text, QLatin1StringView("Alt+"))) {
            modifiers |= ShortCutMod::Alt;
            text = text.mid(4);
        } else {
            break;
        }
    }
    if (text.isEmpty())
        return 0;
    // Codes are searched upward from 8, the first named code, and the first match wins, so "5"
    // finds the main digit 0x35 before the keypad code 0x65. An unknown name, or modifiers without
    // a key, give 0.
    for (int key = 8; key <= 255; ++key) {
        if (kKeyNames[key] && nameEqualsNoCase(text, kKeyNames[key]))
            return ShortCut(modifiers | key);
    }
    return 0;
}

} // namespace quillon
