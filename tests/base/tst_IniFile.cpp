#include "base/IniFile.h"

#include "support/Deadline.h"
#include "support/FailingCommits.h"
#include "support/TempFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillon;

namespace {

class IniFileTest : public ::testing::Test, protected TempFile
{
protected:
    IniFileTest()
        : TempFile(QStringLiteral("Editor.ini"))
    { }
};

const QString kDefault = QStringLiteral("<default>");

} // namespace

TEST_F(IniFileTest, ReadsFollowThePrivateProfileRules)
{
    writeRaw("; comment=not a key\r\n"
             "orphan=before any section\r\n"
             "[Options]\r\n"
             "  Font = Courier New,1,-16777208,10,0  \r\n"
             "Empty=\r\n"
             "Blank=   \r\n"
             "Equation=a=b,c\r\n"
             "no equals sign here\r\n"
             "Dup=first\r\n"
             "DUP=second\r\n"
             "  ; Commented=1\r\n"
             "[ Layout ]\r\n"
             "Left=12\r\n"
             "[options]\r\n"
             "Later=from the second block\r\n"
             "Dup=third\r\n");
    const IniFile ini(path());
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> cases[] = {
        {u"Options", u"Font", u"Courier New,1,-16777208,10,0"},
        {u"OPTIONS", u"font", u"Courier New,1,-16777208,10,0"},
        {u"Options", u"Empty", u""},
        {u"Options", u"Blank", u""},
        {u"Options", u"Equation", u"a=b,c"},
        {u"Options", u"Dup", u"first"},
        {u"Options", u"Later", u"from the second block"},
        {u"Layout", u"Left", u"12"},
        {u"layout", u"LEFT", u"12"},
        {u"Options", u"Commented", nullptr},
        {u"Options", u"; Commented", nullptr},
        {u"Options", u"no equals sign here", nullptr},
        {u"Options", u"Missing", nullptr},
        {u"Missing", u"Font", nullptr},
        {u"", u"orphan", nullptr},
        {u"Layout", u"Font", nullptr},
    };
    for (const auto &[section, key, value] : cases) {
        const QString s = QString::fromUtf16(section), k = QString::fromUtf16(key);
        EXPECT_EQ(ini.readString(s, k, kDefault), value ? QString::fromUtf16(value) : kDefault)
            << s.toStdString() << "/" << k.toStdString();
        EXPECT_EQ(ini.valueExists(s, k), value != nullptr);
    }
    EXPECT_TRUE(ini.sectionExists(u"LAYOUT"));
    EXPECT_FALSE(ini.sectionExists(u"Lay"));
    EXPECT_EQ(ini.readSection(u"options"),
              QStringList({"Font", "Empty", "Blank", "Equation", "Dup", "Later"}));
    const IniKeyValues layout {{"Left", "12"}};
    EXPECT_EQ(ini.readSectionValues(u"Layout"), layout);
    EXPECT_TRUE(ini.readSectionValues(u"Missing").isEmpty());
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"Layout", u"Left", kDefault), kDefault);
    EXPECT_EQ(ini.readInteger(u"Layout", u"Left", -3), -3);
    EXPECT_FALSE(ini.sectionExists(u"Layout"));
    EXPECT_FALSE(QFile::exists(path()));

    ini.writeInteger(u"Layout", u"Left", -16777211);
    ini.writeBool(u"Layout", u"Toolbar", true);
    ini.writeString(u"Options", u"Font", u"Courier New,1,-16777208,10,0");
    EXPECT_EQ(readRaw(),
              QByteArray("[Layout]\r\nLeft=-16777211\r\nToolbar=1\r\n"
                         "[Options]\r\nFont=Courier New,1,-16777208,10,0\r\n"));
}

