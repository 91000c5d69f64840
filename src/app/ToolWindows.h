#pragma once

#include "main/WindowHooks.h"

#include <QPointer>

#include <memory>

namespace quillon {

class HandleFinder;
class Prompts;
class ShortcutDialog;
class WindowSystem;

// The main window's commands that open the tool windows made at start-up: the handle finder
// and the find-command-by-shortcut dialog. The other commands whose work lives elsewhere do
// nothing here.
class ToolWindows : public CommandHooks
{
public:
    // Makes the windows as children of the main window, which takes them with it.
    void create(QWidget &main, Prompts &prompts, std::unique_ptr<WindowSystem> windows);

    void run(const QString &name, QWidget &window, ScriptEditor *editor) override;

    HandleFinder *handleFinder() const;
    ShortcutDialog *shortcutDialog() const;

private:
    QPointer<HandleFinder> m_finder;
    QPointer<ShortcutDialog> m_shortcut;
};

} // namespace quillon
