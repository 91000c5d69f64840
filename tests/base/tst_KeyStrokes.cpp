/*
 * Checks the editor command table and the key bindings built on it. The table keeps the editor's
 * own order, and lookup by number or by name returns the same entry inside it. Key strokes
 * serialise to a 32-bit little-endian count followed by one 8-byte record per stroke (key 16-bit,
 * modifiers 8-bit, second key 16-bit, second modifiers 8-bit, command 16-bit), shown as hex text.
 * Reading that hex replaces the caller's list only when the whole text parses. The last test
 * converts between a binding's modifier bits and combined shortcut values.
 */
#include "base/EditorCommands.h"
#include "base/KeyStrokes.h"

#include <gtest/gtest.h>

#include <set>

using namespace quillon;

namespace {

// A single binding with no second key; Up is command 3, so its record ends in 0300.
const KeyStroke kUp {0x26, 0, 0, 0, EditorCommand::Up};

} // namespace

TEST(EditorCommands, TableInTheEditorsOrder)
{
    const auto commands = editorCommands();
    // The table has 101 entries; the indexes below depend on that order.
    ASSERT_EQ(commands.size(), 101u);
    EXPECT_EQ(commands.front().number, EditorCommand::None);
    EXPECT_STREQ(commands.front().codeName, "ecNone");
    EXPECT_STREQ(commands.back().codeName, "ecString");
    // The editor's order is not the numeric one.
    EXPECT_STREQ(commands[51].codeName, "ecCut");
    EXPECT_STREQ(commands[52].codeName, "ecCopy");

    std::set<quint16> numbers;
    std::set<QString> names;
    for (const EditorCommandInfo &command : commands) {
        numbers.insert(command.number);
        names.insert(QString::fromLatin1(command.codeName));
        // Comparing addresses shows both lookups return the table's own entry, not a copy.
        EXPECT_EQ(findEditorCommand(command.number), &command);
        EXPECT_EQ(findEditorCommand(QString::fromLatin1(command.codeName)), &command);
    }
    EXPECT_EQ(numbers.size(), commands.size());
    EXPECT_EQ(names.size(), commands.size());
}

TEST(EditorCommands, Lookups)
{
    const std::tuple<quint16, const char *, const char *> known[] = {
        {3, "ecUp", "Up"},
        {101, "ecSelLeft", "Select Left"},
        {199, "ecSelectAll", "Select All"},
        {301, "ecGotoMarker0", "Goto Bookmark 0"},
        {506, "ecDeleteEOL", "Delete EOL"},
        {1001, "ecUserFirst", "User First"},
    };
    for (const auto &[number, codeName, displayName] : known) {
        const EditorCommandInfo *command = findEditorCommand(number);
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->codeName, codeName);
        EXPECT_STREQ(command->displayName, displayName);
    }
    // Lookup by name ignores case but otherwise needs an exact match, so the trailing space in
    // ecUp makes that lookup fail.
    EXPECT_EQ(findEditorCommand(u"ECSELLEFT")->number, EditorCommand::SelLeft);
    // 18 falls in a gap between command numbers, and 1002 lies just past ecUserFirst at 1001.
    EXPECT_EQ(findEditorCommand(quint16(18)), nullptr);
    EXPECT_EQ(findEditorCommand(quint16(1002)), nullptr);
    EXPECT_EQ(findEditorCommand(u"ecBogus"), nullptr);
    EXPECT_EQ(findEditorCommand(u"ecUp "), nullptr);
}

TEST(KeyStrokes, StreamLayout)
{
    // An empty list still writes its 4-byte zero count.
    EXPECT_EQ(keyStrokesToHex({kUp}), u"010000002600000000000300");
    EXPECT_EQ(keyStrokesToHex({}), u"00000000");
    // Every field at its place, little-endian, unknown bits and commands kept.
    const KeyStroke odd {0x1234, 0xF5, 0x0041, 0x04, 0xABCD};
    // The count is 2, then kUp's record, then odd's: key 0x1234 as 3412, modifiers F5, key 0x0041
    // as 4100, modifiers 04, command 0xABCD as CDAB.
    const QString hex = QStringLiteral("02000000"
                                       "260000000000"
                                       "0300"
                                       "3412F5410004CDAB");
    EXPECT_EQ(keyStrokesToHex({kUp, odd}), hex);
    KeyStrokeList read;
    EXPECT_EQ(readKeyStrokesHex(hex, read), KeyStrokesRead::Loaded);
    EXPECT_EQ(read, KeyStrokeList({kUp, odd}));
}

