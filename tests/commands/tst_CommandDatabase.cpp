#include "base/AsciiText.h"
#include "base/SetAside.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandDatabase.h"
#include "commands/TreeStream.h"
#include "language/KeywordTable.h"
#include "language/UserCommands.h"

#include "support/FreshCurrentDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// Each test runs in a fresh, empty current directory, where "Commands.dat" is looked up.
class CommandDatabaseTest : public FreshCurrentDirTest
{
protected:
    struct Command
    {
        QString name;
        quint8 isDefault = 0;
        CheckState check = CheckState::CheckedNormal;
        QString caption = name;
        CheckType type = CheckType::CheckBox;
    };
    // A command file as another copy of the program (or a hand-made one) could have written it.
    static void writeCommands(const QString &name, const QList<Command> &commands)
    {
        writeRaw(name, commandStream(commands));
    }
    static QByteArray commandStream(const QList<Command> &commands)
    {
        CommandTree tree;
        setCommandRecordHandlers(tree);
        for (const Command &c : commands) {
            CommandTree::Node *node = tree.appendNode(nullptr);
            node->data = {c.name, u"About "_s + c.name, c.isDefault};
            node->setCaption(c.caption);
            node->setCheckType(c.type);
            node->setCheckState(c.check);
            node->setStates(NodeState::Visible | NodeState::Initialized);
        }
        return saveToStream(tree);
    }

    static QStringList names(const CommandTree &tree)
    {
        QStringList result;
        for (int row = 0; row < tree.topLevelCount(); ++row)
            result << tree.topLevelNode(row)->data.name;
        return result;
    }
    static CommandTree::Node *find(const CommandTree &tree, const QString &name)
    {
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (tree.topLevelNode(row)->data.name == name)
                return tree.topLevelNode(row);
        }
        return nullptr;
    }
    QStringList userNames() const
    {
        const UserCommandSnapshot set = userCommands.snapshot();
        return set ? set->names() : QStringList();
    }

    UserCommands userCommands;
};

TEST_F(CommandDatabaseTest, OpensTheBuiltInCommandsAndStoresThemForTheNextStart)
{
    CommandDatabase db(userCommands);
    EXPECT_EQ(db.open(), QString());
    const CommandTree &tree = db.tree();
    ASSERT_EQ(tree.topLevelCount(), 147);
    for (int row = 0; row < 147; ++row) {
        const CommandTree::Node &node = *tree.topLevelNode(row);
        EXPECT_EQ(node.checkState(), CheckState::CheckedNormal) << row;
        EXPECT_EQ(node.checkType(), CheckType::CheckBox) << row;
        EXPECT_TRUE(node.data.isDefault) << row;
    }
    EXPECT_TRUE(userNames().isEmpty());

    EXPECT_EQ(db.store(), QString());
    EXPECT_TRUE(QFileInfo(u"Commands.dat"_s).isFile());
    EXPECT_FALSE(QFileInfo::exists(u"Commands.dat.bak"_s));

    // The next start reads the file, not the built-in commands, and gets the same tree.
    writeRaw(u"Commands.dat"_s, [&] {
        CommandTree changed;
        setCommandRecordHandlers(changed);
        loadFromFile(changed, u"Commands.dat"_s);
        changed.topLevelNode(0)->data.description = u"Edited"_s;
        return saveToStream(changed);
    }());
    CommandDatabase again(userCommands);
    EXPECT_EQ(again.open(), QString());
    ASSERT_EQ(names(again.tree()), names(tree));
    EXPECT_EQ(again.tree().topLevelNode(0)->data.description, u"Edited"_s);
    for (int row = 1; row < 147; ++row) {
        const CommandTree::Node &a = *tree.topLevelNode(row);
        const CommandTree::Node &b = *again.tree().topLevelNode(row);
        EXPECT_EQ(a.data.description, b.data.description) << row;
        EXPECT_EQ(a.data.isDefault, b.data.isDefault) << row;
        EXPECT_EQ(a.checkState(), b.checkState()) << row;
        EXPECT_EQ(a.caption(), b.caption()) << row;
    }
}

