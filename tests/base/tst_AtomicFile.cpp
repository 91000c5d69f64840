#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
