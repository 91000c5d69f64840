/*
 * Checks the text forms settings values take and read back: integers in decimal or hex, booleans
 * as integers, bytes as hex, colours by name or number, sets of named flags, caret types, fonts as
 * five comma-separated fields and shortcuts as key names with modifier prefixes. Most tests write
 * a value, read the text back and compare. The readers are also fed broken text to show which
 * cases fall back to a default or give nothing. Sets are written and read against a table of
 * member names such as editorOptionNames, where a member's bit is its index in the table.
 */
#include "base/SettingsValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace quillon;

namespace {

// No case reads to this value, so the fallback of textToInteger is always told apart from a real
// result.
constexpr qint32 kDefault = 4711;

struct IntegerCase
{
    const char16_t *text;
    std::optional<qint32> value;
};

} // namespace

TEST(SettingsValues, IntegerReading)
{
    // Decimal is range-checked against qint32. Hex, after "$" or "0x", takes up to 32 bits and
    // reads them as signed, so $FFFFFFFF is -1; leading zeros do not count against that. A sign
    // before hex is refused, and any stray character, space or non-ASCII digit fails the whole
    // text.
    const IntegerCase cases[] = {
        {u"12", 12},
        {u"-5", -5},
        {u"+7", 7},
        {u"0", 0},
        {u"-0", 0},
        {u"007", 7},
        {u"$1F", 31},
        {u"$1f", 31},
        {u"0x1f", 31},
        {u"0X1F", 31},
        {u"$FFFFFFFF", -1},
        {u"$80000000", INT32_MIN},
        {u"$000000000012", 0x12},
        {u"2147483647", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"99999999999999999999", std::nullopt},
        {u"$100000000", std::nullopt},
        {u"12abc", std::nullopt},
        {u" 12", std::nullopt},
        {u"12 ", std::nullopt},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"+", std::nullopt},
        {u"$", std::nullopt},
        {u"0x", std::nullopt},
        {u"$G1", std::nullopt},
        {u"-$1F", std::nullopt},
        {u"1.5", std::nullopt},
        {u"\u0661", std::nullopt}, // a digit, but not an ASCII one
    };
    for (const IntegerCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(parseInteger(text), c.value) << text.toStdString();
        // textToInteger is parseInteger with the default in place of a failure.
        EXPECT_EQ(textToInteger(text, kDefault), c.value.value_or(kDefault)) << text.toStdString();
    }
}

TEST(SettingsValues, IntegerAndBoolWriting)
{
    EXPECT_EQ(integerToText(0), u"0");
    EXPECT_EQ(integerToText(-16777211), u"-16777211");
    EXPECT_EQ(integerToText(INT32_MIN), u"-2147483648");
    EXPECT_EQ(boolToText(true), u"1");
    EXPECT_EQ(boolToText(false), u"0");
}

