#pragma once

#include <QPointer>

#include <memory>

namespace quillon {

class HandleFinder;
class MainWindow;
class Prompts;
class ShortcutDialog;
class WindowSystem;

// The tool windows made at start-up: the handle finder and the find-command-by-shortcut
// dialog, with the main window's commands that open them.
class ToolWindows
{
public:
    // Makes the windows as children of the main window, which takes them with it, and binds
    // their commands on its actions.
    void create(MainWindow &main, Prompts &prompts, std::unique_ptr<WindowSystem> windows);

    HandleFinder *handleFinder() const;
    ShortcutDialog *shortcutDialog() const;

private:
    QPointer<HandleFinder> m_finder;
    QPointer<ShortcutDialog> m_shortcut;
};

} // namespace quillon
