/*
 * Picks one folder for the settings files and builds their paths from it. choose() tests the
 * program folder with a check the caller can replace and otherwise falls back to the config
 * folder. editorIni() and customHL() join a fixed file name onto whichever folder was kept.
 */
#include "base/SettingsPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <utility>

namespace quillon {

SettingsPaths::SettingsPaths(QString folder)
    : m_folder(std::move(folder))
{ }

SettingsPaths SettingsPaths::inFolder(const QString &folder)
{
    return SettingsPaths(folder);
}

SettingsPaths SettingsPaths::choose(const QString &programFolder, const QString &configFolder,
                                    const WritableCheck &isWritable)
{
    if (isWritable(programFolder))
        return SettingsPaths(programFolder);
    QDir().mkpath(configFolder);
    return SettingsPaths(configFolder);
}

SettingsPaths SettingsPaths::forThisProgram()
{
    return choose(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

bool SettingsPaths::folderIsWritable(const QString &folder)
{
    // Permission bits do not tell (root passes them, a read-only mount does not show in them):
    // create a file and let it go again.
    if (folder.isEmpty())
        return false;
    // QTemporaryFile replaces XXXXXX with a unique suffix, so the probe does not collide with an
    // existing file, and it removes the file again when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quillon-probe-XXXXXX")));
    return probe.open();
}

QString SettingsPaths::editorIni() const
{
    return QDir(m_folder).filePath(QStringLiteral("Editor.ini"));
}

QString SettingsPaths::customHL() const
{
    return QDir(m_folder).filePath(QStringLiteral("CustomHL.ini"));
}

} // namespace quillon
