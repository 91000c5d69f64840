#pragma once

#include "support/ChildProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

// Points the user's data folder ($XDG_DATA_HOME) at a fresh temporary folder for the scope, one
// that kOtherUser may write too, so that what a test keeps there never lands in the home folder
// of whoever runs the tests.
class TemporaryDataHome
{
public:
    TemporaryDataHome()
        : m_had(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_before(qgetenv("XDG_DATA_HOME"))
    {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(QFile::encodeName(m_dir.path()).constData(), kOtherUser, kOtherGroup),
                      0);
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    }
    ~TemporaryDataHome()
    {
        if (m_had)
            qputenv("XDG_DATA_HOME", m_before);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString path() const { return m_dir.path(); }

    TemporaryDataHome(const TemporaryDataHome &) = delete;
    TemporaryDataHome &operator=(const TemporaryDataHome &) = delete;

private:
    QTemporaryDir m_dir;
    bool m_had;
    QByteArray m_before;
};
