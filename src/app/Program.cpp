#include "app/Program.h"

#include "app/EndRequests.h"
#include "base/CommandLine.h"
#include "main/BackgroundScanThreads.h"
#include "main/MainWindow.h"
#include "main/RecentFileList.h"
#include "main/SearchCommands.h"
#include "main/SettingsDialogs.h"
#include "main/SettingsStore.h"
#include "main/SettingsTarget.h"
#include "widgets/Prompts.h"

#include <QApplication>

#include <cstdio>

namespace quillon {

namespace {

QString handOffFailure(const QStringList &arguments, const QString &currentFolder)
{
    const QStringList files = absoluteArguments(arguments, currentFolder);
    if (files.isEmpty())
        return QStringLiteral("Quillon is running but did not answer in time.");
    return QStringLiteral("Quillon is running but did not take these files in time; they were "
                          "not opened:\n")
        + files.join(u'\n');
}

} // namespace

int runProgram(const ProgramSetup &setup)
{
    Prompts &prompts = *setup.prompts;
    SingleInstance guard(setup.instanceNames);
    guard.setHandOffTimeout(setup.handOffTimeout);
    try {
        if (guard.start(setup.arguments, setup.currentFolder) == SingleInstance::Role::Second) {
            if (guard.handOffDelivered())
                return 0;
            // Nobody else would ever know that these files were not opened.
            const QString message = handOffFailure(setup.arguments, setup.currentFolder);
            std::fprintf(stderr, "%s\n", qPrintable(message));
            prompts.showError(nullptr, message);
            return 2;
        }
    } catch (const SingleInstanceError &e) {
        prompts.showError(nullptr, e.message());
        return 1;
    }

    // Later starts are answered from here on, also while a box about a start-up error is open;
    // their files wait until the window exists.
    guard.holdDeliveries(true);
    try {
        guard.listen();
    } catch (const SingleInstanceError &e) {
        prompts.showError(nullptr, e.message());
        return 1;
    }

    // The menus are always the window's own: asking the desktop for a global menu bar costs a
    // D-Bus round trip before the first paint, and the menu bar is made with the window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

    MainWindowSetup windowSetup;
    windowSetup.prompts = &prompts;
    windowSetup.paths
        = setup.settingsPaths ? *setup.settingsPaths : SettingsPaths::forThisProgram();
    RecentFileList recentFiles;
    IniSettingsStore settings(windowSetup.paths, recentFiles);
    windowSetup.settings = setup.settings ? setup.settings : &settings;
    windowSetup.recentFiles = setup.recentFiles ? setup.recentFiles : &recentFiles;
    BackgroundScanThreads scanThreads;
    windowSetup.scanThreads = setup.scanThreads ? setup.scanThreads : &scanThreads;
    windowSetup.documents = documentsFromArguments(setup.arguments, setup.currentFolder);
    // The parts beside the window outlive it; each binds its own commands on the window's
    // actions as it is made.
    SettingsDialogs settingsDialogs(prompts, settings);
    // What the first paint does not show waits until the window has painted.
    windowSetup.deferStartUp = true;
    MainWindow window(windowSetup);
    settingsDialogs.attach(window.settingsTarget());
    // The search comes with the rest of start-up (or with the first of its commands); after
    // that every action has its handler.
    QObject::connect(&window, &MainWindow::startUpDone, &window, [&] {
        auto *search = new SearchCommands(window.searchCommandsSetup());
        QObject::connect(search, &SearchCommands::resultsShown, &window,
                         &MainWindow::showSearchResults);
        window.actionTable().requireHandlers();
    });

    // Files handed over by later starts open once the windows exist.
    QObject::connect(&guard, &SingleInstance::openFileRequested, &window,
                     &MainWindow::openHandOffFile);
    QObject::connect(&guard, &SingleInstance::activateRequested, &window,
                     &MainWindow::activateFromHandOff);
    // From the start of the close later starts are told to wait for its answer: a file handed
    // over now could be dropped with the program. A cancelled close takes them again.
    QObject::connect(&window, &MainWindow::closeStarted, &guard,
                     [&guard] { guard.setClosing(true); });
    QObject::connect(&window, &MainWindow::closeCancelled, &guard,
                     [&guard] { guard.setClosing(false); });
    // Once the close is accepted no hand-off may arrive, and the program ends even while tool
    // windows are open. Files taken while a dialog was open that the close began under (the end
    // of the session does not wait for it) were never opened; their starts have ended, so this
    // one says so.
    QObject::connect(&window, &MainWindow::closeAccepted, &guard, [&guard, &window, &prompts] {
        guard.holdDeliveries(true);
        const QStringList unopened = guard.waitingFiles();
        if (!unopened.isEmpty()) {
            const QString message
                = QStringLiteral("Quillon is ending; these files handed over to it were not "
                                 "opened:\n")
                + unopened.join(u'\n');
            std::fprintf(stderr, "%s\n", qPrintable(message));
            prompts.showError(&window, message);
        }
        guard.stopAccepting();
    });
    QObject::connect(&window, &MainWindow::closeAccepted, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    guard.holdDeliveries(false);
    // SIGTERM, SIGHUP, SIGINT and the end of the session close the window as Exit does.
    EndRequests endRequests(window);

    window.show();
    return setup.runLoop ? setup.runLoop(window) : QApplication::exec();
}

} // namespace quillon
