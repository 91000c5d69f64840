#include "base/AtomicFile.h"

#include "base/GuardedRead.h"

#include "support/ChildProcess.h"
#include "support/Deadline.h"
#include "support/FailingCommits.h"
#include "support/RawFiles.h"
#include "support/TemporaryDataHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

using namespace quillon;

TEST(AtomicFile, WritesAndReplacesWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    EXPECT_TRUE(writeFileAtomically(path, "first version, long").isEmpty());
    EXPECT_TRUE(writeFileAtomically(path, "second").isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

TEST(AtomicFile, FailureKeepsOldContentAndGivesReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/a.dat"));
    const QString reason = writeFileAtomically(path, "x");
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// What stands under the name and is no regular file is neither replaced by one nor written to: a
// FIFO (a write would wait for a reader), a link to one, a folder. The refusal says why.
TEST(AtomicFile, ATargetThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fifo, link));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case
    {
        QString path;
        QString reason;
        mode_t type;
    };
    const Case cases[] = {
        {fifo, notRegularFileReason(), S_IFIFO},
        {link, notRegularFileReason(), S_IFIFO},
        {folder, qt_error_string(EISDIR), S_IFDIR},
    };
    for (const auto write : {writeFileAtomically, writeFileKeepingIdentity}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.path.toStdString());
            const Deadline deadline(5);
            EXPECT_EQ(write(c.path, "new"), c.reason);
            struct stat status;
            ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        }
    }
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
        3); // no temporary file left behind
}

// A write that fails part-way (here at a size limit, as on a full disk) is a failed save, also
// for bytes few enough to wait in a write buffer until the commit; the old file stays.
TEST(AtomicFile, AFailedCommitIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    ASSERT_TRUE(writeFileAtomically(path, "old").isEmpty());
    const QByteArray data(4096, 'x');

    // Files may not grow past 1 KiB for a moment: the write of the 4 KiB fails with EFBIG
    // (its signal ignored) when the buffer is flushed.
    struct rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString reason = writeFileAtomically(path, data);
    const QString inPlace = writeFileKeepingIdentity(path, data);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(inPlace.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A commit that fails after every byte was written (the sync to the disk, the rename into place)
// is a failed save with its reason, never a success; where the target is still there it keeps
// its old bytes, and no temporary file is left.
TEST(AtomicFile, AFailureAtTheCommitIsReported)
{
    for (const auto step : {FailingCommits::Step::Sync, FailingCommits::Step::Rename}) {
        for (const auto write : {writeFileAtomically, writeFileKeepingIdentity}) {
            SCOPED_TRACE(int(step));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("a.dat"));
            ASSERT_TRUE(writeFileAtomically(path, "old").isEmpty());
            QString reason;
            {
                const FailingCommits failing(step);
                reason = write(path, "new");
            }
            EXPECT_FALSE(reason.isEmpty());
            if (step == FailingCommits::Step::Sync) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), QByteArray("old"));
            }
            EXPECT_EQ(QDir(dir.path())
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                     | QDir::System),
                      QStringList {QStringLiteral("a.dat")});
        }
    }
}

namespace {

// Whether the file holds exactly expected; else where it differs, not megabytes of bytes.
testing::AssertionResult holds(const QString &path, const QByteArray &expected)
{
    const QByteArray bytes = readRaw(path);
    if (bytes == expected)
        return testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at])
        ++at;
    return testing::AssertionFailure()
        << path.toStdString() << " holds " << bytes.size() << " bytes, not the " << expected.size()
        << " expected; the first difference at " << at;
}

// size bytes of line repeated.
QByteArray textOf(const char *line, qsizetype size)
{
    QByteArray text;
    while (text.size() < size)
        text += line;
    text.truncate(size);
    return text;
}

// A file with a second name, which only a write in place keeps: old is written under the first.
struct LinkedFile
{
    LinkedFile(const QString &folder, const QByteArray &old)
        : path(folder + QStringLiteral("/script.vsc"))
        , other(folder + QStringLiteral("/other-name.vsc"))
    {
        writeRaw(path, old);
        EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                  0);
    }
    QString path;
    QString other;
};

