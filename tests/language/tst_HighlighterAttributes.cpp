/*
 * Tests HighlighterAttributes: the names, order, texts and default values of its attributes; which
 * attribute each token kind and each default role maps to; that setters and assign emit
 * attributeChanged only for attributes whose values change; and how the set saves to and loads
 * from an INI file. The file tests use a fixture whose TempFile base supplies path() and raw reads
 * and writes of the file's bytes. DefaultSections is the exact byte image a fresh set writes, and
 * valuesOf and expectSameValues compare attributes by foreground, background and style only.
 */
#include "base/AsciiText.h"
#include "base/IniFile.h"
#include "language/HighlighterAttributes.h"
#include "language/TokenKindTable.h"
#include "language/TokenKinds.h"

#include "support/TempFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace quillon;
using A = HighlighterAttributes;

namespace {

// TempFile is built with the name CustomHL.ini, and every file test reads and writes through it.
class HighlightAttributesTest : public ::testing::Test, protected TempFile
{
protected:
    HighlightAttributesTest()
        : TempFile(QStringLiteral("CustomHL.ini"))
    { }
};

// The 16 sections as a fresh set writes them, in list order.
const QByteArray DefaultSections
    = "[CallRet]\r\nBackground=16776960\r\nForeground=0\r\nStyle=0\r\n"
      "[Commands]\r\nBackground=536870911\r\nForeground=8388863\r\nStyle=0\r\n"
      "[Comment]\r\nBackground=536870911\r\nForeground=32768\r\nStyle=2\r\n"
      "[CondJumps]\r\nBackground=65535\r\nForeground=255\r\nStyle=0\r\n"
      "[Containers]\r\nBackground=536870911\r\nForeground=8421504\r\nStyle=0\r\n"
      "[DeclaredVars]\r\nBackground=536870911\r\nForeground=8388608\r\nStyle=0\r\n"
      "[Directives]\r\nBackground=536870911\r\nForeground=8421376\r\nStyle=0\r\n"
      "[Flags]\r\nBackground=536870911\r\nForeground=8388608\r\nStyle=1\r\n"
      "[HexString]\r\nBackground=536870911\r\nForeground=32768\r\nStyle=0\r\n"
      "[Identifier]\r\nBackground=536870911\r\nForeground=0\r\nStyle=0\r\n"
      "[InBraces]\r\nBackground=536870911\r\nForeground=32896\r\nStyle=0\r\n"
      "[Label]\r\nBackground=536870911\r\nForeground=0\r\nStyle=1\r\n"
      "[Registers]\r\nBackground=536870911\r\nForeground=8388608\r\nStyle=1\r\n"
      "[ReservedWord]\r\nBackground=536870911\r\nForeground=0\r\nStyle=0\r\n"
      "[String]\r\nBackground=536870911\r\nForeground=16711680\r\nStyle=0\r\n"
      "[UnCondJumps]\r\nBackground=65535\r\nForeground=0\r\nStyle=0\r\n";

using Values = std::tuple<Color32, Color32, quint8>; // foreground, background, style

// Names and friendly names are left out, so two sets compare equal when only their colours and
// styles agree.
Values valuesOf(const HighlighterAttribute &a)
{
    return {a.foreground, a.background, a.style};
}

// Reports the index of each attribute that differs, so a failure shows which attribute drifted.
void expectSameValues(const A &a, const A &b)
{
    for (int i = 0; i < A::AttrCount; ++i)
        EXPECT_EQ(valuesOf(a.attribute(i)), valuesOf(b.attribute(i))) << "attribute " << i;
}

} // namespace

