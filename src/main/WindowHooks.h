#pragma once

#include <QRect>
#include <QString>

namespace quillon {

class MainWindow;

// Reads and writes the window's part of Editor.ini: the recent files and the layout, view
// switches and options. The window calls these in its start-up and close order; the savers may
// throw quillon::Error (the window shows it and still ends). This default keeps everything as
// the window builds it.
class WindowSettingsStore
{
public:
    virtual ~WindowSettingsStore() = default;
    // CustomHL.ini: the attributes of the script colouring and the editor's two colours.
    virtual void loadHighlighting(MainWindow &) { }
    virtual void loadRecentFiles(MainWindow &) { }
    virtual void loadSettings(MainWindow &) { }
    virtual void saveRecentFiles(MainWindow &) { }
    virtual void saveLayout(MainWindow &) { }
    // The window's normal bounds while it is maximised and changes height.
    virtual void saveMaximisedBounds(MainWindow &, const QRect &) { }
};

// The background scanners of labels and variables. The window starts them once at the end of
// its start-up, wakes them after edits, tab changes and loads, and stops them once its close is
// accepted (labels first). A wake before the start (the command-line file is loaded before the
// scanners exist) does nothing. This default has no scanners.
class ScanThreads
{
public:
    virtual ~ScanThreads() = default;
    virtual void start(MainWindow &) { }
    virtual void signal() { }
    virtual void stop() { }
};

// The recent files list: a path just opened or saved under a new name moves to its top.
class RecentFiles
{
public:
    virtual ~RecentFiles() = default;
    virtual void add(const QString &) { }
};

// The window's commands whose work lives elsewhere (search, tools, highlighting, options); each
// gets its action's object name.
class CommandHooks
{
public:
    virtual ~CommandHooks() = default;
    virtual void run(MainWindow &, const QString &) { }
};

} // namespace quillon
