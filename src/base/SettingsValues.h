#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// The text forms in which settings values are stored in the INI files, and how they are read
// back. Every reader is total: a text that does not parse yields "no value" (or the caller's
// default), never an exception, so one bad value cannot cut start-up short.
namespace quillon {

// Whether text equals an ASCII name, ignoring ASCII case (names of colours, options, keys...).
bool nameEqualsNoCase(QStringView text, const char *name) noexcept;

// --- Integer and Boolean ---------------------------------------------------------------------

// Decimal digits with an optional "+" or "-"; or "$", "0x" or "0X" followed by hexadecimal
// digits of either case, taken as a 32-bit pattern ("$FFFFFFFF" is -1). No blanks, nothing
// after the digits; a value outside the 32-bit range does not parse.
std::optional<qint32> parseInteger(QStringView text) noexcept;
qint32 textToInteger(QStringView text, qint32 defaultValue) noexcept;
QString integerToText(qint32 value);

// "1" or "0" when written; read as an integer, 0 is false and any other integer true.
bool textToBool(QStringView text, bool defaultValue) noexcept;
QString boolToText(bool value);

// --- Hexadecimal text of binary data ---------------------------------------------------------

// Two upper-case digits per byte, high nibble first, no separators.
QString bytesToHexText(QByteArrayView bytes);
// Pairs of digits of either case; an odd last character is ignored. A pair that is not two
// hexadecimal digits makes the whole text unreadable (nullopt).
std::optional<QByteArray> hexTextToBytes(QStringView text);

// --- Colours ---------------------------------------------------------------------------------

// A colour is $00BBGGRR (red in the lowest byte). With the top bit set, the low byte names a
// system colour ($FF000000 + index, and the colour menu's $80000000 + index).
using Color32 = quint32;
namespace Color {
constexpr Color32 None = 0x1FFFFFFF;
constexpr Color32 Default = 0x20000000;
constexpr Color32 System = 0xFF000000;
constexpr Color32 Window = System | 5;
constexpr Color32 WindowText = System | 8;
constexpr Color32 BtnFace = System | 15;
} // namespace Color

struct NamedColor
{
    const char *name;
    Color32 value;
};
// The 52 named colours: the fixed colours first, then the system colours.
std::span<const NamedColor> namedColors() noexcept;

// Colour stored as an integer: the 32-bit value as a signed decimal (system colours negative).
QString colorToIntegerText(Color32 color);
Color32 integerTextToColor(QStringView text, Color32 defaultValue) noexcept;

// Colour text: the colour's name, else "$" and eight upper-case hexadecimal digits.
QString colorToText(Color32 color);
// A name (ignoring ASCII case), else an integer; anything else is nullopt.
std::optional<Color32> textToColor(QStringView text) noexcept;
Color32 textToColor(QStringView text, Color32 defaultValue) noexcept;

// --- Set text --------------------------------------------------------------------------------

// An enumeration's names in ordinal order; bit n of a set is the member of ordinal n. Only the
// first 32 members can be held in a set.
using EnumNames = std::span<const char *const>;

// Names of the members in ascending order joined by ",", in "[" "]" when asked for.
QString setToString(EnumNames names, quint32 set, bool brackets);
// Returns the next word of a set text from pos (up to a blank, "," or "]") and moves pos past it
// and past every blank, "," and "]" that follows. Blanks are the characters up to U+0020.
QStringView nextWord(QStringView text, qsizetype &pos) noexcept;
// Parses a set text. A word that names no member makes the whole result the empty set.
quint32 stringToSet(EnumNames names, QStringView text) noexcept;

// The editor's option set and its 27 member names.
EnumNames editorOptionNames() noexcept;
namespace editor_option {
enum EditorOption : quint32 {
    AltSetsColumnMode = 1u << 0,
    AutoIndent = 1u << 1,
    AutoSizeMaxScrollWidth = 1u << 2,
    DisableScrollArrows = 1u << 3,
    DragDropEditing = 1u << 4,
    DropFiles = 1u << 5,
    EnhanceHomeKey = 1u << 6,
    EnhanceEndKey = 1u << 7,
    GroupUndo = 1u << 8,
    HalfPageScroll = 1u << 9,
    HideShowScrollbars = 1u << 10,
    KeepCaretX = 1u << 11,
    NoCaret = 1u << 12,
    NoSelection = 1u << 13,
    RightMouseMovesCursor = 1u << 14,
    ScrollByOneLess = 1u << 15,
    ScrollHintFollows = 1u << 16,
    ScrollPastEof = 1u << 17,
    ScrollPastEol = 1u << 18,
    ShowScrollHint = 1u << 19,
    ShowSpecialChars = 1u << 20,
    SmartTabDelete = 1u << 21,
    SmartTabs = 1u << 22,
    SpecialLineDefaultFg = 1u << 23,
    TabIndent = 1u << 24,
    TabsToSpaces = 1u << 25,
    TrimTrailingSpaces = 1u << 26,
};
} // namespace editor_option
using editor_option::EditorOption;

// --- Caret type text -------------------------------------------------------------------------

enum class CaretType : quint8 { VerticalLine = 0, HorizontalLine = 1, HalfBlock = 2, Block = 3 };
QString caretTypeToText(CaretType type);
// The name ignoring ASCII case; an unknown name gives defaultValue, never an out-of-range type.
CaretType textToCaretType(QStringView text, CaretType defaultValue) noexcept;

// --- Font text -------------------------------------------------------------------------------

namespace font_style {
enum FontStyle : quint8 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
} // namespace font_style
using font_style::FontStyle;

// A font as the settings describe it; the UI maps it onto a QFont (which has no character set
// and no colour).
struct FontSetting
{
    QString name;
    quint8 charset = 1; // Windows character set code: 0 ANSI, 1 default, 2 symbol, ...
    Color32 color = Color::WindowText;
    qint32 size = 8; // points
    quint8 style = 0; // sum of FontStyle flags

    friend bool operator==(const FontSetting &, const FontSetting &) = default;
};

// "Name,Charset,Color,Size,Style".
QString fontToString(const FontSetting &font);
// Applies a font text to font. An empty text changes nothing. Otherwise the text must have all
// five fields with integers in the last four; then every field is applied at once (an empty name
// keeps the font's name, the character set keeps its low 8 bits, the style its four flags). A text
// that is not well formed changes nothing and gives false.
bool stringToFont(QStringView text, FontSetting &font);

// --- Shortcut text ---------------------------------------------------------------------------

// Low byte: Windows virtual-key code; plus these modifier bits.
using ShortCut = quint16;
namespace ShortCutMod {
constexpr ShortCut Shift = 0x2000;
constexpr ShortCut Ctrl = 0x4000;
constexpr ShortCut Alt = 0x8000;
} // namespace ShortCutMod

// The name of a virtual key (US keyboard layout for the keys outside the fixed table), or ""
// when the key has none.
QString keyName(quint8 virtualKey);
// "Shift+", "Ctrl+", "Alt+" in this order, then the key's name; "" for a key without a name.
QString shortCutToText(ShortCut shortCut);
// Strips the prefixes "Shift+", "Ctrl+", "^" and "Alt+" (any order, any case) and looks the rest
// up among the key names from code 8 up, first match wins; 0 when nothing matches.
ShortCut textToShortCut(QStringView text);

} // namespace quillon
