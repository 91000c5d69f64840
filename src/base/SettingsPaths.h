#pragma once

#include <QString>

#include <functional>

namespace quillon {

// Where the program keeps Editor.ini and CustomHL.ini: beside the executable when its folder is
// writable (a portable install), otherwise in the user's configuration folder.
class SettingsPaths
{
public:
    using WritableCheck = std::function<bool(const QString &folder)>;

    // Both files in the given folder (a chosen folder, or a test's temporary one).
    static SettingsPaths inFolder(const QString &folder);
    // The program folder when isWritable says so, else the config folder, which is created when
    // it does not exist yet (a failure shows later, when a settings file is written).
    static SettingsPaths choose(const QString &programFolder, const QString &configFolder,
                                const WritableCheck &isWritable = folderIsWritable);
    // choose() with the running executable's folder and the program's config location.
    // Needs the application object (the config location is named after the application).
    static SettingsPaths forThisProgram();

    // True when a file can be created in the folder (permissions, ACLs and read-only mounts).
    static bool folderIsWritable(const QString &folder);

    const QString &folder() const { return m_folder; }
    QString editorIni() const;
    QString customHL() const;

private:
    explicit SettingsPaths(QString folder);

    QString m_folder;
};

} // namespace quillon
