#pragma once

#include "base/Error.h"
#include "main/MainWindow.h"
#include "main/WindowHooks.h"
#include "support/ScriptedPrompts.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quillon {

// Hooks that record what the window asks of them, in one shared log.
struct RecordingHooks : WindowSettingsStore, ScanThreads, RecentFiles, CommandHooks
{
    QStringList log;
    QString failSave; // the saver that throws ("saveRecentFiles" or "saveLayout")
    QString failCommand; // the command hook that throws

    void loadHighlighting(MainWindow &) override { log << QStringLiteral("loadHighlighting"); }
    void loadRecentFiles(MainWindow &) override { log << QStringLiteral("loadRecentFiles"); }
    void loadSettings(MainWindow &) override { log << QStringLiteral("loadSettings"); }
    void saveRecentFiles(MainWindow &) override { save(QStringLiteral("saveRecentFiles")); }
    void saveLayout(MainWindow &) override { save(QStringLiteral("saveLayout")); }
    void start(MainWindow &) override { log << QStringLiteral("start threads"); }
    void signal() override { log << QStringLiteral("signal threads"); }
    void stop() override { log << QStringLiteral("stop threads"); }
    void add(const QString &path) override { log << QStringLiteral("recent ") + path; }
    void run(MainWindow &, const QString &name) override
    {
        log << QStringLiteral("command ") + name;
        if (name == failCommand)
            throw Error(QStringLiteral("It went wrong."));
    }

private:
    void save(const QString &what)
    {
        log << what;
        if (what == failSave)
            throw Error(QStringLiteral("Unable to write to Editor.ini"));
    }
};

// A main window over a temporary settings folder, with scripted prompts and recording hooks.
struct WindowFixture
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    RecordingHooks hooks;
    std::unique_ptr<MainWindow> window;

    MainWindow &make(const QStringList &documents = {})
    {
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = SettingsPaths::inFolder(dir.path());
        setup.settings = &hooks;
        setup.scanThreads = &hooks;
        setup.recentFiles = &hooks;
        setup.commands = &hooks;
        setup.documents = documents;
        window = std::make_unique<MainWindow>(setup);
        return *window;
    }
};

} // namespace quillon
