#pragma once

#include "support/WindowFixture.h"

#include "commands/CommandDatabase.h"
#include "language/UserCommands.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace quillon {

// Every test runs in an empty current directory of its own, where "Commands.dat" is looked for
// and written, with a main window made on request.
class CommandsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_current.path()));
    }
    void TearDown() override
    {
        fixture.window.reset();
        QDir::setCurrent(m_oldCurrent);
    }

    // Writes a Commands.dat from the built-in commands after change.
    static void writeDatabase(const std::function<void(CommandDatabase &)> &change)
    {
        UserCommands users;
        CommandDatabase db(users);
        ASSERT_EQ(db.open(), QString());
        change(db);
        db.store();
    }

    MainWindow &make()
    {
        MainWindow &w = fixture.make();
        w.show();
        return w;
    }

    QString currentDir() const { return m_current.path(); }

    WindowFixture fixture;

private:
    QTemporaryDir m_current;
    QString m_oldCurrent;
};

} // namespace quillon