TEST_F(CommandDatabaseTest, PublishesTheShownCommandsAndTheCompletionNames)
{
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    CommandTree &tree = db.tree();
    CommandDatabase::setShown(find(tree, u"MOV"_s), false);
    // The last two together: walking the pane must not skip the second after removing the first.
    CommandDatabase::setShown(tree.topLevelNode(145), false);
    CommandDatabase::setShown(tree.topLevelNode(146), false);
    find(tree, u"ADD"_s)->setCheckState(CheckState::UncheckedPressed);

    CommandTree pane;
    const QStringList completion = db.publish(pane);
    QStringList shown = names(tree);
    shown.removeOne(u"MOV"_s);
    shown.removeOne(u"XCHG"_s);
    shown.removeOne(u"XOR"_s);
    EXPECT_EQ(names(pane), shown);
    QStringList expected = shown;
    expected.removeOne(u"$RESULT"_s);
    expected.removeOne(u"$VERSION"_s);
    EXPECT_EQ(completion, expected);
    EXPECT_TRUE(completion.contains(u"#INC"_s));
    EXPECT_TRUE(completion.contains(u"ADD"_s));
    EXPECT_EQ(pane.topLevelNode(0)->data.description, tree.topLevelNode(0)->data.description);

    // The hidden commands stay in the database and in its file, unchecked.
    EXPECT_EQ(tree.topLevelCount(), 147);
    ASSERT_EQ(db.store(), QString());
    CommandTree stored;
    setCommandRecordHandlers(stored);
    loadFromFile(stored, u"Commands.dat"_s);
    EXPECT_EQ(find(stored, u"MOV"_s)->checkState(), CheckState::UncheckedNormal);
    EXPECT_EQ(find(stored, u"ADD"_s)->checkState(), CheckState::UncheckedPressed);

    // Publishing again starts from scratch.
    CommandDatabase::setShown(find(tree, u"MOV"_s), true);
    db.publish(pane);
    EXPECT_EQ(pane.topLevelCount(), 145);
}

TEST_F(CommandDatabaseTest, KeepsExactlyTheUserCommandsOfTheTreeInUserCommands)
{
    writeCommands(u"Commands.dat"_s,
                  {{u"ADD"_s, true},
                   {u"HIDDEN"_s, false, CheckState::UncheckedNormal},
                   {u"MOV"_s, true},
                   {u"MYCMD"_s, false}});
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    EXPECT_EQ(userNames(), (QStringList {u"HIDDEN"_s, u"MYCMD"_s}));
    const UserCommandSnapshot snapshot = userCommands.snapshot();
    EXPECT_EQ(identKind(u"mycmd", snapshot.get()).kind, TokenKind::Commands);
    EXPECT_EQ(identKind(u"hidden", snapshot.get()).kind, TokenKind::Commands);
    EXPECT_EQ(identKind(u"other", snapshot.get()).kind, TokenKind::Identifier);

    writeCommands(path(u"second.dat"_s), {{u"ADD"_s, true}, {u"OTHER"_s, false}});
    db.loadFile(path(u"second.dat"_s));
    EXPECT_EQ(names(db.tree()), (QStringList {u"ADD"_s, u"OTHER"_s}));
    EXPECT_EQ(userNames(), QStringList {u"OTHER"_s});
    // A reader's snapshot taken before stays as it was.
    EXPECT_TRUE(snapshot->contains(u"MYCMD"));
    EXPECT_FALSE(snapshot->contains(u"OTHER"));
}

TEST_F(CommandDatabaseTest, NamesACommandByItsCaptionWhenItDiffersFromTheRecord)
{
    writeCommands(u"Commands.dat"_s,
                  {{u"foo"_s, false, CheckState::CheckedNormal, u" bar "_s},
                   {u"keep"_s, false, CheckState::CheckedNormal, u"x"_s}});
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    EXPECT_EQ(names(db.tree()), (QStringList {u"BAR"_s, u"X"_s}));
    EXPECT_EQ(db.tree().topLevelNode(0)->caption(), u"BAR"_s);
    // The list follows the names the commands ended up with, not the records read.
    EXPECT_EQ(userNames(), (QStringList {u"BAR"_s, u"X"_s}));
}

