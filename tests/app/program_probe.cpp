// The program started in a process of its own, for the tests in which a later start becomes the
// running instance: its window can only be made on its own process's main thread.
//     app_program_probe INSTANCE_FOLDER SETTINGS_FOLDER HAND_OFF_TIMEOUT [FILE ...]
// The files are its command line, taken against its current folder. Once its window is shown it
// prints "tabs: " and the captions of its tabs joined by '|', and closes the window. Then it
// prints each box and question it was shown as "asked: " and the text, and exits with the
// program's exit code.
#include "app/Program.h"
#include "main/DocumentTabs.h"
#include "main/MainWindow.h"

#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>

#include <cstdio>

using namespace quillon;

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr,
                     "usage: app_program_probe INSTANCE_FOLDER SETTINGS_FOLDER "
                     "HAND_OFF_TIMEOUT [FILE ...]\n");
        return 64;
    }
    ScriptedPrompts prompts;
    ProgramSetup setup;
    setup.arguments = arguments.mid(3);
    setup.currentFolder = QDir::currentPath();
    setup.prompts = &prompts;
    setup.instanceNames = SingleInstanceNames::inFolder(arguments.at(0));
    setup.settingsPaths = SettingsPaths::inFolder(arguments.at(1));
    setup.handOffTimeout = arguments.at(2).toInt();
    setup.runLoop = [](MainWindow &window) {
        QStringList tabs;
        for (int i = 0; i < window.documents()->tabBar()->count(); ++i)
            tabs << window.documents()->tabBar()->tabText(i);
        std::printf("tabs: %s\n", qPrintable(tabs.join(u'|')));
        std::fflush(stdout);
        return window.close() ? 0 : 3;
    };
    const int code = runProgram(setup);
    for (const QString &text : std::as_const(prompts.asked))
        std::printf("asked: %s\n", qPrintable(text));
    return code;
}