QString keptAsItWas(int error)
{
    return qt_error_string(error) + QStringLiteral(". The file was left as it was.");
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The in-place writes in its scope go through the given faults.
class InPlaceFaults
{
public:
    explicit InPlaceFaults(InPlaceFaultsForTesting faults)
    {
        setInPlaceFaultsForTesting(std::move(faults));
    }
    ~InPlaceFaults() { setInPlaceFaultsForTesting({}); }
    InPlaceFaults(const InPlaceFaults &) = delete;
    InPlaceFaults &operator=(const InPlaceFaults &) = delete;
};

// A file system that cannot reserve room (NFS version 3, FUSE mounts, ext2).
int cannotReserve(int, qint64)
{
    return EOPNOTSUPP;
}

} // namespace

// Where the file system cannot reserve room, the save is still made, under both names, whether
// the text grows (by more than one piece of the write), shrinks or empties.
TEST(AtomicFile, AnInPlaceSaveWhereNoRoomCanBeReservedIsMade)
{
    const QByteArray old = textOf("log eax\r\n", 5000);
    for (const qsizetype size : {qsizetype(3) << 20, qsizetype(4000), qsizetype(0)}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const LinkedFile file(dir.path(), old);
        const QByteArray text = textOf("mov eax, 10\r\n", size);
        const InPlaceFaults faults({.reserve = cannotReserve, .beforeWrite = {}});
        EXPECT_EQ(writeFileKeepingIdentity(file.path, text), QString());
        EXPECT_TRUE(holds(file.other, text));
        EXPECT_EQ(filesIn(dir.path()), QStringList({"other-name.vsc", "script.vsc"}));
    }
}