TEST_F(CommandDatabaseTest, GivesEveryLoadedCommandACheckBox)
{
    QByteArray stream = commandStream(
        {{u"FIRST"_s, false, CheckState::UncheckedNormal, u"FIRST"_s, CheckType::None},
         {u"MIXED"_s, false, CheckState::MixedNormal, u"MIXED"_s, CheckType::RadioButton}});
    // Clear the initialized bit of the first node: its states follow the stream header and the
    // node's chunk headers, child count and height.
    CommandTree empty;
    const qsizetype header = saveToStream(empty).size();
    const qsizetype states = header + 8 + 8 + 4 + 4;
    ASSERT_EQ(stream.mid(states, 2), QByteArray("\x81\x00", 2));
    stream[states] = char(0x80);
    writeRaw(u"Commands.dat"_s, stream);

    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    const CommandTree::Node &first = *db.tree().topLevelNode(0);
    const CommandTree::Node &mixed = *db.tree().topLevelNode(1);
    EXPECT_EQ(first.checkType(), CheckType::CheckBox);
    EXPECT_EQ(first.checkState(), CheckState::CheckedNormal);
    EXPECT_TRUE(first.hasState(NodeState::Initialized));
    EXPECT_EQ(mixed.checkType(), CheckType::CheckBox);
    EXPECT_EQ(mixed.checkState(), CheckState::MixedNormal);
}

// The damaged file takes the first backup name that nothing stands under; whatever stands under
// a taken one (the user's own copy among them) stays byte for byte. The box at start-up and the
// notice after the store name the name taken.
TEST_F(CommandDatabaseTest, SetsADamagedStartUpFileAsideBeforeWritingOverIt)
{
    const QByteArray full = builtInCommandsStream();
    const QByteArray damaged = full.first(full.size() / 2);
    struct Case
    {
        const char *what;
        QStringList taken {}; // files named so, each holding its own name
        bool folder = false; // "Commands.dat.bak" is a folder
        bool danglingLink = false; // "Commands.dat.bak" is a link that leads nowhere
        QString expected {};
    };
    const Case cases[] = {
        {.what = "no backup yet", .expected = u"Commands.dat.bak"_s},
        {.what = "the user's own backup",
         .taken = {u"Commands.dat.bak"_s},
         .expected = u"Commands.dat.bak1"_s},
        {.what = "several taken",
         .taken = {u"Commands.dat.bak"_s, u"Commands.dat.bak1"_s, u"Commands.dat.bak2"_s},
         .expected = u"Commands.dat.bak3"_s},
        {.what = "a folder", .folder = true, .expected = u"Commands.dat.bak1"_s},
        {.what = "a link that leads nowhere",
         .danglingLink = true,
         .expected = u"Commands.dat.bak1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in a folder of its own, as the current one.
        const QString place = path(QString::number(&c - cases));
        ASSERT_TRUE(QDir().mkpath(place));
        ASSERT_TRUE(QDir::setCurrent(place));
        const QDir here;
        writeRaw(u"Commands.dat"_s, damaged);
        for (const QString &name : c.taken)
            writeRaw(name, name.toUtf8());
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(u"Commands.dat.bak/inside"_s));
        }
        if (c.danglingLink) {
            ASSERT_TRUE(QFile::link(u"nowhere"_s, u"Commands.dat.bak"_s));
        }

        CommandDatabase db(userCommands);
        const QString error = db.open();
        EXPECT_FALSE(error.isEmpty());
        const int read = db.tree().topLevelCount();
        EXPECT_GT(read, 0);
        EXPECT_LT(read, 147);
        EXPECT_EQ(db.setAsideForecast(),
                  u"The damaged file will be kept as \""_s + c.expected
                      + u"\" when the commands are next saved."_s);

        const QString notice = db.store();
        EXPECT_EQ(notice,
                  u"The file \"Commands.dat\" could not be read when the program started; it was "
                  "kept as \""_s
                      + c.expected + u"\"."_s);
        EXPECT_EQ(readRaw(c.expected), damaged);
        for (const QString &name : c.taken)
            EXPECT_EQ(readRaw(name), name.toUtf8()) << name.toStdString();
        if (c.folder) {
            EXPECT_TRUE(QFileInfo(u"Commands.dat.bak/inside"_s).isDir());
        }
        if (c.danglingLink) {
            EXPECT_EQ(QFileInfo(u"Commands.dat.bak"_s).symLinkTarget(),
                      here.absoluteFilePath(u"nowhere"_s));
        }
        CommandTree stored;
        setCommandRecordHandlers(stored);
        loadFromFile(stored, u"Commands.dat"_s);
        EXPECT_EQ(stored.topLevelCount(), read);

        // Only the damaged file is kept: later stores leave the backups alone and take no name.
        const QStringList before
            = here.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        EXPECT_EQ(db.store(), QString());
        EXPECT_EQ(readRaw(c.expected), damaged);
        EXPECT_EQ(here.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    }
}

