/*
 * Tests the pure helpers behind the option pages and the highlighting dialog, apart from any
 * widgets. They cover colour menu tags, number and shortcut fields, option check boxes, the font
 * caption, the key stroke page model's edit rules and its stored form, and the highlighting
 * model's entry list, hex colour boxes and the mapping from boxes to attributes. The helpers
 * `binding` and `area` build key strokes and edit areas from a command and up to two shortcuts,
 * where 0 means no key.
 */
#include "dialogs/HighlightingModel.h"
#include "dialogs/KeyStrokePage.h"
#include "dialogs/OptionPages.h"
#include "language/HighlighterAttributes.h"
#include "language/TokenKindTable.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace quillon;

namespace {

// A modifier value that is OR-ed with a key code, as in `Ctrl | 'K'`.
constexpr ShortCut Ctrl = ShortCutMod::Ctrl;

// --- Editor options pages ---------------------------------------------------------------------

TEST(OptionPages, ColorMenuTagsGiveTheMenuFormOfSystemColours)
{
    // Tags 0 to 24 map to 0x80000000 plus the tag, so tag 20 gives 0x80000014. Any tag outside
    // that range, whether -1, 25 or -7, gives 0x1FFFFFFF.
    const struct
    {
        int tag;
        Color32 value;
    } cases[] = {
        {-1, 0x1FFFFFFF}, {0, 0x80000000},  {5, 0x80000005},  {13, 0x8000000D},
        {20, 0x80000014}, {24, 0x80000018}, {25, 0x1FFFFFFF}, {-7, 0x1FFFFFFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(colorMenuValue(c.tag), c.value) << c.tag;
    // 26 entries, "None" first; the two "Highlight" entries are told apart by their tags.
    ASSERT_EQ(colorMenuEntries().size(), 26u);
    EXPECT_EQ(colorMenuEntries()[0].tag, -1);
    EXPECT_STREQ(colorMenuEntries()[14].caption, "Highlight");
    EXPECT_STREQ(colorMenuEntries()[21].caption, "Highlight");
    EXPECT_EQ(colorMenuEntries()[21].tag, 20);
}

// The whole text must parse, or the fallback is returned: a leading space, trailing letters, an
// empty field or a value beyond qint32 all fall back. A "$" prefix reads hexadecimal, so "$10"
// gives 16, and a minus sign is accepted.
TEST(OptionPages, NumberBoxesFallBackPerField)
{
    const struct
    {
        const char *text;
        qint32 fallback;
        qint32 result;
    } cases[] = {
        {"", 80, 80},   {"abc", 0, 0}, {"12", 8, 12}, {"-3", 8, -3}, {"99999999999", 80, 80},
        {"$10", 8, 16}, {" 12", 8, 8}, {"12x", 6, 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fieldInteger(QString::fromLatin1(c.text), c.fallback), c.result) << c.text;
}

// The flags in `unshown` belong to no box, so the boxes must pass them through unchanged.
TEST(OptionPages, OptionBoxesKeepTheFlagsNoBoxShows)
{
    const quint32 unshown = EditorOption::DropFiles | EditorOption::NoCaret
        | EditorOption::NoSelection | EditorOption::ScrollHintFollows
        | EditorOption::SpecialLineDefaultFg | EditorOption::TabIndent;
    const auto boxes = optionBoxes();
    ASSERT_EQ(boxes.size(), 22u);
    for (const quint32 options : {0u, 0x064C0833u, 0x07FFFFFFu, unshown}) {
        // Boxes filled from the set give the set back.
        QList<bool> checked;
        for (const OptionBox &box : boxes)
            checked << (box.flag != 0 && (options & box.flag) != 0);
        // Checking the boxes from a set and applying them must give back exactly that set, for an
        // empty set, a mixed set, a full one and one holding only unshown flags.
        EXPECT_EQ(applyOptionBoxes(options, checked), options) << std::hex << options;
        // All boxes off clears only the flags boxes show.
        const QList<bool> off(qsizetype(boxes.size()), false);
        // With every box off, only the bits that some box shows are cleared.
        EXPECT_EQ(applyOptionBoxes(options, off), options & unshown) << std::hex << options;
    }
}

// Names are matched without regard to case, "^" is read as Ctrl, and modifiers are written in the
// order Shift, Ctrl, Alt. A modifier with no key, or an unknown name, gives an empty result.
TEST(OptionPages, ShortcutBoxesNormaliseOrRefuse)
{
    const struct
    {
        const char *text;
        const char *result;
    } cases[] = {
        {"ctrl+space", "Ctrl+Space"},       {"^space", "Ctrl+Space"}, {"Ctrl+", ""},    {"", ""},
        {"shift+ctrl+f5", "Shift+Ctrl+F5"}, {"alt+bksp", "Alt+BkSp"}, {"nonsense", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalisedShortCutText(QString::fromLatin1(c.text)), QLatin1String(c.result))
            << c.text;
    const QStringList suggestions = completionShortCutSuggestions();
    // The list opens with 26 Ctrl letters and 26 Ctrl+Alt letters, so the first function key
    // appears at index 52.
    ASSERT_EQ(suggestions.size(), 108);
    EXPECT_EQ(suggestions.first(), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(suggestions.at(26), QStringLiteral("Ctrl+Alt+A"));
    EXPECT_EQ(suggestions.at(52), QStringLiteral("F1"));
    EXPECT_EQ(suggestions.at(99), QStringLiteral("Shift+Ctrl+F12"));
    EXPECT_EQ(suggestions.last(), QStringLiteral("Shift+Alt+BkSp"));
    // Every suggestion is a shortcut the box accepts as it is written.
    for (const QString &s : suggestions)
        EXPECT_EQ(normalisedShortCutText(s), s);
}

TEST(OptionPages, FontCaptionShowsTheStoredName)
{
    // The caption is the stored name followed by the point size, which is the fourth field here.
    EXPECT_EQ(fontCaption({QStringLiteral("MS Sans Serif"), 1, Color::WindowText, 8, 0}),
              QStringLiteral("MS Sans Serif 8pt"));
}

// --- Keystrokes page --------------------------------------------------------------------------

KeyStroke binding(quint16 command, ShortCut k1, ShortCut k2 = 0)
{
    // Key stroke built from a command and up to two shortcuts, where 0 means no key.
    KeyStroke b;
    b.command = command;
    b.setShortCut(k1);
    b.setShortCut2(k2);
    return b;
}

KeyStrokePageModel::EditArea area(quint16 command, ShortCut k1, ShortCut k2 = 0)
{
    // Edit area for a command: its caption, its number as an int and its two keys, with 0 meaning
    // no key.
    return {KeyStrokePageModel::commandCaption(command), int(command), k1, k2};
}

// Known commands are captioned by their "ec" names, and 1001 falls outside them and reads "User
// Command". Two keys are joined by a space. A binding with no first key shows no keys, even if it
// has a second key.
TEST(KeyStrokePage, RowTexts)
{
    const struct
    {
        KeyStroke b;
        const char *command;
        const char *keys;
    } cases[] = {
        {binding(EditorCommand::Up, 38), "ecUp", "Up"},
        {binding(EditorCommand::SelectAll, Ctrl | 'K', Ctrl | 'B'), "ecSelectAll", "Ctrl+K Ctrl+B"},
        {binding(EditorCommand::Copy, 0, Ctrl | 'B'), "ecCopy", ""},
        {binding(1001, Ctrl | 'Q'), "User Command", "Ctrl+Q"},
        {binding(EditorCommand::None, 0), "ecNone", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KeyStrokePageModel::commandCaption(c.b.command), QLatin1String(c.command));
        EXPECT_EQ(KeyStrokePageModel::keysCaption(c.b), QLatin1String(c.keys)) << c.command;
    }
}

// A duplicate is judged on the final key pair against every other row, and a refused update leaves
// the row whole, command included.
TEST(KeyStrokePage, UpdateAppliesTheWholeChangeOrNothing)
{
    KeyStrokePageModel m;
    const KeyStroke a = binding(EditorCommand::Copy, Ctrl | 'K', Ctrl | 'B');
    const KeyStroke b = binding(EditorCommand::Paste, Ctrl | 'J', Ctrl | 'B');
    m.load({a, b});
    using R = KeyStrokePageModel::UpdateResult;

    // Giving B the keys of A: refused, both unchanged, the command of B too.
    EXPECT_EQ(m.update(1, area(EditorCommand::Cut, Ctrl | 'K', Ctrl | 'B')), R::Duplicate);
    EXPECT_EQ(m.list(), (KeyStrokeList {a, b}));

    // The final pair counts, not each key against the old other key: (Ctrl+K, Ctrl+C) is free.
    EXPECT_EQ(m.update(1, area(EditorCommand::Cut, Ctrl | 'K', Ctrl | 'C')), R::Changed);
    EXPECT_EQ(m.binding(1), binding(EditorCommand::Cut, Ctrl | 'K', Ctrl | 'C'));
    EXPECT_EQ(m.keysText(1), QStringLiteral("Ctrl+K Ctrl+C"));

    // Empty keys change only the command; no command chosen changes nothing.
    EXPECT_EQ(m.update(0, area(EditorCommand::Undo, 0, 0)), R::Changed);
    EXPECT_EQ(m.binding(0), binding(EditorCommand::Undo, Ctrl | 'K', Ctrl | 'B'));
    // A command number of -1 is refused as NoCommand, before the keys are looked at.
    EXPECT_EQ(m.update(0, {QStringLiteral("User Command"), -1, Ctrl | 'Z', 0}), R::NoCommand);
    EXPECT_EQ(m.binding(0), binding(EditorCommand::Undo, Ctrl | 'K', Ctrl | 'B'));
}

// `add` appends a row and returns its index. Rows without keys are never counted as duplicates of
// each other.
TEST(KeyStrokePage, AddRemoveAndBindingsWithoutKeys)
{
    KeyStrokePageModel m;
    m.load({binding(EditorCommand::Copy, Ctrl | 'C')});
    // Two bindings without keys stand side by side.
    EXPECT_EQ(m.add(), 1);
    EXPECT_EQ(m.add(), 2);
    EXPECT_EQ(m.update(2, area(EditorCommand::Paste, 0, 0)),
              KeyStrokePageModel::UpdateResult::Changed);
    EXPECT_EQ(m.commandText(1), QStringLiteral("ecNone"));
    EXPECT_EQ(m.keysText(1), QString());
    // A two-key binding on the new row.
    EXPECT_EQ(m.update(1, area(EditorCommand::Cut, Ctrl | 'K', Ctrl | 'X')),
              KeyStrokePageModel::UpdateResult::Changed);
    m.remove(0);
    // An index past the end is ignored rather than failing.
    m.remove(7); // no such row
    EXPECT_EQ(m.list(),
              (KeyStrokeList {binding(EditorCommand::Cut, Ctrl | 'K', Ctrl | 'X'),
                              binding(EditorCommand::Paste, 0)}));
    // The stored form holds the list whole and reads back as it is.
    KeyStrokeList read;
    // The hex stored form must round-trip the list exactly, keyless rows included.
    EXPECT_EQ(readKeyStrokesHex(keyStrokesToHex(m.list()), read), KeyStrokesRead::Loaded);
    EXPECT_EQ(read, m.list());
}

TEST(KeyStrokePage, EditAreaOfARowAndWhetherItDiffers)
{
    KeyStrokePageModel m;
    m.load({binding(EditorCommand::Up, 38), binding(1005, Ctrl | 'Q')});
    EXPECT_EQ(m.editArea(0), area(EditorCommand::Up, 38));
    // A user command has no entry in the command list.
    EXPECT_EQ(m.editArea(1).commandNumber, -1);
    EXPECT_FALSE(m.differs(0, m.editArea(0)));
    // `differs` compares both the command and the keys with the row.
    EXPECT_TRUE(m.differs(0, area(EditorCommand::Down, 38)));
    EXPECT_TRUE(m.differs(0, area(EditorCommand::Up, 40)));
}

// --- Highlighting dialog ----------------------------------------------------------------------

TEST(HighlightingModel, EntriesInTheirShownOrder)
{
    using H = HighlighterAttributes;
    // The expected list is sorted by caption, with the two special rows placed among the others by
    // their captions.
    const std::pair<const char *, int> shown[] = {
        {"Calls & Returns", H::CallRetAttri},
        {"Commands", H::CommandsAttri},
        {"Comments", H::CommentAttri},
        {"Compiler Directives", H::DirectivesAttri},
        {"Conditional Jumps", H::CondJumpsAttri},
        {"Containers", H::ContainersAttri},
        {"Flags", H::FlagsAttri},
        {"Hex Strings", H::HexStringAttri},
        {"Identifiers", H::IdentifierAttri},
        {"Implicit Variables", H::InBracesAttri},
        {"Labels", H::LabelAttri},
        {"Line Highlight", HighlightEntry::LineHighlight},
        {"Registers", H::RegistersAttri},
        {"Result Variables", H::DeclaredVarsAttri},
        {"Strings", H::StringAttri},
        {"Unconditional Jumps", H::UnCondJumpsAttri},
        {"Whitespace", HighlightEntry::Whitespace},
    };
    const auto entries = highlightEntries();
    ASSERT_EQ(entries.size(), std::size(shown));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_STREQ(entries[i].caption, shown[i].first);
        EXPECT_EQ(entries[i].attribute, shown[i].second) << shown[i].first;
    }
    // Every attribute with a caption in the token kinds' table is listed once, the others
    // (the reserved words) not at all.
    QList<int> seen;
    for (const HighlightEntry &e : entries) {
        if (e.attribute >= 0) {
            EXPECT_FALSE(seen.contains(e.attribute));
            seen << e.attribute;
        }
    }
    // An attribute is listed exactly when the token kind it maps to through `AttributeKinds` has a
    // caption.
    for (int a = 0; a < TokenAttributeCount; ++a)
        EXPECT_EQ(seen.contains(a), TokenKindTable[AttributeKinds[a]].caption != nullptr) << a;
    EXPECT_FALSE(seen.contains(HighlighterAttributes::KeyAttri));
}

TEST(HighlightingModel, HexBoxesFromColours)
{
    // A Color32 holds red in its low byte, so 0x00123456 gives the boxes "56", "34", "12" in red,
    // green, blue order. Each box holds two upper-case hex digits. No colour fills all three boxes
    // with "FF".
    EXPECT_EQ(hexFromColor(0x00123456), (HexTriple {"56", "34", "12"}));
    EXPECT_EQ(hexFromColor(std::nullopt), (HexTriple {"FF", "FF", "FF"}));
    EXPECT_EQ(hexFromColor(0x0000000A), (HexTriple {"0A", "00", "00"}));
}

TEST(HighlightingModel, ColoursFromHexBoxes)
{
    // White typed over None stays None, so a box showing None keeps it. Text that is not hex gives
    // no colour. Short boxes are padded, so "F", "0", "" reads as 0x0F, 0, 0. A system colour is
    // replaced by the typed RGB value.
    const struct
    {
        HexTriple hex;
        Color32 current;
        std::optional<Color32> result;
    } cases[] = {
        {{"FF", "FF", "FF"}, Color::None, std::nullopt}, // white cannot be typed over None
        {{"ff", "ff", "ff"}, Color::None, std::nullopt},
        {{"FF", "FF", "FF"}, 0x0000FF, 0x00FFFFFF},
        {{"56", "34", "12"}, Color::None, 0x00123456},
        {{"F", "0", ""}, 0x0, 0x0000000F}, // each box padded
        {{"ZZ", "00", "00"}, 0x0000FF, std::nullopt}, // pasted text that is no number
        {{"56", "34", "12"}, Color::Window, 0x00123456}, // a system colour becomes RGB
    };
    for (const auto &c : cases)
        EXPECT_EQ(colorFromHex(c.hex, c.current), c.result) << c.hex[0].toStdString();
}

TEST(HighlightingModel, HexBoxesOvertype)
{
    // The boxes overtype: a hex digit replaces the character after the caret and is upper-cased.
    // Backspace deletes the character after the caret, or the one before it when the caret is at
    // the end. A selection, given by the third and fourth values, is replaced whole. A key that is
    // not hex is refused with nullopt, while a full box at its end keeps its state.
    const struct
    {
        HexEditState before;
        QChar key;
        std::optional<HexEditState> after;
    } cases[] = {
        {{"AB", 1, -1, 0}, u'\b', HexEditState {"A", 1, -1, 0}}, // deletes the char after
        {{"AB", 2, -1, 0}, u'\b', HexEditState {"A", 1, -1, 0}}, // at the end: the one before
        {{"AB", 0, -1, 0}, u'c', HexEditState {"CB", 1, -1, 0}}, // replaces, upper case
        {{"AB", 0, 0, 2}, u'7', HexEditState {"7", 1, -1, 0}}, // a selection is replaced
        {{"", 0, -1, 0}, u'f', HexEditState {"F", 1, -1, 0}},
        {{"AB", 2, -1, 0}, u'1', HexEditState {"AB", 2, -1, 0}}, // full: nothing added
        {{"AB", 0, -1, 0}, u'g', std::nullopt},
        {{"AB", 0, -1, 0}, u' ', std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typeHexKey(c.before, c.key), c.after)
            << c.before.text.toStdString() << " " << char(c.key.unicode());
    // Padding adds zeros on the left up to two digits.
    EXPECT_EQ(padHex(u"F"), QStringLiteral("0F"));
    EXPECT_EQ(padHex(u""), QStringLiteral("00"));
}

// The place of the entry with that caption in the dialog's list.
int entryOf(std::string_view caption)
{
    const auto entries = highlightEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A `const char *` compared with a `std::string_view` compares the characters, not the
        // pointers.
        if (entries[i].caption == caption)
            return int(i);
    }
    // The test is marked as failed, and -1 is returned so the caller can still go on.
    ADD_FAILURE() << "no entry " << caption;
    return -1;
}

TEST(HighlightingModel, SpecialEntriesTakeOnlyTheBackground)
{
    const int lineHighlight = entryOf("Line Highlight");
    const int whitespace = entryOf("Whitespace");
    const int comments = entryOf("Comments");
    HighlighterAttributes attributes;
    HighlightWork work {&attributes, Color::Window, Color::None};
    const HighlighterAttribute before = attributes.attribute(HighlighterAttributes::CommentAttri);
    // The Line Highlight entry takes only the background argument, which becomes `activeLine`; its
    // foreground and styles are dropped, and the dialog's background stays unchanged.
    applyBoxesToEntry(work, lineHighlight, 0x0000FF, 0x00FF00, true, true, true);
    EXPECT_EQ(work.activeLine, 0x00FF00u);
    EXPECT_EQ(work.background, Color::Window);
    applyBoxesToEntry(work, whitespace, 0x0000FF, 0xFF0000, true, false, false);
    EXPECT_EQ(work.background, 0xFF0000u);
    // For Whitespace, the boxes report None as foreground and no style, whatever was applied.
    EXPECT_EQ(boxesForEntry(work, whitespace), (HighlightBoxes {Color::None, 0xFF0000, 0}));
    // No attribute changed.
    EXPECT_EQ(attributes.attribute(HighlighterAttributes::CommentAttri).foreground,
              before.foreground);
    // An attribute takes both colours and the three styles (strikeout goes).
    attributes.setStyle(HighlighterAttributes::CommentAttri,
                        FontStyle::StrikeOut | FontStyle::Bold);
    // Here the flags true, false, true give Bold | Underline, and the StrikeOut that was set is
    // dropped, since no box holds it.
    applyBoxesToEntry(work, comments, 0x0000FF, Color::None, true, false, true);
    const HighlighterAttribute &after = attributes.attribute(HighlighterAttributes::CommentAttri);
    EXPECT_EQ(after.foreground, 0x0000FFu);
    EXPECT_EQ(after.background, Color::None);
    EXPECT_EQ(after.style, FontStyle::Bold | FontStyle::Underline);
}

} // namespace