TEST_F(IniFileTest, WriteChangesOnlyItsOwnLine)
{
    const QByteArray original = "; Settings of the editor\n"
                                "\n"
                                "[Layout]\n"
                                "Left = 5\n"
                                "Top=6\n"
                                "weird line\n"
                                "Top=duplicate\n"
                                "\n"
                                "; about the options\n"
                                "[Options]\n"
                                "Font=Courier New,1,-16777208,10,0\n"
                                "Tab=2";
    writeRaw(original);
    IniFile ini(path());
    ini.writeString(u"layout", u"TOP", u"60");
    ini.writeString(u"Layout", u"Width", u"800");
    ini.writeString(u"New", u"Key", u"x");
    EXPECT_EQ(readRaw(),
              QByteArray("; Settings of the editor\r\n"
                         "\r\n"
                         "[Layout]\r\n"
                         "Left = 5\r\n"
                         "Top=60\r\n"
                         "weird line\r\n"
                         "Top=duplicate\r\n"
                         "Width=800\r\n"
                         "\r\n"
                         "; about the options\r\n"
                         "[Options]\r\n"
                         "Font=Courier New,1,-16777208,10,0\r\n"
                         "Tab=2\r\n"
                         "[New]\r\n"
                         "Key=x\r\n"));
    EXPECT_EQ(ini.readString(u"Layout", u"Top", kDefault), u"60");
}

TEST_F(IniFileTest, ValuesRoundTrip)
{
    IniFile ini(path());
    const QString values[] = {
        QString(),
        QStringLiteral("a=b=c"),
        QStringLiteral("[NotASection]"),
        QStringLiteral("; not a comment"),
        QStringLiteral("Zürich \u20AC \U0001F600"),
        QString(5000, u'x'), // longer than the 2047 characters of the Windows functions
    };
    for (const QString &value : values) {
        ini.writeString(u"S", u"K", value);
        EXPECT_EQ(ini.readString(u"S", u"K", kDefault), value);
    }
    // Values are trimmed on reading, and a line break cannot add a line of its own.
    ini.writeString(u"S", u"K", u"  padded  ");
    EXPECT_EQ(ini.readString(u"S", u"K", kDefault), u"padded");
    ini.writeString(u"S", u"K", u"one\r\n[Evil]\nK=2");
    EXPECT_EQ(ini.readString(u"S", u"K", kDefault), u"one  [Evil] K=2");
    EXPECT_FALSE(ini.sectionExists(u"Evil"));
    EXPECT_EQ(ini.readSection(u"S"), QStringList {QStringLiteral("K")});
}