TEST(HighlightAttributes, NamesOrderAndTexts)
{
    const A attrs;
    // Each neighbouring pair must compare below zero ignoring case, so the list is strictly
    // ascending and no two names match. That is the order in which DefaultSections lists them.
    for (int i = 1; i < A::AttrCount; ++i)
        EXPECT_LT(asciiCompareNoCase(attrs.attribute(i - 1).name, attrs.attribute(i).name), 0)
            << "list order at " << i;
    EXPECT_EQ(attrs.attribute(A::KeyAttri).name, u"ReservedWord");
    EXPECT_EQ(attrs.attribute(A::KeyAttri).friendlyName, u"Reserved Word");
    EXPECT_EQ(attrs.attribute(A::CommentAttri).friendlyName, u"Comment");
    // $00BBGGRR: the call background is aqua, the comment green and italic.
    EXPECT_EQ(valuesOf(attrs.attribute(A::CallRetAttri)), Values(0x000000, 0xFFFF00, 0));
    // A background of Color::None is written as 536870911, as the Comment section of
    // DefaultSections shows.
    EXPECT_EQ(valuesOf(attrs.attribute(A::CommentAttri)),
              Values(0x008000, Color::None, FontStyle::Italic));

    EXPECT_EQ(A::languageName(), u"VellScript");
    EXPECT_EQ(A::friendlyLanguageName(), u"VellScript");
    EXPECT_EQ(A::sampleSource(), u"Sample source for: \r\nVellScript Highlighter");
    EXPECT_EQ(attrs.defaultFilter(), u"All Scripts (*.txt;*.vsc;*.vse)|*.txt;*.vsc;*.vse");
}

TEST(HighlightAttributes, AttributeOfEachKindAndRole)
{
    // Unknown is painted like Identifier, while Null has no attribute, so its index is -1 and
    // tokenAttribute gives nullptr.
    const std::pair<TokenKind, int> kinds[] = {
        {TokenKind::CallRet, A::CallRetAttri},
        {TokenKind::Commands, A::CommandsAttri},
        {TokenKind::Comment, A::CommentAttri},
        {TokenKind::CondJumps, A::CondJumpsAttri},
        {TokenKind::Containers, A::ContainersAttri},
        {TokenKind::DeclaredVars, A::DeclaredVarsAttri},
        {TokenKind::Directives, A::DirectivesAttri},
        {TokenKind::Flags, A::FlagsAttri},
        {TokenKind::HexString, A::HexStringAttri},
        {TokenKind::Identifier, A::IdentifierAttri},
        {TokenKind::InBraces, A::InBracesAttri},
        {TokenKind::Key, A::KeyAttri},
        {TokenKind::Label, A::LabelAttri},
        {TokenKind::Null, -1},
        {TokenKind::Registers, A::RegistersAttri},
        {TokenKind::String, A::StringAttri},
        {TokenKind::UnCondJumps, A::UnCondJumpsAttri},
        {TokenKind::Unknown, A::IdentifierAttri},
    };
    // The list may name fewer kinds than TokenKindCount. The loop below covers every kind from the
    // table.
    static_assert(std::size(kinds) <= TokenKindCount);
    const A attrs;
    for (const auto &[kind, index] : kinds) {
        EXPECT_EQ(A::indexOfKind(kind), index) << "kind " << int(kind);
        EXPECT_EQ(attrs.tokenAttribute(kind), index < 0 ? nullptr : &attrs.attribute(index));
    }
    // Every kind, one added after those above too, is painted as its row in the table says.
    for (int kind = 0; kind < TokenKindCount; ++kind) {
        const TokenKindRow &row = TokenKindTable[std::size_t(kind)];
        const HighlighterAttribute *painted = attrs.tokenAttribute(kind);
        // A row painted by the editor has no attribute, and every other row has one.
        ASSERT_EQ(painted == nullptr, row.paint == TokenKindRow::Paint::Editor) << kind;
        if (painted) {
            // A Like row uses the attribute stored under the name of the kind it copies. Any other
            // row uses its own storage name.
            const TokenKind owner = row.paint == TokenKindRow::Paint::Like ? row.like : row.kind;
            EXPECT_EQ(painted->name, QLatin1String(TokenKindTable[owner].storageName)) << kind;
        }
    }
    // Indexes just outside 0 to TokenKindCount-1 give -1.
    EXPECT_EQ(A::indexOfKind(-1), -1);
    EXPECT_EQ(A::indexOfKind(TokenKindCount), -1);

    // Roles 0 to 3 map to comment, identifier, key and string. Any other role, negative or large,
    // gives nullptr.
    const std::pair<qint32, int> roles[] = {{0, A::CommentAttri},
                                            {1, A::IdentifierAttri},
                                            {2, A::KeyAttri},
                                            {3, A::StringAttri},
                                            {4, -1},
                                            {-1, -1},
                                            {1000, -1}};
    for (const auto &[role, index] : roles)
        EXPECT_EQ(attrs.defaultAttribute(role), index < 0 ? nullptr : &attrs.attribute(index))
            << "role " << role;
}

