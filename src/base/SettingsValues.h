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
constexpr Color32 clNone = 0x1FFFFFFF;
constexpr Color32 clDefault = 0x20000000;
constexpr Color32 clSystemColor = 0xFF000000;
constexpr Color32 clWindow = clSystemColor | 5;
constexpr Color32 clWindowText = clSystemColor | 8;
constexpr Color32 clBtnFace = clSystemColor | 15;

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
QStringView getNextWord(QStringView text, qsizetype &pos) noexcept;
// Parses a set text. A word that names no member makes the whole result the empty set.
quint32 stringToSet(EnumNames names, QStringView text) noexcept;

// The editor's option set and its 27 member names.
EnumNames editorOptionNames() noexcept;
enum EditorOption : quint32 {
    eoAltSetsColumnMode = 1u << 0,
    eoAutoIndent = 1u << 1,
    eoAutoSizeMaxScrollWidth = 1u << 2,
    eoDisableScrollArrows = 1u << 3,
    eoDragDropEditing = 1u << 4,
    eoDropFiles = 1u << 5,
    eoEnhanceHomeKey = 1u << 6,
    eoEnhanceEndKey = 1u << 7,
    eoGroupUndo = 1u << 8,
    eoHalfPageScroll = 1u << 9,
    eoHideShowScrollbars = 1u << 10,
    eoKeepCaretX = 1u << 11,
    eoNoCaret = 1u << 12,
    eoNoSelection = 1u << 13,
    eoRightMouseMovesCursor = 1u << 14,
    eoScrollByOneLess = 1u << 15,
    eoScrollHintFollows = 1u << 16,
    eoScrollPastEof = 1u << 17,
    eoScrollPastEol = 1u << 18,
    eoShowScrollHint = 1u << 19,
    eoShowSpecialChars = 1u << 20,
    eoSmartTabDelete = 1u << 21,
    eoSmartTabs = 1u << 22,
    eoSpecialLineDefaultFg = 1u << 23,
    eoTabIndent = 1u << 24,
    eoTabsToSpaces = 1u << 25,
    eoTrimTrailingSpaces = 1u << 26,
};

// --- Caret type text -------------------------------------------------------------------------

enum class CaretType : quint8 { VerticalLine = 0, HorizontalLine = 1, HalfBlock = 2, Block = 3 };
QString caretTypeToText(CaretType type);
// The name ignoring ASCII case; an unknown name gives defaultValue, never an out-of-range type.
CaretType textToCaretType(QStringView text, CaretType defaultValue) noexcept;

// --- Font text -------------------------------------------------------------------------------

enum FontStyle : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the settings describe it; the UI maps it onto a QFont (which has no character set
// and no colour).
struct FontSpec
{
    QString name;
    quint8 charset = 1; // Windows character set code: 0 ANSI, 1 default, 2 symbol, ...
    Color32 color = clWindowText;
    qint32 size = 8; // points
    quint8 style = 0; // sum of FontStyle flags

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// "Name,Charset,Color,Size,Style".
QString fontToString(const FontSpec &font);
// Applies a font text to font. An empty text changes nothing. Otherwise the text must have all
// five fields with integers in the last four; then every field is applied at once (an empty name
// keeps the font's name, the character set keeps its low 8 bits, the style its four flags). A text
// that is not well formed changes nothing and gives false.
bool stringToFont(QStringView text, FontSpec &font);

// --- Shortcut text ---------------------------------------------------------------------------

// Low byte: Windows virtual-key code; plus these modifier bits.
using ShortCut = quint16;
constexpr ShortCut scShift = 0x2000;
constexpr ShortCut scCtrl = 0x4000;
constexpr ShortCut scAlt = 0x8000;

// The name of a virtual key (US keyboard layout for the keys outside the fixed table), or ""
// when the key has none.
QString keyName(quint8 virtualKey);
// "Shift+", "Ctrl+", "Alt+" in this order, then the key's name; "" for a key without a name.
QString shortCutToText(ShortCut shortCut);
// Strips the prefixes "Shift+", "Ctrl+", "^" and "Alt+" (any order, any case) and looks the rest
// up among the key names from code 8 up, first match wins; 0 when nothing matches.
ShortCut textToShortCut(QStringView text);

} // namespace quillon
