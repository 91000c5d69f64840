/*
 * Checks how the folder for Editor.ini and CustomHL.ini is chosen: the program folder when the
 * given probe says it is writable, otherwise the configuration folder, which is then created. It
 * also checks the real probe, folderIsWritable, on a writable folder, a missing one, a plain file
 * and an empty path.
 */
#include "base/SettingsPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillon;

TEST(SettingsPaths, ProgramFolderWhenWritableElseConfigFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("bin"));
    const QString config = dir.filePath(QStringLiteral("home/.config/Quillon"));
    ASSERT_TRUE(QDir().mkpath(program));

    const SettingsPaths portable
        = SettingsPaths::choose(program, config, [](const QString &) { return true; });
    EXPECT_EQ(portable.editorIni(), program + QStringLiteral("/Editor.ini"));
    EXPECT_EQ(portable.customHL(), program + QStringLiteral("/CustomHL.ini"));
    EXPECT_FALSE(QFileInfo::exists(config)); // nothing made that is not used

    QString asked;
    // The probe is handed the program folder, and a false answer moves both files to the
    // configuration folder.
    const SettingsPaths installed = SettingsPaths::choose(program, config, [&](const QString &f) {
        asked = f;
        return false;
    });
    EXPECT_EQ(asked, program);
    EXPECT_EQ(installed.editorIni(), config + QStringLiteral("/Editor.ini"));
    EXPECT_EQ(installed.customHL(), config + QStringLiteral("/CustomHL.ini"));
    EXPECT_TRUE(QFileInfo(config).isDir());
}

TEST(SettingsPaths, WritableFolderProbe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(SettingsPaths::folderIsWritable(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {"plain"}); // the probe leaves nothing behind
    EXPECT_FALSE(SettingsPaths::folderIsWritable(dir.filePath(QStringLiteral("missing"))));
    // A path to a plain file is no folder, so it is never writable as one.
    EXPECT_FALSE(SettingsPaths::folderIsWritable(file));
    EXPECT_FALSE(SettingsPaths::folderIsWritable(QString()));
}