// A file larger than any command list is refused before a byte of it is read, and one that
// claims more than it holds is damaged like any other; either is set aside at the next store.
TEST_F(CommandDatabaseTest, AHugeFileOrAClaimBeyondTheFileIsADamagedFile)
{
    const QByteArray full = builtInCommandsStream();
    const auto writeSparse = [](const QByteArray &start, qint64 size) {
        QFile file(u"Commands.dat"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(start);
        ASSERT_TRUE(file.resize(size)); // sparse: takes no room on the disk
    };
    writeSparse(full, qint64(4) << 30);
    CommandDatabase db(userCommands);
    EXPECT_EQ(db.open(), u"Cannot open file \"Commands.dat\". "_s + qt_error_string(EFBIG));
    EXPECT_EQ(db.tree().topLevelCount(), 0);
    EXPECT_TRUE(db.setsAsideDamagedFile());
    EXPECT_TRUE(db.store().contains(u"\"Commands.dat.bak\""_s));
    EXPECT_EQ(QFileInfo(u"Commands.dat.bak"_s).size(), qint64(4) << 30);

    // One command whose caption claims nearly 2 GiB in a file that holds 16 MiB of zeros.
    QByteArray claims = full.first(16);
    claims[12] = 1; // the count
    const auto i32 = [](qint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray base = i32(2) + i32(17) + QByteArray(17, '\0');
    claims += i32(1) + i32(INT_MAX - 64) + base + i32(3) + i32(INT_MAX - 128);
    writeSparse(claims, 16 << 20);
    CommandDatabase damaged(userCommands);
    EXPECT_EQ(damaged.open(), u"Stream data corrupt. Unexpected data after node's end position."_s);
    EXPECT_TRUE(damaged.setsAsideDamagedFile());
    // The first one keeps its name.
    EXPECT_TRUE(damaged.store().contains(u"\"Commands.dat.bak1\""_s));
    EXPECT_EQ(QFileInfo(u"Commands.dat.bak1"_s).size(), 16 << 20);
    EXPECT_EQ(QFileInfo(u"Commands.dat.bak"_s).size(), qint64(4) << 30);
}

// A command that the damage cut off before its record was read whole is dropped: it would come
// back as a user command without a name and be written back so. One whose record is whole stays.
TEST_F(CommandDatabaseTest, ACommandCutOffByTheDamageIsDropped)
{
    const QByteArray one = commandStream({{u"FIRST"_s}});
    const QByteArray two = commandStream({{u"FIRST"_s}, {u"SECOND"_s}});
    const qsizetype secondStart = one.size();
    // The second node: its node and base chunk headers and the base (8 + 8 + 17 bytes), then
    // its record chunk (8 + record), then its caption chunk.
    const qsizetype recordStart = secondStart + 33;
    const qsizetype captionStart = two.size() - 8 - 2 * 6;
    struct Case
    {
        const char *name;
        qsizetype cut;
        QStringList kept;
    };
    const Case cases[] = {
        {"in its anchor", secondStart + 4, {u"FIRST"_s}},
        {"after its base", recordStart, {u"FIRST"_s}},
        {"in its record's header", recordStart + 6, {u"FIRST"_s}},
        {"in its name", recordStart + 8 + 6, {u"FIRST"_s}},
        {"in its description", captionStart - 10, {u"FIRST"_s}},
        {"in its caption", captionStart + 10, {u"FIRST"_s, u"SECOND"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(u"Commands.dat.bak"_s);
        writeRaw(u"Commands.dat"_s, two.first(c.cut));
        CommandDatabase db(userCommands);
        EXPECT_FALSE(db.open().isEmpty());
        EXPECT_EQ(names(db.tree()), c.kept);
        EXPECT_EQ(userCommands.snapshot()->names(), c.kept);
        EXPECT_FALSE(db.store().isEmpty()); // the damaged file is kept
        EXPECT_EQ(readRaw(u"Commands.dat.bak"_s), two.first(c.cut));
        CommandTree stored;
        setCommandRecordHandlers(stored);
        loadFromFile(stored, u"Commands.dat"_s);
        EXPECT_EQ(names(stored), c.kept);
    }
}

// With every backup name taken the damaged file stays, the store fails and says so, and nothing
// is written over the file; the box at start-up has said so already.
TEST_F(CommandDatabaseTest, NeverWritesOverADamagedFileThatCouldNotBeSetAside)
{
    const QByteArray full = builtInCommandsStream();
    const QByteArray damaged = full.first(100);
    writeRaw(u"Commands.dat"_s, damaged);
    ASSERT_TRUE(QDir().mkpath(u"Commands.dat.bak/inside"_s));
    for (int index = 1; index < AsideNameCount; ++index)
        ASSERT_TRUE(QFile::link(u"nowhere"_s, u"Commands.dat.bak"_s + QString::number(index)));

    CommandDatabase db(userCommands);
    EXPECT_FALSE(db.open().isEmpty());
    EXPECT_EQ(db.setAsideForecast(),
              u"The damaged file cannot be kept: the names \"Commands.dat.bak\" to "
              "\"Commands.dat.bak9999\" are all taken. The commands cannot be saved until one of "
              "them is free."_s);
    try {
        db.store();
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"Cannot rename file \"Commands.dat\": the names \"Commands.dat.bak\" to "
                  "\"Commands.dat.bak9999\" are all taken. Move some of them away."_s);
    }
    EXPECT_EQ(readRaw(u"Commands.dat"_s), damaged);
    EXPECT_TRUE(QFileInfo(u"Commands.dat.bak/inside"_s).isDir());
    EXPECT_TRUE(db.setsAsideDamagedFile());

    // Once a name is free, the next store sets the file aside and says so.
    ASSERT_TRUE(QDir(u"Commands.dat.bak"_s).removeRecursively());
    EXPECT_TRUE(db.store().contains(u"\"Commands.dat.bak\""_s));
    EXPECT_EQ(readRaw(u"Commands.dat.bak"_s), damaged);
}

TEST_F(CommandDatabaseTest, AFileThatDoesNotLoadChangesNothing)
{
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    db.addCommand(u"MYCMD"_s);
    const QByteArray before = saveToStream(db.tree());

    const QByteArray full = builtInCommandsStream();
    writeRaw(path(u"truncated.dat"_s), full.first(full.size() - 10));
    writeRaw(path(u"notastream.dat"_s), "hello");
    for (const QString &name : {u"truncated.dat"_s, u"notastream.dat"_s, u"missing.dat"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(db.loadFile(path(name)), TreeStreamError);
        EXPECT_EQ(saveToStream(db.tree()), before);
        EXPECT_EQ(userNames(), QStringList {u"MYCMD"_s});
    }
    // Not a damaged start-up file: nothing is set aside.
    EXPECT_EQ(db.store(), QString());
    EXPECT_FALSE(QFileInfo::exists(u"Commands.dat.bak"_s));
}

TEST_F(CommandDatabaseTest, AStoreThatCannotWriteReportsTheFile)
{
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    ASSERT_TRUE(QDir().mkdir(u"Commands.dat"_s)); // a folder cannot be replaced by the file
    try {
        db.store();
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Cannot create file \"Commands.dat\". "_s))
            << e.message().toStdString();
    }
}

TEST_F(CommandDatabaseTest, KeepsCommandsInNameOrderAfterAddAndRename)
{
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    CommandTree &tree = db.tree();
    CommandTree::Node *aUnderB = db.addCommand(u"A_B"_s);
    CommandTree::Node *ab = db.addCommand(u"AB"_s);
    db.addCommand(u"BPCNA"_s);
    EXPECT_EQ(aUnderB->checkState(), CheckState::CheckedNormal);
    EXPECT_EQ(aUnderB->checkType(), CheckType::CheckBox);
    EXPECT_EQ(aUnderB->caption(), u"A_B"_s);
    EXPECT_EQ(userNames(), (QStringList {u"AB"_s, u"A_B"_s, u"BPCNA"_s}));

    const QStringList order = names(tree);
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(asciiCompareNoCase(order[i - 1], order[i]), 0) << order[i].toStdString();
    const auto at
        = [&](const char16_t *name) { return order.indexOf(QStringView(name).toString()); };
    EXPECT_EQ(at(u"AB"), at(u"$VERSION") + 1);
    EXPECT_EQ(at(u"A_B"), at(u"ATOI") + 1); // "_" sorts after the letters
    EXPECT_EQ(at(u"BPCNA"), at(u"BP") + 1);
    EXPECT_LT(at(u"#INC"), at(u"$RESULT"));

    ASSERT_TRUE(db.renameCommand(ab, u"ZZ"_s));
    EXPECT_EQ(tree.topLevelNode(tree.topLevelCount() - 1), ab);
    EXPECT_EQ(ab->caption(), u"ZZ"_s);
    EXPECT_EQ(userNames(), (QStringList {u"A_B"_s, u"BPCNA"_s, u"ZZ"_s}));

    // Shipped commands can be neither renamed nor deleted.
    CommandTree::Node *add = find(tree, u"ADD"_s);
    EXPECT_FALSE(db.renameCommand(add, u"PLUS"_s));
    EXPECT_FALSE(db.deleteCommand(add));
    EXPECT_EQ(add->data.name, u"ADD"_s);

    ASSERT_TRUE(db.deleteCommand(aUnderB));
    EXPECT_EQ(find(tree, u"A_B"_s), nullptr);
    EXPECT_EQ(userNames(), (QStringList {u"BPCNA"_s, u"ZZ"_s}));
    EXPECT_EQ(tree.topLevelCount(), 149);
}

TEST_F(CommandDatabaseTest, ValidatesNewNames)
{
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    CommandTree::Node *mine = db.addCommand(u"MYCMD"_s);
    struct Case
    {
        QString typed;
        QString error;
    };
    const QString exists = u"A command with that name already exists."_s;
    const QList<Case> cases = {
        {u" add "_s, exists},
        {u"mov"_s, exists},
        {u"mycmd"_s, exists},
        {u"MY CMD"_s, u"Command name cannot contain spaces."_s},
        {u""_s, u"Command name cannot be left blank."_s},
        {u" \t "_s, u"Command name cannot be left blank."_s},
        {u"my\tcmd"_s, QString()},
        {u"new"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(db.validateName(CommandDatabase::normalizeName(c.typed)), c.error);
    }
    EXPECT_EQ(CommandDatabase::normalizeName(u" add "), u"ADD"_s);
    // Confirming a rename to the same name, in any letter case, is no duplicate of itself.
    EXPECT_EQ(db.validateName(u"MYCMD", mine), QString());
    EXPECT_EQ(db.validateName(u"ADD", mine), exists);
}

} // namespace

// A shipped-command byte other than 0 and 1 (a file from elsewhere) counts as shipped and is
// written back as it was read.
TEST_F(CommandDatabaseTest, KeepsTheShippedByteAsRead)
{
    writeCommands(CommandDatabase::fileName(), {{u"ODD"_s, 2}, {u"MINE"_s, 0}});
    CommandDatabase db(userCommands);
    ASSERT_EQ(db.open(), QString());
    EXPECT_EQ(userCommands.snapshot()->names(), QStringList {u"MINE"_s});
    EXPECT_FALSE(db.deleteCommand(db.tree().topLevelNode(0))); // ODD, shipped
    EXPECT_EQ(saveToStream(db.tree()), commandStream({{u"ODD"_s, 2}, {u"MINE"_s, 0}}));
}