TEST(HighlightAttributes, ChangesAreAnnouncedOnlyWhenAValueDiffers)
{
    A attrs;
    QSignalSpy spy(&attrs, &A::attributeChanged);
    // All four calls restate values a fresh set already holds, so none of them emits.
    attrs.setForeground(A::CommentAttri, 0x008000);
    attrs.setBackground(A::CommentAttri, Color::None);
    attrs.setStyle(A::CommentAttri, FontStyle::Italic | 0x10); // bits above strikeout are not kept
    attrs.setValues(A::CallRetAttri, 0x000000, 0xFFFF00, 0);
    EXPECT_EQ(spy.count(), 0);

    // Each call changes one attribute, so there is one signal per call in call order. setValues
    // emits once even though it changes all three of Flags' values.
    attrs.setForeground(A::LabelAttri, 0x0000FF);
    attrs.setBackground(A::StringAttri, 0xFF000005);
    attrs.setStyle(A::KeyAttri, FontStyle::StrikeOut);
    attrs.setValues(A::FlagsAttri, 1, 2, AllFontStyles);
    ASSERT_EQ(spy.count(), 4);
    const int expected[] = {A::LabelAttri, A::StringAttri, A::KeyAttri, A::FlagsAttri};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(spy.at(i).at(0).toInt(), expected[i]);
    EXPECT_EQ(valuesOf(attrs.attribute(A::FlagsAttri)), Values(1, 2, AllFontStyles));
}