TEST(SettingsValues, BoolReadsAsInteger)
{
    // Any integer other than zero reads as true, including -1 and 2; words such as "true" are not
    // read, and then the default comes back, whichever it is.
    const std::pair<const char16_t *, std::optional<bool>> cases[] = {
        {u"1", true},   {u"0", false},           {u"2", true},           {u"-1", true},
        {u"$0", false}, {u"true", std::nullopt}, {u"yes", std::nullopt}, {u"", std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        for (bool defaultValue : {false, true}) {
            EXPECT_EQ(textToBool(QString::fromUtf16(text), defaultValue),
                      expected.value_or(defaultValue))
                << QString::fromUtf16(text).toStdString();
        }
    }
}

TEST(SettingsValues, HexTextOfBytes)
{
    // Written in upper case, two digits per byte.
    EXPECT_EQ(bytesToHexText(QByteArray("\x01\x00\xAB\xff", 4)), u"0100ABFF");
    EXPECT_EQ(bytesToHexText({}), u"");
    EXPECT_EQ(hexTextToBytes(u"0100abFF"), QByteArray("\x01\x00\xAB\xff", 4));
    EXPECT_EQ(hexTextToBytes(u"0100ABF"), QByteArray("\x01\x00\xAB", 3)); // odd last ignored
    EXPECT_EQ(hexTextToBytes(u"A"), QByteArray());
    EXPECT_EQ(hexTextToBytes(u""), QByteArray());
    // One character that is not a hex digit anywhere fails the whole text, unlike an odd last
    // digit, which is only dropped.
    EXPECT_EQ(hexTextToBytes(u"01G0"), std::nullopt);
    EXPECT_EQ(hexTextToBytes(u"0 01"), std::nullopt);
    EXPECT_EQ(hexTextToBytes(u"01XZ"), std::nullopt);
}

TEST(SettingsValues, ColorText)
{
    // Values with a name are written as the name, all others as "$" and eight hex digits; each
    // written text must read back to its value.
    const std::pair<Color32, const char16_t *> written[] = {
        {Color::Window, u"clWindow"}, {0xC0C0C0, u"clSilver"},
        {Color::None, u"clNone"},     {Color::Default, u"clDefault"},
        {0x000000, u"clBlack"},       {0xFF000000, u"clScrollBar"},
        {0x123456, u"$00123456"},     {0xC0C0C1, u"$00C0C0C1"},
        {0x80000005, u"$80000005"}, // the colour menu's window colour has no name
        {0xFF00001F, u"$FF00001F"},
    };
    for (const auto &[value, text] : written) {
        EXPECT_EQ(colorToText(value), QString::fromUtf16(text));
        EXPECT_EQ(textToColor(QString::fromUtf16(text)), value);
    }

    // Names read in any case, and numbers in every integer form, so "-16777211" is 0xFF000005,
    // clWindow in the table below; a name not in the table, or a trailing space, gives nothing.
    const std::pair<const char16_t *, std::optional<Color32>> read[] = {
        {u"CLWINDOW", Color::Window}, {u"clsilver", 0xC0C0C0},       {u"$00ff0000", 0xFF0000},
        {u"255", 0x0000FF},           {u"-16777211", Color::Window}, {u"0x80000005", 0x80000005},
        {u"clLtGray", std::nullopt},  {u"bogus", std::nullopt},      {u"", std::nullopt},
        {u"clWindow ", std::nullopt},
    };
    for (const auto &[text, value] : read)
        EXPECT_EQ(textToColor(QString::fromUtf16(text)), value)
            << QString::fromUtf16(text).toStdString();
    // The overload with a default returns it where the one-argument form gives nothing.
    EXPECT_EQ(textToColor(u"bogus", Color::Window), Color::Window);
}

// Every named colour with the value it stands for, written out here on its own: the values are
// $00BBGGRR, so a colour whose bytes were entered as RGB still names a colour of the table and
// only a comparison with the fixed values catches it.
TEST(SettingsValues, NamedColorsHaveTheirFixedValues)
{
    const std::pair<const char *, Color32> fixed[] = {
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
        {"clDefault", 0x20000000},
        {"clNone", 0x1FFFFFFF},
        {"clActiveBorder", 0xFF00000A},
        {"clActiveCaption", 0xFF000002},
        {"clAppWorkSpace", 0xFF00000C},
        {"clBackground", 0xFF000001},
        {"clBtnFace", 0xFF00000F},
        {"clBtnHighlight", 0xFF000014},
        {"clBtnShadow", 0xFF000010},
        {"clBtnText", 0xFF000012},
        {"clCaptionText", 0xFF000009},
        {"clGradientActiveCaption", 0xFF00001B},
        {"clGradientInactiveCaption", 0xFF00001C},
        {"clGrayText", 0xFF000011},
        {"clHighlight", 0xFF00000D},
        {"clHighlightText", 0xFF00000E},
        {"clHotLight", 0xFF00001A},
        {"clInactiveBorder", 0xFF00000B},
        {"clInactiveCaption", 0xFF000003},
        {"clInactiveCaptionText", 0xFF000013},
        {"clInfoBk", 0xFF000018},
        {"clInfoText", 0xFF000017},
        {"clMenu", 0xFF000004},
        {"clMenuBar", 0xFF00001E},
        {"clMenuHighlight", 0xFF00001D},
        {"clMenuText", 0xFF000007},
        {"clScrollBar", 0xFF000000},
        {"cl3DDkShadow", 0xFF000015},
        {"cl3DLight", 0xFF000016},
        {"clWindow", 0xFF000005},
        {"clWindowFrame", 0xFF000006},
        {"clWindowText", 0xFF000008},
    };
    const auto colors = namedColors();
    // Same count, and each fixed name found with its value, so the table has exactly as many
    // entries and every one of these names is among them.
    ASSERT_EQ(colors.size(), std::size(fixed));
    for (const auto &[name, value] : fixed) {
        SCOPED_TRACE(name);
        // The name must be what the writer gives for the value as well as what the table holds, so
        // two names sharing one value would fail here.
        EXPECT_EQ(colorToText(value), QLatin1StringView(name));
        EXPECT_EQ(textToColor(QLatin1StringView(name).toString()), value);
        const auto entry = std::find_if(colors.begin(), colors.end(), [&](const NamedColor &c) {
            return QLatin1StringView(c.name) == QLatin1StringView(name);
        });
        ASSERT_NE(entry, colors.end());
        EXPECT_EQ(entry->value, value);
    }
}

TEST(SettingsValues, ColorAsInteger)
{
    // Colours as plain signed integers: 0xFF000005 is -16777216 + 5, that is -16777211, and
    // clNone's 0x1FFFFFFF is 536870911.
    EXPECT_EQ(colorToIntegerText(Color::Window), u"-16777211");
    EXPECT_EQ(colorToIntegerText(Color::WindowText), u"-16777208");
    EXPECT_EQ(colorToIntegerText(0xC0C0C0), u"12632256");
    EXPECT_EQ(colorToIntegerText(Color::None), u"536870911");
    // Reading goes the other way: -16777201 is 0xFF00000F, clBtnFace in the table.
    EXPECT_EQ(integerTextToColor(u"-16777201", 0), Color::BtnFace);
    EXPECT_EQ(integerTextToColor(u"clWindow", 7), 7u); // names are colour text, not integers
}

TEST(SettingsValues, SetTextWriting)
{
    // 27 option names, so bits 27 and above have no member and are dropped when written.
    const EnumNames names = editorOptionNames();
    ASSERT_EQ(names.size(), 27u);
    // With the bracket flag off, nothing surrounds the names, and an empty set is an empty string.
    EXPECT_EQ(setToString(names, 0, true), u"[]");
    EXPECT_EQ(setToString(names, 0, false), u"");
    EXPECT_EQ(setToString(names, EditorOption::AutoIndent | EditorOption::DropFiles, true),
              u"[eoAutoIndent,eoDropFiles]");
    // Members come out in a fixed order, not the order the flags were or-ed in.
    EXPECT_EQ(setToString(names, EditorOption::TrimTrailingSpaces | EditorOption::AltSetsColumnMode,
                          false),
              u"eoAltSetsColumnMode,eoTrimTrailingSpaces");
    // Bits without a member are not written.
    EXPECT_EQ(setToString(names, 0x80000000u | EditorOption::NoCaret, true), u"[eoNoCaret]");

    // The editor's built-in options and the options container's defaults.
    EXPECT_EQ(setToString(names, 0x022C41B2, true),
              u"[eoAutoIndent,eoDragDropEditing,eoDropFiles,eoEnhanceEndKey,eoGroupUndo,"
              u"eoRightMouseMovesCursor,eoScrollPastEol,eoShowScrollHint,eoSmartTabDelete,"
              u"eoTabsToSpaces]");
    // Each of these sets reads back to itself; 0x07FFFFFF has all 27 named bits set.
    for (quint32 set : {0x022C41B2u, 0x064C0833u, 0x07FFFFFFu, 0u})
        EXPECT_EQ(stringToSet(names, setToString(names, set, true)), set);
}

TEST(SettingsValues, SetTextReading)
{
    // Words are split on commas, spaces, tabs and "]", with "[" allowed only before the first
    // word, and they match in any case; a repeat is harmless. One word that is not a member makes
    // the whole set 0 rather than keeping the members read so far.
    const std::pair<const char16_t *, quint32> cases[] = {
        {u"[]", 0},
        {u"", 0},
        {u"   ", 0},
        {u"[eoAutoIndent]", EditorOption::AutoIndent},
        {u"eoautoindent , EODROPFILES", EditorOption::AutoIndent | EditorOption::DropFiles},
        {u"[eoAutoIndent]eoDropFiles", EditorOption::AutoIndent | EditorOption::DropFiles},
        {u" [ [eoAutoIndent eoDropFiles", EditorOption::AutoIndent | EditorOption::DropFiles},
        {u"[eoAutoIndent,,]],eoDropFiles]", EditorOption::AutoIndent | EditorOption::DropFiles},
        {u"[eoAutoIndent,\teoDropFiles]", EditorOption::AutoIndent | EditorOption::DropFiles},
        {u"[eoAutoIndent,eoAutoIndent]", EditorOption::AutoIndent},
        {u"[eoAutoIndent,bogus]", 0},
        {u"[eoAutoIndent,bogus,eoDropFiles]", 0},
        {u"[eoAutoIndent,[eoDropFiles]", 0},
        {u"[,eoAutoIndent]", 0}, // an empty first word ends the parse
    };
    for (const auto &[text, set] : cases) {
        EXPECT_EQ(stringToSet(editorOptionNames(), QString::fromUtf16(text)), set)
            << QString::fromUtf16(text).toStdString();
    }
}

TEST(SettingsValues, GetNextWordAdvancesPastSeparators)
{
    // nextWord returns the word at pos and moves pos past it and the separators that follow: after
    // "ab" it stands at 5, on the "c"; at the end it returns an empty word and pos stays.
    const QString text = QStringLiteral("ab, ]cd]");
    qsizetype pos = 0;
    EXPECT_EQ(nextWord(text, pos), u"ab");
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(nextWord(text, pos), u"cd");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(nextWord(text, pos), u"");
    EXPECT_EQ(pos, 8);
}

TEST(SettingsValues, SetMembersPastBit31AreIgnored)
{
    // Forty names, where index 35 would lie past bit 31: that member is dropped, while the one at
    // index 3 still gives bit 3.
    std::vector<const char *> many(40, "x");
    many[3] = "three";
    many[35] = "thirtyfive";
    EXPECT_EQ(stringToSet(many, u"[three,thirtyfive]"), 1u << 3);
}

TEST(SettingsValues, CaretTypeText)
{
    const std::pair<CaretType, const char16_t *> names[] = {
        {CaretType::VerticalLine, u"ctVerticalLine"},
        {CaretType::HorizontalLine, u"ctHorizontalLine"},
        {CaretType::HalfBlock, u"ctHalfBlock"},
        {CaretType::Block, u"ctBlock"},
    };
    for (const auto &[type, name] : names) {
        EXPECT_EQ(caretTypeToText(type), QString::fromUtf16(name));
        EXPECT_EQ(textToCaretType(QString::fromUtf16(name), CaretType::HalfBlock), type);
    }
    // Caret names read in any case, and an unknown or empty name leaves the default that was
    // passed.
    EXPECT_EQ(textToCaretType(u"CTBLOCK", CaretType::VerticalLine), CaretType::Block);
    EXPECT_EQ(textToCaretType(u"ctUnderline", CaretType::Block), CaretType::Block);
    EXPECT_EQ(textToCaretType(u"", CaretType::VerticalLine), CaretType::VerticalLine);
}

TEST(SettingsValues, FontText)
{
    const FontSetting courier {QStringLiteral("Courier New"), 1, Color::WindowText, 10, 0};
    // Fields are the name, a byte-sized number, the colour as a signed integer, the size and the
    // style bits, so clWindowText is written as -16777208.
    EXPECT_EQ(fontToString(courier), u"Courier New,1,-16777208,10,0");
    const FontSetting sans {QStringLiteral("MS Sans Serif"), 1, Color::WindowText, 8, 0};
    EXPECT_EQ(fontToString(sans), u"MS Sans Serif,1,-16777208,8,0");
    const FontSetting styled {QStringLiteral("Arial"), 0, 0xFF, 12,
                              FontStyle::Bold | FontStyle::StrikeOut};
    // Style 9 is Bold and StrikeOut together.
    EXPECT_EQ(fontToString(styled), u"Arial,0,255,12,9");

    for (const FontSetting &font : {courier, sans, styled}) {
        // Every field starts different from the font written, so each one must really be read
        // back.
        FontSetting read {QStringLiteral("Other"), 7, 7, 7, 7};
        EXPECT_TRUE(stringToFont(fontToString(font), read));
        EXPECT_EQ(read, font);
    }
}

TEST(SettingsValues, FontTextReading)
{
    const FontSetting start {QStringLiteral("Start"), 1, Color::WindowText, 10, 0};
    struct Case
    {
        const char16_t *text;
        bool accepted;
        FontSetting result;
    };
    // An empty text is accepted and changes nothing, and an empty name keeps the old name while
    // the other fields are read. The second field keeps its low eight bits (300 gives 44, -1 gives
    // 255), and the style keeps its low four (31 gives 15). The colour is colour text, and the
    // name keeps its spaces. A wrong count of fields, an empty or bad number, or a trailing space
    // leaves the whole font untouched.
    const Case cases[] = {
        {u"", true, start},
        {u",0,255,12,3",
         true,
         {QStringLiteral("Start"), 0, 255, 12, FontStyle::Bold | FontStyle::Italic}},
        {u"Arial,300,0,9,0", true, {QStringLiteral("Arial"), 44, 0, 9, 0}},
        {u"Arial,-1,0,-13,31", true, {QStringLiteral("Arial"), 255, 0, -13, 15}},
        {u"Arial,1,$FF000008,9,0", true, {QStringLiteral("Arial"), 1, Color::WindowText, 9, 0}},
        {u" Arial ,1,0,9,0", true, {QStringLiteral(" Arial "), 1, 0, 9, 0}},
        // Not well formed: the font stays as it was.
        {u"Arial", false, start},
        {u"Arial,1,0,10", false, start},
        {u"Arial,1,x,10,0", false, start},
        {u"Arial,1,0,10,", false, start},
        {u"Arial,1,0,10,0,1", false, start},
        {u"Arial,1,0,10,0 ", false, start},
        {u"Arial,,0,10,0", false, start},
    };
    for (const Case &c : cases) {
        FontSetting font = start;
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(stringToFont(text, font), c.accepted) << text.toStdString();
        EXPECT_EQ(font, c.result) << text.toStdString();
    }
}

TEST(SettingsValues, ShortCutWriting)
{
    // A value is modifier bits over a key code: 16416 is 0x4020, Ctrl (0x4000) with Space (32),
    // and Shift adds 0x2000, as 24608 shows. A key without a name writes nothing at all, modifiers
    // included.
    const std::pair<ShortCut, const char16_t *> cases[] = {
        {16416, u"Ctrl+Space"},
        {24608, u"Shift+Ctrl+Space"},
        {32847, u"Alt+O"},
        {ShortCutMod::Shift | ShortCutMod::Ctrl | ShortCutMod::Alt | 0x70, u"Shift+Ctrl+Alt+F1"},
        {ShortCutMod::Ctrl | 0x65, u"Ctrl+5"}, // keypad 5
        {0x08, u"BkSp"},
        {0x22, u"PgDn"},
        {0x87, u"F24"},
        {ShortCutMod::Ctrl | 0x6A, u"Ctrl+Num *"},
        {0xBA, u";"},
        {0, u""},
        {ShortCutMod::Ctrl, u""},
        {ShortCutMod::Ctrl | 0x07, u""}, // no name: no prefixes either
        {ShortCutMod::Shift | 0xFF, u""},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(shortCutToText(value), QString::fromUtf16(text)) << value;
}

TEST(SettingsValues, ShortCutReading)
{
    // Modifiers read in any case and any order, and "^" stands for Ctrl, even twice. A digit
    // always reads as the main key. The last part is the key, so "Ctrl+Shift" is Ctrl over key
    // 0x10, while "Ctrl+" with no key is 0. Anything not understood, even one space, gives 0.
    const std::pair<const char16_t *, ShortCut> cases[] = {
        {u"Ctrl+Space", 16416},
        {u"ctrl+space", 16416},
        {u"CTRL+SPACE", 16416},
        {u"^Space", 16416},
        {u"^^Space", 16416},
        {u"Shift+Ctrl+Space", 24608},
        {u"Ctrl+Shift+Space", 24608},
        {u"alt+CTRL+shift+f1", 0xE070},
        {u"Ctrl+5", 0x4035}, // the main digit, not the keypad's
        {u"5", 0x35},
        {u"BkSp", 8},
        {u"F24", 135},
        {u"Num +", 0x6B},
        {u"Shift+=", ShortCutMod::Shift | 0xBB},
        {u"Ctrl+Shift", ShortCutMod::Ctrl | 0x10},
        {u"Ctrl+", 0},
        {u"Ctrl+Foo", 0},
        {u"", 0},
        {u"^", 0},
        {u"Ctrl +Space", 0},
        {u"Ctrl+Space ", 0},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(textToShortCut(QString::fromUtf16(text)), value)
            << QString::fromUtf16(text).toStdString();
}

TEST(SettingsValues, EveryKeyNameReadsBackToItsKey)
{
    // Every key code that has a name, under four sets of modifiers, must survive writing and
    // reading back.
    for (int key = 0; key < 256; ++key) {
        const QString name = keyName(quint8(key));
        if (name.isEmpty())
            continue;
        // Keypad digits 0x60 to 0x69 are written as bare digits, so they read back as main digits,
        // 0x30 lower: keypad 5, 0x65, returns as 0x35.
        const bool keypadDigit = key >= 0x60 && key <= 0x69;
        const int expected = keypadDigit ? key - 0x30 : key;
        for (int modifiers : {0, int(ShortCutMod::Shift), ShortCutMod::Ctrl | ShortCutMod::Alt,
                              ShortCutMod::Shift | ShortCutMod::Ctrl | ShortCutMod::Alt}) {
            const ShortCut value = ShortCut(modifiers | key);
            EXPECT_EQ(textToShortCut(shortCutToText(value)), ShortCut(modifiers | expected))
                << name.toStdString();
        }
    }
    // The fixed names, and a few of the layout names.
    const std::pair<quint8, const char16_t *> names[] = {
        {9, u"Tab"},   {13, u"Enter"}, {27, u"Esc"}, {32, u"Space"}, {33, u"PgUp"},
        {36, u"Home"}, {37, u"Left"},  {38, u"Up"},  {39, u"Right"}, {40, u"Down"},
        {45, u"Ins"},  {46, u"Del"},   {0x41, u"A"}, {0x5A, u"Z"},   {0x69, u"9"},
        {0x70, u"F1"}, {0xBB, u"="},   {0xDB, u"["}, {0xDE, u"'"},   {0x6F, u"Num /"},
    };
    for (const auto &[key, name] : names)
        EXPECT_EQ(keyName(key), QString::fromUtf16(name));
}
