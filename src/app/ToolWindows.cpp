#include "app/ToolWindows.h"

#include "commands/ShortcutDialog.h"
#include "main/MainActions.h"
#include "platform/WindowSystem.h"
#include "tools/HandleFinder.h"

namespace quillon {

void ToolWindows::create(QWidget &main, Prompts &prompts, std::unique_ptr<WindowSystem> windows)
{
    m_finder = new HandleFinder(main, prompts, std::move(windows));
    m_shortcut = new ShortcutDialog(main);
}

HandleFinder *ToolWindows::handleFinder() const
{
    return m_finder;
}

ShortcutDialog *ToolWindows::shortcutDialog() const
{
    return m_shortcut;
}

void ToolWindows::run(const QString &name, QWidget &, ScriptEditor *)
{
    if (name == mainActions::toolsHandleFinder && m_finder)
        m_finder->showFinder();
    else if (name == mainActions::toolsFindCmdByShortcut && m_shortcut)
        m_shortcut->showModal();
}

} // namespace quillon