TEST_F(IniFileTest, TypedValues)
{
    writeRaw("[T]\nHex=$1F\nNeg=-5\nWord=12abc\nEmpty=\nTwo=2\nYes=yes\nZero=0\n"
             "Bin=010000002600000000000300\nBinLower=0a0B\nBinOdd=ABC\nBinBad=01XY\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger(u"T", u"Hex", 0), 31);
    EXPECT_EQ(ini.readInteger(u"T", u"Neg", 0), -5);
    EXPECT_EQ(ini.readInteger(u"T", u"Word", 9), 9);
    EXPECT_EQ(ini.readInteger(u"T", u"Empty", 9), 9);
    EXPECT_TRUE(ini.readBool(u"T", u"Two", false));
    EXPECT_FALSE(ini.readBool(u"T", u"Zero", true));
    EXPECT_TRUE(ini.readBool(u"T", u"Yes", true));
    EXPECT_FALSE(ini.readBool(u"T", u"Yes", false));
    EXPECT_EQ(ini.readBinaryHex(u"T", u"Bin"), QByteArray::fromHex("010000002600000000000300"));
    EXPECT_EQ(ini.readBinaryHex(u"T", u"BinLower"), QByteArray("\x0A\x0B"));
    EXPECT_EQ(ini.readBinaryHex(u"T", u"BinOdd"), QByteArray("\xAB"));
    EXPECT_EQ(ini.readBinaryHex(u"T", u"BinBad"), std::nullopt);
    EXPECT_EQ(ini.readBinaryHex(u"T", u"Missing"), QByteArray());

    ini.writeBinaryHex(u"T", u"Bin", QByteArray("\x00\xFF\x10", 3));
    EXPECT_EQ(ini.readString(u"T", u"Bin", kDefault), u"00FF10");
    ini.writeBool(u"T", u"Two", false);
    EXPECT_EQ(ini.readString(u"T", u"Two", kDefault), u"0");
}

TEST_F(IniFileTest, EraseSectionRemovesEveryBlockOfIt)
{
    writeRaw("[MRU]\n0=a\n; note\n[Layout]\nLeft=1\n[mru]\n1=b\n");
    IniFile ini(path());
    ini.eraseSection(u"Mru");
    EXPECT_FALSE(ini.sectionExists(u"MRU"));
    EXPECT_EQ(readRaw(), QByteArray("[Layout]\r\nLeft=1\r\n"));
    ini.writeString(u"MRU", u"0", u"c");
    const IniKeyValues mru {{"0", "c"}};
    EXPECT_EQ(ini.readSectionValues(u"MRU"), mru);
}

TEST_F(IniFileTest, EncodingsOnReading)
{
    const std::pair<QByteArray, const char16_t *> cases[] = {
        {"\xEF\xBB\xBF[S]\r\nK=Z\xC3\xBCrich\r\n", u"Zürich"},
        {"[S]\nK=Z\xC3\xBCrich \xE2\x82\xAC", u"Zürich €"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nK=twice marked", u"twice marked"},
        // Bytes that are not UTF-8 are Windows-1252, one by one, also next to valid UTF-8.
        {"[S]\nK=Z\xFCrich \x80 \xC3\xBC", u"Zürich € ü"},
        {"[S]\nK=\xC3\x28 \xED\xA0\x80 \xF0\x9F\x98", u"Ã( í\u00A0€ ð\u0178˜"},
        {"[S]\nK=\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xAC\x20\x3D\xD8\x00\xDE", 22), u"€\U0001F600"},
        // A surrogate without its partner cannot be written back: it reads as U+FFFD.
        {QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x3D\xD8x\0\x00\xDE", 22), u"\uFFFDx\uFFFD"},
        {"[S]\rK=old Mac line ends\r", u"old Mac line ends"},
        // Overlong forms are no UTF-8: "/" hidden in two, three and four bytes, and the highest
        // overlong three-byte form.
        {"[S]\nK=\xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF \xE0\x9F\xBF", u"À¯ à€¯ ð€€¯ àŸ¿"},
        // The shortest forms next to them are.
        {"[S]\nK=\xE0\xA0\x80 \xF0\x90\x80\x80", u"\u0800 \U00010000"},
    };
    for (const auto &[bytes, value] : cases) {
        writeRaw(bytes);
        EXPECT_EQ(IniFile(path()).readString(u"S", u"K", kDefault), QString::fromUtf16(value));
    }

    // A write turns the file into UTF-8 without byte order mark; what was read stays.
    writeRaw(QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xFC\0\x00\xDE", 20));
    IniFile(path()).writeString(u"S", u"Other", u"1");
    EXPECT_EQ(readRaw(), QByteArray("[S]\r\nK=\xC3\xBC\xEF\xBF\xBD\r\nOther=1\r\n"));
    EXPECT_EQ(IniFile(path()).readString(u"S", u"K", kDefault), QStringLiteral("\u00FC\uFFFD"));
}

TEST_F(IniFileTest, RefusedWriteThrowsAndKeepsTheFile)
{
    // Tests may run as root, who may write anywhere: a path below a regular file cannot be
    // created by anyone.
    writeRaw("[S]\nK=1\n");
    const QString blocked = path() + QStringLiteral("/Editor.ini");
    IniFile ini(blocked);
    EXPECT_EQ(ini.readString(u"S", u"K", kDefault), kDefault);
    try {
        ini.writeString(u"S", u"K", u"2");
        FAIL() << "no error";
    } catch (const IniWriteError &e) {
        EXPECT_EQ(e.message(), u"Unable to write to " + blocked);
    }
    EXPECT_THROW(ini.eraseSection(u"S"), IniWriteError);
    EXPECT_THROW(IniFile(QStringLiteral("/proc/quillon-test.ini")).writeInteger(u"S", u"K", 1),
                 IniWriteError);

    // A relative name is reported with its full path.
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder()));
    try {
        IniFile(QStringLiteral("Editor.ini/x.ini")).writeBool(u"S", u"K", true);
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Unable to write to " + folder() + u"/Editor.ini/x.ini");
    }
    QDir::setCurrent(oldCurrent);
    EXPECT_EQ(readRaw(), QByteArray("[S]\nK=1\n"));
}

// A write whose commit fails after every byte was written (the sync to the disk, the rename into
// place) is a refused write, for every kind of write.
TEST_F(IniFileTest, AWriteWhoseCommitFailsIsRefused)
{
    IniDocument document;
    document.setValue(u"S", u"K", u"2");
    const std::function<void(IniFile &)> writes[] = {
        [](IniFile &ini) { ini.writeString(u"S", u"K", u"2"); },
        [](IniFile &ini) { ini.eraseSection(u"S"); },
        [&](IniFile &ini) { ini.write(document); },
        [](IniFile &ini) { ini.update([](IniDocument &d) { d.setValue(u"S", u"K", u"2"); }); },
    };
    for (const auto step : {FailingCommits::Step::Sync, FailingCommits::Step::Rename}) {
        for (const auto &write : writes) {
            SCOPED_TRACE(int(step));
            QFile::remove(path());
            QDir(path()).removeRecursively();
            writeRaw("[S]\r\nK=1\r\n");
            IniFile ini(path());
            const FailingCommits failing(step);
            try {
                write(ini);
                ADD_FAILURE() << "no error";
            } catch (const IniWriteError &e) {
                EXPECT_EQ(e.message(), u"Unable to write to " + path());
            }
        }
    }
}

// A settings file that is no regular file reads as a missing one at once (a FIFO would wait for
// a writer for ever, /dev/zero would fill the memory), and a write into it is refused without
// replacing it. So is a write into a file that is there but cannot be read: it is never
// replaced by one holding only the new value.
TEST_F(IniFileTest, WhatCannotBeReadReadsAsMissingAndIsNeverWrittenOver)
{
    const QString fifo = folder() + QStringLiteral("/fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = folder() + QStringLiteral("/zero.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // Opens, but the kernel refuses to read from address 0.
    const QString unreadable = folder() + QStringLiteral("/unreadable.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
    const QString huge = folder() + QStringLiteral("/huge.ini");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("[S]\r\nK=1\r\n"), 10);
        ASSERT_TRUE(file.resize(qint64(MaxReadFileSize) + 1)); // sparse
    }
    for (const QString &path : {fifo, zero, unreadable, huge}) {
        SCOPED_TRACE(path.toStdString());
        const Deadline deadline(5);
        IniFile ini(path);
        EXPECT_EQ(ini.readString(u"S", u"K", kDefault), kDefault);
        EXPECT_FALSE(ini.sectionExists(u"S"));
        ReadRefusal refusal;
        ini.read(refusal);
        EXPECT_TRUE(refusal.refused());
        EXPECT_FALSE(refusal.missing);
        try {
            ini.writeString(u"S", u"K", u"2");
            ADD_FAILURE() << "no error";
        } catch (const IniWriteError &e) {
            EXPECT_EQ(e.message(), u"Unable to write to " + path);
        }
        EXPECT_THROW(ini.update([](IniDocument &) {}), IniWriteError);
    }
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    EXPECT_TRUE(QFileInfo(unreadable).isSymLink());
    // The one a write could replace (the others refuse a replacement of their own): it stays
    // whole, not a file holding only the new key.
    EXPECT_EQ(QFileInfo(huge).size(), qint64(MaxReadFileSize) + 1);
}

// A settings file far larger than any real one is not read (its lines would cost many times its
// size in memory for the whole run): it reads as one that cannot be read, the refusal says it is
// too large, and a write leaves it as it is.
TEST_F(IniFileTest, AFileLargerThanTheLimitIsNotRead)
{
    const QByteArray keys = "[S]\r\nK=1\r\n";
    for (const qint64 size : {qint64(MaxIniFileSize), qint64(MaxIniFileSize) + 1}) {
        SCOPED_TRACE(size);
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(keys), keys.size());
            ASSERT_TRUE(file.resize(size));
        }
        const bool tooLarge = size > MaxIniFileSize;
        IniFile ini(path());
        ReadRefusal refusal;
        EXPECT_EQ(ini.read(refusal).value(u"S", u"K"),
                  tooLarge ? std::nullopt : std::optional(QStringLiteral("1")));
        EXPECT_EQ(refusal.reason, tooLarge ? qt_error_string(EFBIG) : QString());
        EXPECT_FALSE(refusal.missing);
        if (tooLarge) {
            EXPECT_THROW(ini.writeString(u"S", u"K", u"2"), IniWriteError);
            EXPECT_EQ(QFileInfo(path()).size(), size);
            EXPECT_EQ(readRaw().first(keys.size()), keys);
        }
    }
}

