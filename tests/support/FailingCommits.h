#pragma once

#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>

// Makes every atomic write in its scope fail at its commit, after all its bytes were written:
// at the sync to the disk (as a disk error would) or at the rename into place (the target has
// become a folder that is not empty, which no file replaces).
class FailingCommits
{
public:
    enum class Step { Sync, Rename };

    explicit FailingCommits(Step step)
    {
        quillon::CommitFaultsForTesting faults;
        if (step == Step::Sync)
            faults.syncError = EIO;
        else
            faults.beforeRename = [](const QString &path) {
                QFile::remove(path);
                EXPECT_TRUE(QDir().mkpath(path));
                QFile inside(path + QStringLiteral("/kept"));
                EXPECT_TRUE(inside.open(QIODevice::WriteOnly));
            };
        quillon::setCommitFaultsForTesting(std::move(faults));
    }
    ~FailingCommits() { quillon::setCommitFaultsForTesting({}); }
    FailingCommits(const FailingCommits &) = delete;
    FailingCommits &operator=(const FailingCommits &) = delete;
};
