#include "base/GuardedRead.h"

#include "support/Deadline.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

using namespace quillon;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Sparse: as large as claimed without taking the room on the disk.
void makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

} // namespace

// Whatever the path names, the answer comes at once: a FIFO without a writer, a device that
// never ends (also behind a link), a folder, a sparse file beyond the limit. Nothing is read.
TEST(GuardedRead, RefusesWhatIsNoRegularFileOrTooLargeBeforeReadingIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
    const QString fifoLink = dir.filePath(QStringLiteral("fifo-link"));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    const QString huge = dir.filePath(QStringLiteral("huge"));
    makeSparse(huge, qint64(MaxReadFileSize) + 1);
    const QString small = dir.filePath(QStringLiteral("small"));
    writeFile(small, "12345");
    const QString missing = dir.filePath(QStringLiteral("missing"));

    struct Case
    {
        QString path;
        qsizetype maxSize;
        QString reason;
        bool missing;
    };
    const QString notRegular = notRegularFileReason();
    const Case cases[] = {
        {fifo, MaxReadFileSize, notRegular, false},
        {fifoLink, MaxReadFileSize, notRegular, false},
        {QStringLiteral("/dev/zero"), MaxReadFileSize, notRegular, false},
        {zeroLink, MaxReadFileSize, notRegular, false},
        {dir.path(), MaxReadFileSize, qt_error_string(EISDIR), false},
        {huge, MaxReadFileSize, qt_error_string(EFBIG), false},
        {small, 4, qt_error_string(EFBIG), false},
        {missing, MaxReadFileSize, qt_error_string(ENOENT), true},
        {QString(), MaxReadFileSize, qt_error_string(ENOENT), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Deadline deadline(5);
        const FileBytes read = readWholeFile(c.path, c.maxSize);
        EXPECT_EQ(read.refusal.reason, c.reason);
        EXPECT_EQ(read.refusal.missing, c.missing);
        EXPECT_TRUE(read.bytes.isEmpty());
        QFile file;
        EXPECT_EQ(openForReading(c.path, file, c.maxSize).reason, c.reason);
        EXPECT_FALSE(file.isOpen());
    }
}

TEST(GuardedRead, ReadsRegularFilesWholeUpToTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five"));
    writeFile(path, "12345");
    const FileBytes read = readWholeFile(path, 5);
    EXPECT_FALSE(read.refusal.refused());
    EXPECT_EQ(read.bytes, QByteArray("12345"));

    const QString empty = dir.filePath(QStringLiteral("empty"));
    writeFile(empty, {});
    EXPECT_FALSE(readWholeFile(empty).refusal.refused());

    // A link to a regular file is read as that file.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(readWholeFile(link).bytes, QByteArray("12345"));

    // Files under /proc tell a size of 0 and still have their bytes; the limit holds for them.
    const FileBytes status = readWholeFile(QStringLiteral("/proc/self/status"));
    EXPECT_FALSE(status.refusal.refused());
    EXPECT_TRUE(status.bytes.startsWith("Name:"));
    EXPECT_EQ(readWholeFile(QStringLiteral("/proc/self/status"), 10).refusal.reason,
              qt_error_string(EFBIG));
}

TEST(GuardedRead, AFileThatOpensButCannotBeReadIsRefusedWithTheSystemsReason)
{
    // Opens, but the kernel refuses to read from address 0.
    const FileBytes read = readWholeFile(QStringLiteral("/proc/self/mem"));
    EXPECT_TRUE(read.refusal.refused());
    EXPECT_FALSE(read.refusal.missing);
    EXPECT_TRUE(read.bytes.isEmpty());
}
