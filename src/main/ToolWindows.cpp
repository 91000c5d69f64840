/*
 * Builds the Tools menu's windows as ToolWindow entries and keeps them once made.
 * programToolWindows gives each entry a factory and a show function, and gives the two tool
 * editors a close check. ToolWindows::make then calls each factory once with the main window and
 * binds the entry's action to show that window. At the program's end, closeForProgramEnd asks the
 * visible windows in list order and stops at the first that refuses. destroy then deletes them
 * through QPointer, so a window already deleted is skipped.
 */
#include "main/ToolWindows.h"

#include "commands/CommandEditor.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/ShortcutDialog.h"
#include "commands/ToolEditorWindow.h"
#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/ItemsPane.h"
#include "main/MainActions.h"
#include "main/SettingsTarget.h"
#include "main/WindowHooks.h"
#include "platform/WindowQueries.h"
#include "tools/HandleFinder.h"
#include "tools/SnippetEditor.h"
#include "tools/SnippetsPane.h"

#include <QGuiApplication>

namespace quillon {

ToolWindow toolEditorWindow(ActionName action,
                            std::function<ToolEditorWindow *(QWidget &main)> make)
{
    return {
        .action = action,
        .make =
            [make = std::move(make)](QWidget &main) {
                ToolEditorWindow *window = make(main);
                // Shows the main window again when the editor closes; the connection ends with
                // either object.
                QObject::connect(window, &ToolEditorWindow::closed, &main, &QWidget::show);
                return window;
            },
        .show = [](QWidget &window) { static_cast<ToolEditorWindow &>(window).showEditor(); },
        .closeForProgramEnd =
            [](QWidget &window) {
                return static_cast<ToolEditorWindow &>(window).closeForProgramEnd();
            },
    };
}

std::vector<ToolWindow> programToolWindows(const ToolWindowParts &parts)
{
    using namespace mainActions;
    ScriptEditor &editor = *parts.documents.editor();
    return {
        // The command editor opens the command database and publishes it to the Commands pane,
        // whose first command is then focused (none is after later publishing).
        toolEditorWindow(toolsCommandEditor,
                         [parts, &editor](QWidget &main) {
                             auto *window = new CommandEditor(
                                 {.reference = parts.reference,
                                  .attributes = parts.attributes,
                                  .prompts = parts.prompts,
                                  .scriptFont = [&editor]() -> std::optional<FontSetting> {
                                      // Read at each call, so the command editor gets the script
                                      // editor's font as it is then, not as it was when the window
                                      // was made.
                                      return editor.options().font;
                                  }},
                                 &main);
                             // Registers the tree so it follows the list switches, whether they
                             // were given before or are given later.
                             parts.settingsTarget.setCommandEditor(*window);
                             parts.itemsPane.commandsView()->focusRow(0);
                             return window;
                         }),
        // The snippet editor opens "CodeSnippets.dat" and fills the Snippets pane; its insert
        // button works while a document is open.
        toolEditorWindow(
            toolsCodeSnippets,
            [parts, &editor](QWidget &main) {
                WindowSettingsStore &settings = parts.settings;
                SnippetsPane &pane = *parts.itemsPane.snippetsPane();
                auto *window = new SnippetEditor(
                    {.prompts = parts.prompts,
                     .attributes = parts.attributes,
                     .userCommands = &parts.reference.userCommands(),
                     .loadSorted
                     = [&settings](bool current) { return settings.loadSnippetsSorted(current); },
                     .saveSorted
                     = [&settings](bool sorted) { settings.saveSnippetsSorted(sorted); },
                     .mainEditor = [&editor] { return &editor; },
                     .insertText
                     = [&editor](const QString &text) { insertTextAtCaret(editor, text); },
                     .mirror
                     = [&pane](SnippetTree &tree, bool startUp) { pane.mirror(tree, startUp); }},
                    &main);
                // Takes the insert button's state from the documents open now; the connection
                // keeps it in step after that.
                window->setDocumentOpen(parts.documents.hasDocuments());
                QObject::connect(&parts.documents, &DocumentTabs::documentStateChanged, window,
                                 &SnippetEditor::setDocumentOpen);
                return window;
            }),
        {.action = toolsHandleFinder,
         .make =
             [&prompts = parts.prompts](QWidget &main) {
                 // The handle finder gets a window-system helper chosen by the running Qt
                 // platform's name.
                 return new HandleFinder(main, prompts,
                                         createWindowSystem(QGuiApplication::platformName()));
             },
         .show = [](QWidget &finder) { static_cast<HandleFinder &>(finder).showFinder(); },
         .closeForProgramEnd = {}},
        {.action = toolsFindCmdByShortcut,
         .make = [](QWidget &main) { return new ShortcutDialog(main); },
         .show = [](QWidget &dialog) { static_cast<ShortcutDialog &>(dialog).showModal(); },
         .closeForProgramEnd = {}},
    };
}

ToolWindows::ToolWindows(std::vector<ToolWindow> list)
    : m_list(std::move(list))
{ }

ToolWindows::~ToolWindows() = default;

void ToolWindows::make(QWidget &main, const ActionTable &actions)
{
    for (const ToolWindow &entry : m_list) {
        // Each factory runs once; the window is stored at the same index as its entry, which is
        // how closeForProgramEnd pairs a window with its close check.
        QWidget *window = entry.make(main);
        m_made.emplace_back(window);
        // The lambda keeps its own copy of the show function and the window pointer, so it does
        // not depend on the entry staying alive.
        actions.bind(
            entry.action, [show = entry.show, window] { show(*window); }, window);
    }
}

bool ToolWindows::closeForProgramEnd()
{
    // An index loop because the two vectors are read in step; before make, m_made is empty and the
    // result is true.
    for (size_t i = 0; i < m_made.size(); ++i) {
        QWidget *window = m_made[i];
        const auto &close = m_list[i].closeForProgramEnd;
        // A deleted window (a null QPointer), one with no close check, or one that is hidden is
        // passed over; the first refusal returns at once, so later windows are not asked.
        if (window && close && window->isVisible() && !close(*window))
            return false;
    }
    return true;
}

void ToolWindows::destroy()
{
    // Deleting a null pointer does nothing, so windows already destroyed elsewhere are skipped.
    for (const QPointer<QWidget> &made : m_made)
        delete made.data();
    // Once the list is cleared, find returns null again.
    m_made.clear();
}

} // namespace quillon