TEST(KeyStrokes, DefaultsSerialiseAndRoundTrip)
{
    const KeyStrokeList defaults = defaultKeyStrokes();
    ASSERT_EQ(defaults.size(), 82);
    EXPECT_EQ(defaults.first(), kUp);
    EXPECT_EQ(defaults[38], (KeyStroke {0x08, KeyMod::Alt, 0, 0, EditorCommand::Undo}));
    EXPECT_EQ(defaults[39],
              (KeyStroke {0x08, KeyMod::Shift | KeyMod::Alt, 0, 0, EditorCommand::Redo}));
    EXPECT_EQ(defaults[49],
              (KeyStroke {'I', KeyMod::Shift | KeyMod::Ctrl, 0, 0, EditorCommand::BlockIndent}));
    EXPECT_EQ(defaults.last(),
              (KeyStroke {'B', KeyMod::Shift | KeyMod::Ctrl, 0, 0, EditorCommand::MatchBracket}));

    const QByteArray stream = keyStrokesToStream(defaults);
    // 82 defaults at 8 bytes each plus the 4-byte count make 660 bytes, and the count 82 is 0x52.
    EXPECT_EQ(stream.size(), 660);
    EXPECT_EQ(stream.first(4), QByteArray("\x52\0\0\0", 4));
    const QString hex = keyStrokesToHex(defaults);
    EXPECT_EQ(hex.size(), 1320);
    EXPECT_TRUE(hex.startsWith(u"52000000"
                               "260000000000"
                               "0300"));
    // read starts non-empty so that a load must replace its contents, not append to them.
    KeyStrokeList read {kUp};
    EXPECT_EQ(readKeyStrokesHex(hex, read), KeyStrokesRead::Loaded);
    EXPECT_EQ(read, defaults);

    // Every default runs a known command and no two share a key sequence.
    std::set<std::pair<ShortCut, ShortCut>> sequences;
    for (const KeyStroke &k : defaults) {
        EXPECT_NE(findEditorCommand(k.command), nullptr) << k.command;
        // insert returns false on a repeated pair, which flags two defaults bound to the same
        // keys.
        EXPECT_TRUE(sequences.insert({k.shortCut(), k.shortCut2()}).second) << k.command;
    }
}

TEST(KeyStrokes, ReadingKeepsTheListUnlessWellFormed)
{
    const KeyStrokeList current = defaultKeyStrokes();
    // Nothing means too few characters for a single byte; NotValid covers a short count, a partial
    // or extra record, a bad digit and counts that are too large. In both cases the list stays
    // unchanged.
    const std::tuple<const char16_t *, KeyStrokesRead, KeyStrokeList> cases[] = {
        {u"", KeyStrokesRead::Nothing, current},
        {u"0", KeyStrokesRead::Nothing, current},
        {u"00000000", KeyStrokesRead::Loaded, {}},
        {u"000000000", KeyStrokesRead::Loaded, {}}, // an odd last character is ignored
        {u"0100000026000000000003", KeyStrokesRead::NotValid, current}, // a byte short
        {u"010000002600000000000300", KeyStrokesRead::Loaded, {kUp}},
        {u"010000002600000000000300F", KeyStrokesRead::Loaded, {kUp}},
        {u"01000000260000000000030000", KeyStrokesRead::NotValid, current}, // a byte over
        {u"01000000260000000000030", KeyStrokesRead::NotValid, current},
        {u"0100000026000000000003XX", KeyStrokesRead::NotValid, current},
        {u"0100000026000000000003 0", KeyStrokesRead::NotValid, current},
        {u"02000000260000000000030000", KeyStrokesRead::NotValid, current},
        {u"FFFFFFFF", KeyStrokesRead::NotValid, current},
        {u"FFFFFF7F2600000000000300", KeyStrokesRead::NotValid, current},
        {u"000000", KeyStrokesRead::NotValid, current},
        {u"0000000026000000000003", KeyStrokesRead::NotValid, current},
    };
    for (const auto &[text, result, list] : cases) {
        // Each case starts from the full defaults so that any change to the list is visible.
        KeyStrokeList read = current;
        EXPECT_EQ(readKeyStrokesHex(QString::fromUtf16(text), read), result)
            << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(read, list) << QString::fromUtf16(text).toStdString();
    }
    KeyStrokeList lower;
    // Lower-case digits are accepted: ab00 is key 0xAB and e903 is 0x03E9, which is 1001,
    // ecUserFirst.
    EXPECT_EQ(readKeyStrokesHex(u"01000000ab0000000000e903", lower), KeyStrokesRead::Loaded);
    EXPECT_EQ(lower, KeyStrokeList({KeyStroke {0xAB, 0, 0, 0, EditorCommand::UserFirst}}));
}

TEST(KeyStrokes, ShortCutValuesOfABinding)
{
    // Bindings count Shift 1, Alt 2, Ctrl 4; shortcut values Shift $2000, Ctrl $4000, Alt $8000.
    KeyStroke k {0x20, KeyMod::Shift | KeyMod::Ctrl, 0x4F, KeyMod::Alt,
                 EditorCommand::AutoCompletion};
    // 0x20 plus Shift 0x2000 plus Ctrl 0x4000 gives 0x6020, which is 24608; 0x4F plus Alt 0x8000
    // gives 32847.
    EXPECT_EQ(k.shortCut(), 24608);
    EXPECT_EQ(k.shortCut2(), 32847);
    EXPECT_EQ((KeyStroke {0x26, 0, 0, 0, EditorCommand::Up}).shortCut2(), 0);
    // Setting a shortcut value splits it back into a key and modifier bits, and setting zero
    // clears the second key and its modifiers.
    k.setShortCut(ShortCutMod::Ctrl | 0x20);
    k.setShortCut2(0);
    EXPECT_EQ(k, (KeyStroke {0x20, KeyMod::Ctrl, 0, 0, EditorCommand::AutoCompletion}));
    // All three shortcut modifiers map back to all three binding bits.
    k.setShortCut(ShortCutMod::Shift | ShortCutMod::Ctrl | ShortCutMod::Alt | 0x70);
    EXPECT_EQ(k.key, 0x70);
    EXPECT_EQ(k.shift, KeyMod::Shift | KeyMod::Ctrl | KeyMod::Alt);
}