// The room taken for the new text that runs out part-way may have made the file longer: it is
// cut back, so the file keeps its old length and bytes under both names and the save fails
// saying so. Both ways of taking the room: a reservation, and, where the file system has none,
// the end of the new text written past the old one first.
TEST(AtomicFile, RoomThatRunsOutPartWayIsGivenBack)
{
    const QByteArray old = textOf("log eax\r\n", 4096);
    const QByteArray text = textOf("mov eax, 10\r\n", old.size() + (qsizetype(3) << 19));
    const struct
    {
        const char *name;
        InPlaceFaultsForTesting faults;
    } cases[] = {
        {"the reservation",
         {.reserve =
              [](int fd, qint64 length) {
                  EXPECT_EQ(::ftruncate(fd, off_t(length) / 2), 0);
                  return ENOSPC;
              },
          .beforeWrite = {}}},
        {"the end written first",
         {.reserve = cannotReserve,
          .beforeWrite = [&](qint64 offset) { return offset > old.size() ? ENOSPC : 0; }}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const LinkedFile file(dir.path(), old);
        const InPlaceFaults faults(c.faults);
        EXPECT_EQ(writeFileKeepingIdentity(file.path, text), keptAsItWas(ENOSPC));
        EXPECT_TRUE(holds(file.path, old));
        EXPECT_TRUE(holds(file.other, old));
        EXPECT_EQ(filesIn(dir.path()), QStringList({"other-name.vsc", "script.vsc"}));
    }
}

// A save in place cannot be atomic: killed in the middle it leaves the file part new and part
// old. So a whole copy of the new text is kept across the write, beside the file, or in the
// user's data folder where the file's folder takes no new file; after a write that fails it is
// kept and named; once the save is made it is gone. Each with a reservation and without one.
TEST(AtomicFile, AnInPlaceSaveKeepsAWholeCopyOfTheNewTextAcrossTheWrite)
{
    enum class End { Saved, Killed, WriteFails };
    enum class Place { Beside, DataFolder };
    struct Case
    {
        End end;
        Place place;
        bool canReserve;
        bool namedCopy;
    };
    std::vector<Case> cases;
    for (const End end : {End::Saved, End::Killed, End::WriteFails})
        for (const Place place : {Place::Beside, Place::DataFolder})
            for (const bool canReserve : {true, false})
                for (const bool namedCopy : {false, true})
                    cases.push_back({end, place, canReserve, namedCopy});
    const QByteArray old = textOf("log eax\r\n", qsizetype(3) << 20);
    const QByteArray text = textOf("mov eax, 10\r\n", qsizetype(4) << 20);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "end " << int(c.end) << ", place " << int(c.place) << ", reserve "
                     << c.canReserve << ", named copy " << c.namedCopy);
        const TemporaryDataHome dataHome;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("scripts"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString path = folder + QStringLiteral("/script.vsc");
        QStringList names = {QStringLiteral("script.vsc")};
        QString copy = path + QStringLiteral(".saving~");
        if (c.place == Place::Beside) {
            const LinkedFile file(folder, old);
            names += QStringLiteral("other-name.vsc");
        } else {
            // A file of the user's own in a folder that takes no new file from them.
            writeRaw(path, old);
            copy = keptCopyFolder() + QStringLiteral("/script.vsc.saving~");
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherGroup), 0);
                ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }

        const ChildEnd child = runInChild([&] {
            if (c.place == Place::DataFolder && ::geteuid() == 0 && !becomeOtherUser())
                return QByteArray("<no other user>");
            InPlaceFaultsForTesting faults;
            if (!c.canReserve)
                faults.reserve = cannotReserve;
            faults.beforeWrite = [&](qint64 offset) {
                // A piece of the old text past the first is about to be written.
                if (offset == 0 || offset >= old.size())
                    return 0;
                if (c.end == End::Killed)
                    ::raise(SIGKILL);
                return c.end == End::WriteFails ? EIO : 0;
            };
            faults.namedCopy = c.namedCopy;
            setInPlaceFaultsForTesting(faults);
            return writeFileKeepingIdentity(path, text).toUtf8();
        });
        ::chmod(QFile::encodeName(folder).constData(), 0755);

        const QByteArray now = readRaw(path);
        switch (c.end) {
        case End::Saved:
            EXPECT_TRUE(child.exited);
            EXPECT_EQ(child.output, QByteArray());
            EXPECT_TRUE(holds(path, text));
            break;
        case End::Killed:
            EXPECT_EQ(child.signal, SIGKILL);
            // Half new, half old: the copy is what saves the new text.
            EXPECT_TRUE(now.startsWith(text.first(64)));
            EXPECT_EQ(now.mid(old.size() - 64, 64), old.last(64));
            EXPECT_TRUE(holds(copy, text));
            break;
        case End::WriteFails:
            EXPECT_TRUE(child.exited);
            EXPECT_EQ(QString::fromUtf8(child.output),
                      qt_error_string(EIO)
                          + QStringLiteral(". The file may hold only part of the new text; all of "
                                           "it is kept in \"%1\".")
                                .arg(copy));
            EXPECT_TRUE(holds(copy, text));
            break;
        }
        QStringList inDataFolder;
        if (c.end != End::Saved)
            (c.place == Place::Beside ? names : inDataFolder) += QFileInfo(copy).fileName();
        names.sort();
        EXPECT_EQ(filesIn(folder), names);
        EXPECT_EQ(filesIn(keptCopyFolder()), inDataFolder);
    }
}

// A save killed while the copy is written (here at a size limit, whose signal ends it) has not
// touched the file yet, and leaves no copy, which could pass for the text saved.
TEST(AtomicFile, AKillWhileTheCopyIsWrittenLeavesNoCopy)
{
    QTemporaryDir dir;
    const QByteArray old = textOf("log eax\r\n", 4096);
    const LinkedFile file(dir.path(), old);
    const ChildEnd child = runInChild([&] {
        const struct rlimit small = {rlim_t(1) << 20, rlim_t(1) << 20};
        std::signal(SIGXFSZ, SIG_DFL);
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            return QByteArray("<no limit>");
        return writeFileKeepingIdentity(file.path, textOf("mov eax, 10\r\n", qsizetype(2) << 20))
            .toUtf8();
    });
    EXPECT_EQ(child.signal, SIGXFSZ) << child.output.toStdString();
    EXPECT_TRUE(holds(file.other, old));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"other-name.vsc", "script.vsc"}));
}

