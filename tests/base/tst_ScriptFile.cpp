#include "base/ScriptFile.h"

#include "base/AtomicFile.h"
#include "base/Error.h"

#include "support/ChildProcess.h"
#include "support/FailingCommits.h"
#include "support/RawFiles.h"
#include "support/TemporaryDataHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string_view>

using namespace quillon;
using namespace std::string_view_literals;

namespace {

QString text(std::u16string_view units)
{
    return QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
}

QByteArray bytes(std::string_view raw)
{
    return QByteArray(raw.data(), qsizetype(raw.size()));
}

// The message of the quillon::Error that run() throws, or "<no error>".
template<class Run>
QString errorOf(Run run)
{
    try {
        run();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Windows-1252 at 0x80..0x9F as the code page defines it, with the five undefined codes kept.
constexpr std::pair<unsigned char, char16_t> kC1Row[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

struct stat statOf(const QString &path)
{
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// Runs run() in a child process whose files may not grow past limit bytes (as on a disk that is
// almost full) and returns the message of the error it throws, "<no error>", or "<child failed>".
// The limit ends with the child; the test's own process never has it.
QString errorUnderFileSizeLimit(rlim_t limit, const std::function<void()> &run)
{
    const ChildEnd end = runInChild([&] {
        const struct rlimit small = {limit, limit};
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(1);
        return errorOf(run).toUtf8();
    });
    return end.exited ? QString::fromUtf8(end.output) : QStringLiteral("<child failed>");
}

} // namespace

TEST(ScriptFile, EncodesTrimmedCrLfWindows1252)
{
    struct Case
    {
        const char *name;
        std::u16string_view input;
        std::string_view output;
        bool fits;
    };
    const Case cases[] = {
        {"empty", u"", "", true},
        {"only blanks and breaks", u" \t\r\n \n", "", true},
        {"trailing blank lines and blanks", u"abc  \n\n\n  ", "abc\r\n", true},
        {"trailing controls", u"x\t\0\x1F\x01"sv, "x\r\n", true},
        {"no break at the end gets one", u"abc", "abc\r\n", true},
        {"inner lines keep trailing blanks", u"a  \nb", "a  \r\nb\r\n", true},
        {"leading blanks and empty lines kept", u"\r\n\n  \tx", "\r\n\r\n  \tx\r\n", true},
        {"CR, LF and CR LF all become CR LF", u"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n", true},
        {"LF CR is two breaks", u"a\n\rb", "a\r\n\r\nb\r\n", true},
        {"CR CR LF is two breaks", u"a\r\r\nb", "a\r\n\r\nb\r\n", true},
        {"NUL inside kept", u"\0x"sv, "\0x\r\n"sv, true},
        {"no-break space is not blank", u"x\u00A0", "x\xA0\r\n", true},
        {"Latin-1 letters", u"\u00E9\u00FF\u00A0", "\xE9\xFF\xA0\r\n", true},
        {"euro sign", u"\u20AC", "\x80\r\n", true},
        {"quotes, dashes and trade mark", u"\u201C\u2013\u2122\u2026", "\x93\x96\x99\x85\r\n",
         true},
        {"undefined codes keep their bytes", u"\u0081\u008D\u008F\u0090\u009D",
         "\x81\x8D\x8F\x90\x9D\r\n", true},
        {"C1 control without a byte", u"a\u0080b", "a?b\r\n", false},
        {"Latin Extended-A outside the table", u"\u0100", "?\r\n", false},
        {"CJK", u"a\u6F22b", "a?b\r\n", false},
        {"surrogate pair is one character", u"a\U0001F600b", "a?b\r\n", false},
        {"lone high surrogate", u"a\xD800"sv, "a?\r\n", false},
        {"lone low surrogate", u"\xDC00z"sv, "?z\r\n", false},
        {"two high surrogates then a low", u"\xD800\xD800\xDC00"sv, "??\r\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeScriptText(text(c.input)), bytes(c.output));
        EXPECT_EQ(fitsWindows1252(text(c.input)), c.fits);
    }
}

TEST(ScriptFile, DecodesByByteOrderMarkThenUtf8ThenWindows1252)
{
    struct Case
    {
        const char *name;
        std::string_view input;
        std::u16string_view output;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII with its line ends untouched", "a\r\nb\nc\rd", u"a\r\nb\nc\rd"},
        {"ASCII with NUL", "a\0b"sv, u"a\0b"sv},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", u""},
        {"UTF-8 mark, a second one is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx"},
        {"UTF-8 mark, broken bytes", "\xEF\xBB\xBF\x61\xFF", u"a\uFFFD"},
        {"UTF-16LE mark", "\xFF\xFE\x61\0\xAC\x20\x3D\xD8\x00\xDE"sv, u"a\u20AC\U0001F600"},
        {"UTF-16BE mark", "\xFE\xFF\0a\x20\xAC"sv, u"a\u20AC"},
        {"UTF-16LE cut-off byte", "\xFF\xFE\x61\0b"sv, u"a\uFFFD"},
        {"UTF-16LE lone high surrogate", "\xFF\xFE\x61\0\x00\xD8\x62\0"sv, u"a\uFFFDb"},
        {"UTF-16LE lone low surrogate", "\xFF\xFE\x61\0\x00\xDC\x62\0"sv, u"a\uFFFDb"},
        {"UTF-16LE high surrogate at the end", "\xFF\xFE\x61\0\x3D\xD8"sv, u"a\uFFFD"},
        {"UTF-16LE two high surrogates, then a pair", "\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE"sv,
         u"\uFFFD\U0001F600"},
        {"UTF-16LE pair in the wrong order", "\xFF\xFE\x00\xDE\x3D\xD8"sv, u"\uFFFD\uFFFD"},
        {"UTF-16BE lone surrogate", "\xFE\xFF\0a\xDB\xFF\0b"sv, u"a\uFFFDb"},
        {"UTF-8 without mark", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
        {"UTF-8 after a long ASCII run", "abcdefghijklmnopq\xC3\xA9", u"abcdefghijklmnopq\u00E9"},
        {"Latin-1 letters", "\xE9t\xE9", u"\u00E9t\u00E9"},
        {"euro byte", "\x80", u"\u20AC"},
        {"C1 row", "\x82\x83\x84\x8A\x8C\x8E\x91\x92\x99\x9F",
         u"\u201A\u0192\u201E\u0160\u0152\u017D\u2018\u2019\u2122\u0178"},
        {"undefined codes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {"invalid byte after a long ASCII run", "abcdefghijklmnopq\x80",
         u"abcdefghijklmnopq\u20AC"},
        {"one bad byte makes the whole file 8-bit", "\xC3\xA9 \xE9", u"\u00C3\u00A9 \u00E9"},
        {"overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\u00E0\u20AC\u00AF"},
        {"overlong two-byte form of U+007F", "\xC1\xBF", u"\u00C1\u00BF"},
        {"overlong three-byte form of U+07FF", "\xE0\x9F\xBF", u"\u00E0\u0178\u00BF"},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", u"\u00F0\u20AC\u20AC\u00AF"},
        {"overlong four-byte form of U+FFFF", "\xF0\x8F\xBF\xBF", u"\u00F0\u008F\u00BF\u00BF"},
        {"overlong form after valid UTF-8", "\xC3\xA9\xF0\x80\x80\xAF",
         u"\u00C3\u00A9\u00F0\u20AC\u20AC\u00AF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
        {"cut-off sequence at the end", "a\xC3", u"a\u00C3"},
        {"continuation byte missing", "\xE2\x82\x61", u"\u00E2\u201Aa"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeScriptBytes(bytes(c.input)), text(c.output));
        // The editor's form of the same text, whether or not the bytes were UTF-8 already.
        EXPECT_EQ(scriptBytesAsUtf8(bytes(c.input)), text(c.output).toUtf8());
    }
    // What a lone surrogate becomes cannot be written either: a save asks before it writes '?'.
    EXPECT_FALSE(fitsWindows1252(decodeScriptBytes(bytes("\xFF\xFE\x61\0\x00\xD8\x62\0"sv))));
}

// A file in UTF-8 already reaches the editor in the very bytes that were read, not in a copy.
TEST(ScriptFile, BytesInUtf8AlreadyAreKeptNotCopied)
{
    for (const QByteArray &input :
         {QByteArray("mov eax, 1\r\n"), QByteArray("\xC3\xA9t\xC3\xA9")}) {
        QByteArray bytes = input;
        bytes.detach();
        const char *const data = bytes.constData();
        const QByteArray utf8 = scriptBytesAsUtf8(std::move(bytes));
        EXPECT_EQ(utf8, input);
        EXPECT_EQ(utf8.constData(), data);
    }
}

TEST(ScriptFile, EveryWindows1252CharacterSurvivesWriteAndRead)
{
    // Every byte but the line breaks once, ending in '@' so that the blanks are not at the end.
    QByteArray all;
    for (int k = 1; k <= 256; ++k) {
        const char b = char((k + '@') % 256);
        if (b != '\r' && b != '\n')
            all += b;
    }
    const QString decoded = decodeWindows1252(all);
    ASSERT_EQ(decoded.size(), all.size());
    EXPECT_EQ(QSet<QChar>(decoded.begin(), decoded.end()).size(), decoded.size());
    for (const auto &[byte, unit] : kC1Row)
        EXPECT_EQ(decoded[all.indexOf(char(byte))].unicode(), unit) << int(byte);
    for (int b = 0xA0; b < 0x100; ++b)
        EXPECT_EQ(decoded[all.indexOf(char(b))].unicode(), b);
    EXPECT_TRUE(fitsWindows1252(decoded));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.txt"));
    writeScriptFile(path, decoded);
    EXPECT_EQ(readRaw(path), all + "\r\n");
    EXPECT_EQ(readScriptFile(path), decoded + QStringLiteral("\r\n"));
}

TEST(ScriptFile, ReadsWholeFileWithDetection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("utf16.vsc"));
    writeRaw(path, bytes("\xFF\xFE\x61\0\r\0\n\0\xE9\0"sv));
    EXPECT_EQ(readScriptFile(path), QStringLiteral(u"a\r\n\u00E9"));
    EXPECT_EQ(readScriptFileAsUtf8(path), QByteArray("a\r\n\xC3\xA9"));
}

TEST(ScriptFile, UnreadableFileGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    EXPECT_EQ(errorOf([&] { readScriptFile(missing); }),
              QStringLiteral("Cannot open file \"%1\". %2").arg(missing, qt_error_string(ENOENT)));
    EXPECT_EQ(
        errorOf([&] { readScriptFile(dir.path()); }),
        QStringLiteral("Cannot open file \"%1\". %2").arg(dir.path(), qt_error_string(EISDIR)));
    // Opens, but the kernel refuses to read from address 0.
    const QString refused = QStringLiteral("/proc/self/mem");
    EXPECT_TRUE(errorOf([&] {
                    readScriptFile(refused);
                }).startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(refused)));
}

TEST(ScriptFile, WhatIsNoRegularFileOrTooLargeIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Sparse: takes no room on the disk, and nothing of it may be read.
    const QString huge = dir.filePath(QStringLiteral("huge.txt"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(MaxScriptFileSize) + 1));
    }
    const QString notRegular = QStringLiteral("It is not a regular file.");
    struct Case
    {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {fifo, notRegular}, // no writer: opening it normally would wait forever
        {QStringLiteral("/dev/zero"), notRegular}, // never ends
        {QStringLiteral("/dev/null"), notRegular},
        {dir.path(), qt_error_string(EISDIR)},
        {huge, qt_error_string(EFBIG)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString error = QStringLiteral("Cannot open file \"%1\". %2").arg(c.path, c.reason);
        EXPECT_EQ(errorOf([&] { readScriptFile(c.path); }), error);
        EXPECT_EQ(errorOf([&] { readScriptFileAsUtf8(c.path); }), error);
    }
    // Save As onto the FIFO: refused, and the FIFO stays.
    EXPECT_EQ(errorOf([&] { writeScriptFile(fifo, u"text"); }),
              QStringLiteral("Cannot create file \"%1\". %2").arg(fifo, notRegular));
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(ScriptFile, FailedWriteLeavesEverythingAsItWasAndSaysWhy)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    writeRaw(plain, "old\r\n");
    // A regular file stands where the folder would have to be.
    const QString underFile = plain + QStringLiteral("/new.txt");
    const QString message = errorOf([&] { writeScriptFile(underFile, u"new"); });
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(underFile);
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_GT(message.size(), prefix.size()); // the reason follows
    EXPECT_EQ(readRaw(plain), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList {QStringLiteral("plain.txt")});

    // An existing file in a folder where no file can be made (even for root).
    const QString procFile = QStringLiteral("/proc/version");
    const QByteArray before = readRaw(procFile);
    EXPECT_TRUE(errorOf([&] {
                    writeScriptFile(procFile, u"new");
                }).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(procFile)));
    EXPECT_EQ(readRaw(procFile), before);
}

TEST(ScriptFile, WritingThroughLinkKeepsLinkAndPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.vsc"));
    const QString link = dir.filePath(QStringLiteral("link.vsc"));
    writeRaw(target, "old\r\n");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, permissions));
    ASSERT_TRUE(QFile::link(QStringLiteral("target.vsc"), link)); // relative, as links often are

    writeScriptFile(link, u"new  \n");

    const QFileInfo linkInfo(link);
    EXPECT_TRUE(linkInfo.isSymLink());
    EXPECT_EQ(linkInfo.symLinkTarget(), target);
    EXPECT_EQ(readRaw(target), QByteArray("new\r\n"));
    // Owner, group and others; the "user" bits depend on who runs the test.
    constexpr int modeBits = 0xF0FF;
    EXPECT_EQ(QFileInfo(target).permissions().toInt() & modeBits, permissions.toInt() & modeBits);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A save normally replaces the file with a new one, so a failed write never leaves half a file.
// Where that new file would be another file than the one the user opened, it is written in place.
TEST(ScriptFile, SavingKeepsHardLinksOwnerAndAReplaceWhereNothingChanges)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.vsc"));
    writeRaw(plain, "old\r\n");
    const ino_t plainBefore = statOf(plain).st_ino;
    writeScriptFile(plain, u"new");
    EXPECT_EQ(readRaw(plain), QByteArray("new\r\n"));
    EXPECT_NE(statOf(plain).st_ino, plainBefore); // the atomic replace

    const QString linked = dir.filePath(QStringLiteral("linked.vsc"));
    const QString other = dir.filePath(QStringLiteral("other-name.vsc"));
    writeRaw(linked, "a longer old text\r\n");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(other).constData()),
              0);
    const ino_t linkedBefore = statOf(linked).st_ino;
    writeScriptFile(linked, u"new");
    EXPECT_EQ(readRaw(other), QByteArray("new\r\n")); // cut to the new length
    EXPECT_EQ(statOf(linked).st_ino, linkedBefore);
    EXPECT_EQ(statOf(linked).st_nlink, nlink_t(2));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no leftovers
}