// Reading a file costs time in proportion to its size, also a section of many keys (a
// section with as many keys as a scheme file of 80,000 took half a minute when every key was
// compared with those before it).
TEST(IniDocument, ASectionOfManyKeysIsReadInLinearTime)
{
    QByteArray text = "[Big]\r\n";
    constexpr int Keys = 80000;
    for (int i = 0; i < Keys; ++i)
        text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    text += "key0=again\r\nKEY79999=again\r\n";
    const auto start = std::chrono::steady_clock::now();
    const IniDocument document = IniDocument::parse(text);
    const IniKeyValues values = document.sectionValues(u"big");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(values.size(), Keys);
    EXPECT_EQ(values.front(), std::pair(QStringLiteral("Key0"), QStringLiteral("0")));
    EXPECT_EQ(values.back(), std::pair(QStringLiteral("Key79999"), QStringLiteral("79999")));
    // Far above the fraction of a second it takes in a sanitized debug build (a few seconds on
    // a machine loaded by other builds), far below the minutes a quadratic read takes there.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
}

TEST(IniDocument, ParseAndSerialiseKeepEveryLine)
{
    const QByteArray text = "x\r\n\r\n[a]\r\n;c\r\nk=v\r\n  [ b ] tail\r\n=nokey\r\n";
    EXPECT_EQ(IniDocument::parse(text).toBytes(), text);
    EXPECT_EQ(IniDocument::parse("a\nb\rc\r\n\n").toBytes(), QByteArray("a\r\nb\r\nc\r\n\r\n"));
    EXPECT_EQ(IniDocument::parse("").toBytes(), QByteArray());

    IniDocument doc = IniDocument::parse("[a]b]\nk=1\n[x\ny=2\n");
    EXPECT_EQ(doc.value(u"a]b", u"k"), u"1");
    EXPECT_EQ(doc.value(u"a]b", u"y"), u"2"); // "[x" has no "]": not a section
    EXPECT_EQ(doc.value(u" a]b ", u" k "), u"1");
    doc.setValue(u"a]b", u"", u"ignored");
    EXPECT_EQ(doc.toBytes(), QByteArray("[a]b]\r\nk=1\r\n[x\r\ny=2\r\n"));
}