// The copy never takes a name that stands: a copy an earlier crash left stays as it was, and
// the new one takes the next free name, which the failure names.
TEST(AtomicFile, ACopyLeftByAnEarlierSaveIsKept)
{
    for (const bool namedCopy : {false, true}) {
        SCOPED_TRACE(namedCopy);
        QTemporaryDir dir;
        const LinkedFile file(dir.path(), "log eax\r\n");
        const QString earlier = file.path + QStringLiteral(".saving~");
        writeRaw(earlier, "mov eax, 1\r\n");
        const InPlaceFaults faults({.reserve = nullptr,
                                    .beforeWrite = [](qint64) { return EIO; },
                                    .namedCopy = namedCopy});
        EXPECT_EQ(writeFileKeepingIdentity(file.path, "mov eax, 2\r\n"),
                  qt_error_string(EIO)
                      + QStringLiteral(". The file may hold only part of the new text; all of it "
                                       "is kept in \"%1.saving-2~\".")
                            .arg(file.path));
        EXPECT_TRUE(holds(earlier, "mov eax, 1\r\n"));
        EXPECT_TRUE(holds(file.path + QStringLiteral(".saving-2~"), "mov eax, 2\r\n"));
    }
}

// A save in place that can keep no copy, neither beside the file nor in the user's data folder,
// is not made: the file is left as it was and the reason says so.
TEST(AtomicFile, AnInPlaceSaveWithoutACopyIsNotMade)
{
    const TemporaryDataHome dataHome;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.vsc"));
    writeRaw(path, "log eax\r\n");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    for (const QString &folder : {dir.path(), dataHome.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const ChildEnd child = runInChild([&] {
        if (::geteuid() == 0 && !becomeOtherUser())
            return QByteArray("<no other user>");
        return writeFileKeepingIdentity(path, "mov eax, 2\r\n").toUtf8();
    });
    for (const QString &folder : {dir.path(), dataHome.path()})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(QString::fromUtf8(child.output), keptAsItWas(EACCES));
    EXPECT_TRUE(holds(path, "log eax\r\n"));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"script.vsc"}));
}

namespace {

// A small disk of its own: a tmpfs of the given size on a fresh folder, mounted in a mount
// namespace of the test's process alone, so that the mount goes when the process does. Only
// root may mount; elsewhere mounted() is false.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 size)
    {
        const QByteArray folder = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(size);
        m_mounted = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
            && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace

// On a disk too small for the new text beside its copy, an in-place save leaves the file as it
// was, under both names, and says so; a text that fits is saved. The file systems that cannot
// reserve room take it by writing the new text's end first and make sure of the room that the
// holes of a sparse file take once written.
TEST(AtomicFile, OnAFullDiskAnInPlaceSaveLeavesTheFileAsItWas)
{
    constexpr qsizetype KiB = 1024;
    const struct
    {
        const char *name;
        QByteArray old;
        bool sparse; // the old bytes are holes
        qsizetype newSize;
        bool saved;
    } cases[] = {
        {"a text that fits", textOf("log eax\r\n", 64 * KiB), false, 80 * KiB, true},
        {"a longer text", textOf("log eax\r\n", 64 * KiB), false, 160 * KiB, false},
        {"a sparse file", QByteArray(200 * KiB, '\0'), true, 150 * KiB, false},
    };
    for (const bool canReserve : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", reserve " << canReserve);
            const SmallDisk disk(256 * KiB);
            if (!disk.mounted())
                GTEST_SKIP() << "only root can mount a small disk";
            const QString path = disk.path() + QStringLiteral("/script.vsc");
            const QString other = disk.path() + QStringLiteral("/other-name.vsc");
            if (c.sparse) {
                QFile sparse(path);
                ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(c.old.size()));
            } else {
                writeRaw(path, c.old);
            }
            ASSERT_EQ(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                0);
            const QByteArray text = textOf("mov eax, 10\r\n", c.newSize);
            const InPlaceFaults faults(
                {.reserve = canReserve ? nullptr : cannotReserve, .beforeWrite = {}});
            EXPECT_EQ(writeFileKeepingIdentity(path, text),
                      c.saved ? QString() : keptAsItWas(ENOSPC));
            EXPECT_TRUE(holds(other, c.saved ? text : c.old));
            EXPECT_EQ(filesIn(disk.path()), QStringList({"other-name.vsc", "script.vsc"}));
        }
    }
}