// A file written in place (here for its hard link) that the disk has no room for is left as it
// was under both names, and the save fails saying so; the room for the old length or less is
// there, and such a save is made.
TEST(ScriptFile, AnInPlaceSaveThatFindsNoRoomLeavesTheFileWhole)
{
    QTemporaryDir dir;
    const QString linked = dir.filePath(QStringLiteral("linked.vsc"));
    const QString other = dir.filePath(QStringLiteral("other-name.vsc"));
    const QByteArray old = "log eax\r\nlog ebx, 12\r\nrun\r\n";
    writeRaw(linked, old);
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(other).constData()),
              0);
    const ino_t before = statOf(linked).st_ino;
    const QString longText(4096, u'x');

    const QString message
        = errorUnderFileSizeLimit(1024, [&] { writeScriptFile(linked, longText); });
    EXPECT_EQ(message,
              QStringLiteral("Cannot create file \"%1\". %2. The file was left as it was.")
                  .arg(linked, qt_error_string(EFBIG)));
    for (const QString &name : {linked, other})
        EXPECT_EQ(readRaw(name), old) << name.toStdString();
    EXPECT_EQ(statOf(linked).st_ino, before);

    EXPECT_EQ(errorUnderFileSizeLimit(old.size(), [&] { writeScriptFile(linked, u"run"); }),
              QStringLiteral("<no error>"));
    EXPECT_EQ(readRaw(other), QByteArray("run\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers
}

// A save whose commit fails after every byte was written (the sync to the disk, the rename into
// place) fails, naming the file and the reason, instead of passing for saved.
TEST(ScriptFile, ASaveWhoseCommitFailsSaysSo)
{
    for (const auto step : {FailingCommits::Step::Sync, FailingCommits::Step::Rename}) {
        SCOPED_TRACE(int(step));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.vsc"));
        writeRaw(path, "old\r\n");
        const FailingCommits failing(step);
        const QString message = errorOf([&] { writeScriptFile(path, u"new"); });
        const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(path);
        EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
        EXPECT_GT(message.size(), prefix.size());
    }
}

TEST(ScriptFile, SavingAnotherUsersFileKeepsItTheirs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file that belongs to another user";
    QTemporaryDir dir;
    const QString theirs = dir.filePath(QStringLiteral("theirs.vsc"));
    writeRaw(theirs, "old\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kOtherUser, kOtherGroup), 0);
    writeScriptFile(theirs, u"new");
    EXPECT_EQ(readRaw(theirs), QByteArray("new\r\n"));
    EXPECT_EQ(statOf(theirs).st_uid, kOtherUser);
    EXPECT_EQ(statOf(theirs).st_gid, kOtherGroup);
}

// The copy kept across the write in place goes to the user's data folder, and is gone once saved.
TEST(ScriptFile, WritableFileInAFolderThatTakesNoNewFileIsSaved)
{
    const TemporaryDataHome dataHome;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString writable = folder + QStringLiteral("/writable.vsc");
    const QString readOnly = folder + QStringLiteral("/read-only.vsc");
    writeRaw(writable, "old\r\n");
    writeRaw(readOnly, "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadOther));
    if (::geteuid() == 0) {
        // The files belong to the user the check runs as; the folders stay root's.
        for (const QString &file : {writable, readOnly})
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    EXPECT_TRUE(asUnprivilegedUser([&] {
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
            return false; // the folder must really refuse new files
        writeScriptFile(writable, u"new");
        const QString refused = errorOf([&] { writeScriptFile(readOnly, u"new"); });
        return refused.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(readOnly));
    }));
    EXPECT_EQ(readRaw(writable), QByteArray("new\r\n"));
    EXPECT_EQ(readRaw(readOnly), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(QDir(keptCopyFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    ::chmod(QFile::encodeName(folder).constData(), 0755); // so that the folder can be removed
}