// Writing a section key by key costs time in proportion to its keys, new ones and changed ones
// alike (each write compared its key with every key of the section before: closing with 40,000
// recent files took 13 s, and a 4 MiB file minutes).
TEST(IniDocument, ASectionOfManyKeysIsWrittenInLinearTime)
{
    constexpr int Keys = 100000;
    // The section stands between two others and comes twice, as a file edited by hand may have it.
    IniDocument document = IniDocument::parse(
        "[Layout]\r\nLeft=1\r\n[MRU]\r\n0=old\r\n[Options]\r\nTabWidth=4\r\n[mru]\r\nLast=x\r\n");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Keys; ++i)
        document.setValue(u"MRU", QString::number(i), QString(u"/p/" + QString::number(i)));
    for (int i = 0; i < Keys; i += 2)
        document.setValue(u"mru", QString::number(i), u"again");
    document.setValue(u"MRU", u"last", u"y");
    const auto elapsed = std::chrono::steady_clock::now() - start;

    const IniKeyValues values = document.sectionValues(u"MRU");
    ASSERT_EQ(values.size(), Keys + 1);
    EXPECT_EQ(values[0], std::pair(QStringLiteral("0"), QStringLiteral("again")));
    EXPECT_EQ(values[Keys - 1], std::pair(QString::number(Keys - 1), QStringLiteral("/p/99999")));
    EXPECT_EQ(values[Keys], std::pair(QStringLiteral("Last"), QStringLiteral("y")));
    const QByteArray bytes = document.toBytes();
    EXPECT_TRUE(
        bytes.startsWith("[Layout]\r\nLeft=1\r\n[MRU]\r\n0=again\r\n1=/p/1\r\n2=again\r\n"));
    EXPECT_TRUE(bytes.endsWith("=/p/99999\r\n[Options]\r\nTabWidth=4\r\n[mru]\r\nLast=y\r\n"));
    // Far above the second or two it takes in a sanitized debug build on a loaded machine, far
    // below the minutes of comparing each key with those before it.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
}