TEST(HighlightAttributes, AssignCopiesEverythingAndAnnouncesTheChangedOnes)
{
    A work;
    work.setForeground(A::CommentAttri, 0x0000FF);
    work.setStyle(A::UnCondJumpsAttri, FontStyle::Bold | FontStyle::StrikeOut);
    work.setBackground(A::KeyAttri, 0xFF00000F);
    work.setDefaultFilter(QStringLiteral("Scripts|*.vsc"));

    A main;
    QSignalSpy spy(&main, &A::attributeChanged);
    // Signals come in list order, not in the order work was changed: UnCondJumps was set before
    // Key but is announced last. The default filter is copied too.
    main.assign(work);
    expectSameValues(main, work);
    EXPECT_EQ(main.defaultFilter(), u"Scripts|*.vsc");
    QList<int> announced;
    for (const QList<QVariant> &args : spy)
        announced.append(args.at(0).toInt());
    EXPECT_EQ(announced, QList<int>({A::CommentAttri, A::KeyAttri, A::UnCondJumpsAttri}));

    spy.clear();
    // A second assign changes nothing, so it emits nothing.
    main.assign(work);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(HighlightAttributesTest, SaveWritesTheSixteenSectionsAndLoadsThemBack)
{
    const A fresh;
    EXPECT_TRUE(fresh.saveToFile(path()));
    EXPECT_EQ(readRaw(), DefaultSections);

    A loaded;
    QSignalSpy spy(&loaded, &A::attributeChanged);
    // Loading what a fresh set wrote changes no value, so no signal fires. It returns true because
    // every section is present with keys.
    EXPECT_TRUE(loaded.loadFromFile(path()));
    EXPECT_EQ(spy.count(), 0);

    // Every value survives a round trip, system colours (negative numbers) and no colour too.
    A changed;
    // Colours with the top bit set are written as signed 32-bit numbers: 0xFF000005 becomes
    // -16777211 and 0x80000008 becomes -2147483640.
    changed.setForeground(A::IdentifierAttri, 0xFF000005);
    changed.setBackground(A::IdentifierAttri, 0x80000008);
    // Color::None is written as 536870911, 0x00123456 as 1193046, and AllFontStyles as 15.
    changed.setValues(A::LabelAttri, Color::None, 0x00123456, AllFontStyles);
    changed.saveToFile(path());
    const QByteArray text = readRaw();
    EXPECT_TRUE(
        text.contains("[Identifier]\r\nBackground=-2147483640\r\nForeground=-16777211\r\n"));
    EXPECT_TRUE(
        text.contains("[Label]\r\nBackground=1193046\r\nForeground=536870911\r\nStyle=15\r\n"));
    EXPECT_TRUE(loaded.loadFromFile(path()));
    expectSameValues(loaded, changed);
}

TEST_F(HighlightAttributesTest, SaveKeepsTheRestOfTheFile)
{
    writeRaw("; scheme\r\n"
             "[Whitespace]\r\nBackground=-16777211\r\n"
             "[comment]\r\nStyle=7\r\nextra=kept\r\nforeground=1\r\n"
             "\r\n"
             "[ActiveLine]\r\nBackground=15400959\r\n");
    const A fresh;
    fresh.saveToFile(path());
    // The [comment] section is matched ignoring case and keeps its spelling, its extra key and its
    // key order. Style and foreground are overwritten in place, and the missing Background is
    // added after its last key. The leading comment line, the blank line and the unknown sections
    // stay unchanged.
    QByteArray expected = "; scheme\r\n"
                          "[Whitespace]\r\nBackground=-16777211\r\n"
                          "[comment]\r\nStyle=2\r\nextra=kept\r\nforeground=32768\r\n"
                          "Background=536870911\r\n"
                          "\r\n"
                          "[ActiveLine]\r\nBackground=15400959\r\n";
    // The other 15 sections are appended after the existing text in list order, so the expected
    // tail is DefaultSections without its Comment section.
    QByteArray appended = DefaultSections;
    const qsizetype from = appended.indexOf("[Comment]");
    appended.remove(from, appended.indexOf("[CondJumps]") - from);
    EXPECT_EQ(readRaw(), expected + appended);
}

TEST_F(HighlightAttributesTest, LoadReadsOnlyWhatTheFileHolds)
{
    // Nothing to read: no file, then a file with one section only.
    A attrs;
    QSignalSpy spy(&attrs, &A::attributeChanged);
    // With no file the load returns false and announces nothing.
    EXPECT_FALSE(attrs.loadFromFile(path()));
    writeRaw("[Comment]\r\nForeground=255\r\n");
    // A file with only Comment's foreground still returns false, yet that value is applied and
    // announced once, and Comment's other values stay.
    EXPECT_FALSE(attrs.loadFromFile(path()));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(valuesOf(attrs.attribute(A::CommentAttri)),
              Values(0x0000FF, Color::None, FontStyle::Italic));
    attrs.setForeground(A::CommentAttri, 0x008000);
    // Restoring the default foreground must bring the whole set back to a fresh one.
    expectSameValues(attrs, A());

    // The CallRet section of a file whose other 15 sections each hold a key of no meaning here;
    // before each load CallRet is set to (fg 0x123456, bg 0x654321, underline + strikeout).
    const Values start(0x123456, 0x654321, FontStyle::Underline | FontStyle::StrikeOut);
    struct Case
    {
        const char *section;
        Values expected;
        bool result;
    };
    // Worked results from start (fg 0x123456, bg 0x654321, style 12). Style keeps its low four
    // bits: 3 gives Bold and Italic, 16 gives 0, $FF gives 15, and a word leaves it as it is.
    // Colours accept 0x and $ hex. A word, an empty value, two numbers, or 4294967296 leaves the
    // colour unchanged. Section and key names match ignoring case, and with a repeated key the
    // first one wins. The result is true only when CallRet holds a key line, whatever that key is.
    const Case cases[] = {
        {"[CallRet]\r\nStyle=3\r\n",
         {0x123456, 0x654321, FontStyle::Bold | FontStyle::Italic},
         true},
        {"[CallRet]\r\nStyle=16\r\n", {0x123456, 0x654321, 0}, true},
        {"[CallRet]\r\nStyle=$FF\r\n", {0x123456, 0x654321, AllFontStyles}, true},
        {"[CallRet]\r\nStyle=bold\r\n", start, true},
        {"[CallRet]\r\nBackground=0x00FF00\r\n", {0x123456, 0x00FF00, 12}, true},
        {"[CallRet]\r\nBackground=$FF\r\n", {0x123456, 0x0000FF, 12}, true},
        {"[CallRet]\r\nForeground=red\r\n", start, true},
        {"[CallRet]\r\nForeground=\r\n", start, true},
        {"[CallRet]\r\nForeground=1 2\r\n", start, true},
        {"[CallRet]\r\nForeground=-16777211\r\n", {0xFF000005, 0x654321, 12}, true},
        {"[CallRet]\r\nForeground=536870911\r\n", {Color::None, 0x654321, 12}, true},
        {"[CallRet]\r\nForeground=4294967296\r\n", start, true},
        {"[callret]\r\nbackground=255\r\nFOREGROUND=0\r\n", {0, 255, 12}, true},
        {"[CallRet]\r\nForeground=1\r\nForeground=2\r\n", {1, 0x654321, 12}, true},
        {"[CallRet]\r\nColour=1\r\n", start, true},
        {"[CallRet]\r\n", start, false},
        {"[CallRet]\r\nBackground\r\n; Foreground=1\r\n", start, false},
        {"", start, false},
    };
    // Every other section holds a key the loader ignores, so CallRet alone decides what changes
    // and what is returned.
    QByteArray others;
    for (int i = 1; i < A::AttrCount; ++i)
        others += "[" + attrs.attribute(i).name.toLatin1() + "]\r\nUnused=1\r\n";
    for (const Case &c : cases) {
        writeRaw(c.section + others);
        const auto &[fg, bg, style] = start;
        // CallRet is reset before each case, so each expected value shows what that load alone
        // changed.
        attrs.setValues(A::CallRetAttri, fg, bg, style);
        EXPECT_EQ(attrs.loadFromFile(path()), c.result) << c.section;
        EXPECT_EQ(valuesOf(attrs.attribute(A::CallRetAttri)), c.expected) << c.section;
    }
    // This puts CallRet back to its default of fg 0, bg 0xFFFF00 and no style. The 18 loads must
    // have left every other attribute as it was.
    attrs.setValues(A::CallRetAttri, 0, 0xFFFF00, 0);
    expectSameValues(attrs, A());
}

TEST_F(HighlightAttributesTest, RefusedWriteThrowsWithThePath)
{
    // Nobody, root included, can create a file below a regular file.
    writeRaw("[Whitespace]\r\n");
    // path() now names a regular file, so the directory part of this path cannot be created.
    const QString blocked = path() + QStringLiteral("/scheme.ini");
    A attrs;
    try {
        // The write throws IniWriteError whose message names the blocked path. The attributes and
        // the existing file stay as they were.
        attrs.saveToFile(blocked);
        FAIL() << "no error";
    } catch (const IniWriteError &e) {
        EXPECT_EQ(e.message(), u"Unable to write to " + blocked);
    }
    expectSameValues(attrs, A());
    EXPECT_EQ(readRaw(), QByteArray("[Whitespace]\r\n"));
}
