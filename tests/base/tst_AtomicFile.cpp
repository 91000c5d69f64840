#include "base/AtomicFile.h"

#include "base/GuardedRead.h"

#include "support/Deadline.h"
#include "support/FailingCommits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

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