// A write finds the line of its key (the first one in the section) also after changes that
// move lines: sections before it removed, a name with "=" in it that makes a key of the text
// before the "=", a name that reads as a section header and so begins a section.
TEST(IniDocument, AWriteFindsItsKeyAfterOtherChanges)
{
    struct Write
    {
        const char16_t *section;
        const char16_t *key; // null: the section is erased
        const char16_t *value;
    };
    const struct
    {
        const char *what;
        QByteArray text;
        std::vector<Write> writes;
        QByteArray expected;
    } cases[] = {
        {"a section before it erased",
         "[A]\r\nk=1\r\n[B]\r\nk=2\r\nm=3\r\n",
         {{u"B", u"k", u"x"}, {u"A", nullptr, nullptr}, {u"B", u"m", u"y"}, {u"B", u"n", u"z"}},
         "[B]\r\nk=x\r\nm=y\r\nn=z\r\n"},
        {"a second line of a key made by a name with \"=\"",
         "[S]\r\nK=1\r\n",
         {{u"S", u"k=v", u"w"}, {u"S", u"k", u"2"}},
         "[S]\r\nK=2\r\nk=v=w\r\n"},
        {"a key made by a name with \"=\" before its line in a later block",
         "[S]\r\na=1\r\n[T]\r\n[S]\r\nk=old\r\n",
         {{u"S", u"a", u"2"}, {u"S", u"k=v", u"w"}, {u"S", u"k", u"new"}},
         "[S]\r\na=2\r\nk=new\r\n[T]\r\n[S]\r\nk=old\r\n"},
        {"a name that begins a section",
         "[S]\r\na=1\r\n; note\r\n[T]\r\nb=2\r\n",
         {{u"S", u"a", u"x"}, {u"S", u"[U]", u"1"}, {u"S", u"c", u"3"}, {u"U", u"d", u"4"}},
         "[S]\r\na=x\r\nc=3\r\n[U]=1\r\nd=4\r\n; note\r\n[T]\r\nb=2\r\n"},
        {"a key of the second block of its section",
         "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n",
         {{u"S", u"b", u"x"}, {u"S", u"c", u"y"}},
         "[S]\r\na=1\r\nc=y\r\n[T]\r\n[s]\r\nb=x\r\n"},
    };
    for (const auto &c : cases) {
        IniDocument document = IniDocument::parse(c.text);
        for (const Write &w : c.writes) {
            if (w.key)
                document.setValue(w.section, w.key, w.value);
            else
                document.eraseSection(w.section);
        }
        EXPECT_EQ(document.toBytes(), c.expected) << c.what;
    }
}

// Writing a section in one pass gives the text that erasing it and writing each key in turn
// give, whatever the keys: repeated, blank, empty, with line breaks, with "=", a comment or a
// section header in their names; and later writes find the keys it wrote.
TEST(IniDocument, ReplacingASectionGivesWhatErasingItAndWritingEachKeyGive)
{
    const QByteArray texts[] = {
        "",
        "[MRU]\r\n0=a\r\n; kept?\r\n[Layout]\r\nLeft=1\r\n[mru]\r\n5=b\r\n",
        "; head\r\n[Layout]\r\nLeft=1\r\n",
    };
    const IniKeyValues keyLists[] = {
        {},
        {{"0", "/x"}, {"1", "/y"}, {"2", "/z"}},
        {{"0", "a"}, {"1", "b"}, {"0", "c"}, {"01", "d"}},
        {{"", "nothing"}, {" k ", " v "}, {"K", "a\r\nb"}, {"l\nm", "x"}},
        {{"k=v", "1"}, {"k", "2"}, {";c", "3"}, {"n", "4"}, {"[U]", "5"}, {"o", "6"}},
    };
    for (const char16_t *section : {u"MRU", u" mru ", u"M\nRU"}) {
        for (const QByteArray &text : texts) {
            for (const IniKeyValues &keys : keyLists) {
                IniDocument expected = IniDocument::parse(text);
                expected.eraseSection(section);
                for (const auto &[key, value] : keys)
                    expected.setValue(section, key, value);
                IniDocument document = IniDocument::parse(text);
                document.replaceSection(section, keys);
                const std::string what = text.toStdString() + " / " + std::to_string(keys.size());
                EXPECT_EQ(document.toBytes(), expected.toBytes()) << what;
                for (IniDocument *d : {&expected, &document}) {
                    d->setValue(section, u"0", u"later");
                    d->setValue(section, u"k", u"later");
                }
                EXPECT_EQ(document.toBytes(), expected.toBytes()) << what;
            }
        }
    }
}
