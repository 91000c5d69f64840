/*
 * Makes the handle finder and the shortcut dialog from the main window, then binds the two tools
 * commands of its action table so that each opens its window; the getters return the pointers as
 * stored.
 */
#include "app/ToolWindows.h"

#include "commands/ShortcutDialog.h"
#include "main/MainActions.h"
#include "main/MainWindow.h"
#include "platform/WindowSystem.h"
#include "tools/HandleFinder.h"

namespace quillon {

void ToolWindows::create(MainWindow &main, Prompts &prompts, std::unique_ptr<WindowSystem> windows)
{
    m_finder = new HandleFinder(main, prompts, std::move(windows));
    m_shortcut = new ShortcutDialog(main);
    const ActionTable &actions = main.actionTable();
    // The lambdas reach the windows through this, so the ToolWindows object must outlive the bound
    // actions.
    actions.bind(
        mainActions::toolsHandleFinder, [this] { m_finder->showFinder(); }, m_finder);
    actions.bind(
        mainActions::toolsFindCmdByShortcut, [this] { m_shortcut->showModal(); }, m_shortcut);
}

HandleFinder *ToolWindows::handleFinder() const
{
    return m_finder;
}

ShortcutDialog *ToolWindows::shortcutDialog() const
{
    return m_shortcut;
}

} // namespace quillon
