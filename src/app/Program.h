#pragma once

#include "base/SettingsPaths.h"
#include "platform/SingleInstance.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace quillon {

class MainWindow;
class Prompts;
class RecentFiles;
class ScanThreads;
class WindowSettingsStore;

// What one run of the program is made of; tests replace the parts that touch the user's files.
struct ProgramSetup
{
    QStringList arguments; // the command line without the program path
    QString currentFolder;
    Prompts *prompts = nullptr; // required
    SingleInstanceNames instanceNames = SingleInstanceNames::forCurrentUser();
    // How long a second start tries to hand over to the running one; each answer that it is
    // closing gives it this time anew.
    int handOffTimeout = 10000;
    std::optional<SettingsPaths> settingsPaths; // default: SettingsPaths::forThisProgram()
    // Default: Editor.ini and CustomHL.ini in the settings folder, with the recent files below.
    WindowSettingsStore *settings = nullptr;
    RecentFiles *recentFiles = nullptr; // default: the list the default settings keep
    ScanThreads *scanThreads = nullptr; // default: the background scanners
    // Runs the event loop with the shown main window and returns the exit code
    // (default: QApplication::exec()).
    std::function<int(MainWindow &)> runLoop;
};

// The program from the single-instance check to the end of the event loop. A second start hands
// its files to the running instance and returns 0 without a window, or, when the instance does
// not take them in time, says so on stderr and in an error box and returns 2; a guard that
// cannot be set up is reported before any window and returns 1. A second start that comes while
// the running instance's close is under way waits for it: when the close is cancelled its files
// open in the running window, and when the instance ends this start becomes the running one.
int runProgram(const ProgramSetup &setup);

} // namespace quillon
