#pragma once

#include "base/Error.h"
#include "editor/ScriptEditor.h"
#include "main/MainWindow.h"
#include "main/WindowHooks.h"
#include "support/Parts.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace quillon {

// Hooks that record what the window asks of them, in one shared log.
struct RecordingHooks : WindowSettingsStore, ScanThreads, RecentFiles
{
    QStringList log;
    QString failSave; // the saver that throws ("saveAtClose")

    // What loadSettings hands the window, as a change of what the window gave it; what the
    // window gave saveAtClose and start.
    std::function<void(WindowSettings &)> changeSettings;
    std::optional<WindowSettings> savedLayout;
    ScanPanes *panes = nullptr;

    void loadHighlighting(HighlighterAttributes &, EditorColors &) override
    {
        log << QStringLiteral("loadHighlighting");
    }
    void loadRecentFiles() override { log << QStringLiteral("loadRecentFiles"); }
    bool storedSettings = false; // what hasStoredSettings says
    bool hasStoredSettings() override { return storedSettings; }
    void loadSettings(WindowSettings &settings) override
    {
        log << QStringLiteral("loadSettings");
        if (changeSettings)
            changeSettings(settings);
    }
    void saveAtClose(const WindowSettings &settings) override
    {
        savedLayout = settings;
        save(QStringLiteral("saveAtClose"));
    }
    void start(ScanPanes &scanPanes) override
    {
        panes = &scanPanes;
        log << QStringLiteral("start threads");
    }
    void signal() override { log << QStringLiteral("signal threads"); }
    void stop() override { log << QStringLiteral("stop threads"); }
    void add(const QString &path) override { log << QStringLiteral("recent ") + path; }

private:
    void save(const QString &what)
    {
        log << what;
        if (what == failSave)
            throw Error(QStringLiteral("Unable to write to Editor.ini"));
    }
};

// A main window over a temporary settings folder, with scripted prompts and recording hooks. It
// is the window alone: the parts the program makes beside it (search, settings dialogs) are not
// there to handle their actions. The tool windows are, as the window makes them itself at the
// end of its start-up, from the list programToolWindows that its close walks too.
struct WindowFixture
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    RecordingHooks hooks;
    std::unique_ptr<MainWindow> window;
    bool deferStartUp = false; // as the program makes its window

    MainWindow &make(const QStringList &documents = {})
    {
        MainWindowSetup setup;
        setup.prompts = &prompts;
        setup.paths = SettingsPaths::inFolder(dir.path());
        setup.settings = &hooks;
        setup.scanThreads = &hooks;
        setup.recentFiles = &hooks;
        setup.documents = documents;
        setup.deferStartUp = deferStartUp;
        window = std::make_unique<MainWindow>(setup);
        return *window;
    }

    // make, then the window shown and active, with the focus in its script editor.
    void makeActive()
    {
        make();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        editor().setFocus();
    }
    ScriptEditor &editor() { return *window->editor(); }
};

} // namespace quillon
