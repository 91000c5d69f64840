#pragma once

#include "widgets/ActionTable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace quillon {

class CommandReference;
class DocumentTabs;
class HighlighterAttributes;
class ItemsPane;
class Prompts;
class SettingsTarget;
class ToolEditorWindow;
class WindowSettingsStore;

// One window of the Tools menu: the command that shows it, how it is made (hidden, as a child
// of the main window, with whatever it follows), how it is shown, and what it asks while it is
// open when the program ends.
struct ToolWindow
{
    ActionName action;
    std::function<QWidget *(QWidget &main)> make;
    std::function<void(QWidget &window)> show;
    // False keeps the program running; none: the window just goes with the main window.
    std::function<bool(QWidget &window)> closeForProgramEnd;
};

// A tool editor (the command or the snippet editor): shown by its command, the main window
// shown again when it closes, its edits written (or their loss accepted) at the program's end.
ToolWindow toolEditorWindow(ActionName action,
                            std::function<ToolEditorWindow *(QWidget &main)> make);

// What the program's tool windows are made with: the main window's parts.
struct ToolWindowParts
{
    CommandReference &reference;
    HighlighterAttributes &attributes;
    Prompts &prompts;
    WindowSettingsStore &settings;
    DocumentTabs &documents; // the script editor the tools insert into
    ItemsPane &itemsPane; // the Commands and Snippets panes
    SettingsTarget &settingsTarget; // the lists' colouring
};

// The tool windows of the Tools menu (the command editor, the snippet editor, the handle finder
// and the find-command-by-shortcut dialog), in the order the program's end asks them. A new
// tool window is one more entry.
std::vector<ToolWindow> programToolWindows(const ToolWindowParts &parts);

// The main window's tool windows, made together at the end of start-up and asked in the list's
// order when the program ends.
class ToolWindows
{
public:
    explicit ToolWindows(std::vector<ToolWindow> list);
    ~ToolWindows();

    // Makes each window, and binds its command on the main window's actions.
    void make(QWidget &main, const ActionTable &actions);
    // Closes each open window because the program ends; false when one stays open.
    bool closeForProgramEnd();
    // Deletes the windows, in the list's order: they work on parts that go before the main window's
    // widgets.
    void destroy();

    // The window of that type, once made; null before.
    template<class Window>
    Window *find() const
    {
        for (const QPointer<QWidget> &made : m_made) {
            if (auto *window = qobject_cast<Window *>(made.data()))
                return window;
        }
        return nullptr;
    }

private:
    std::vector<ToolWindow> m_list;
    std::vector<QPointer<QWidget>> m_made; // in the list's order
};

} // namespace quillon
