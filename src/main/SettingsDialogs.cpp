#include "main/SettingsDialogs.h"

#include "base/IniFile.h"
#include "dialogs/EditorOptionsDialog.h"
#include "dialogs/HighlightingDialog.h"
#include "main/CommandInserter.h"
#include "main/MainActions.h"
#include "main/MainWindow.h"
#include "main/SettingsStore.h"
#include "widgets/Prompts.h"

namespace quillon {

SettingsDialogs::SettingsDialogs(Prompts &prompts, IniSettingsStore &store)
    : m_prompts(prompts)
    , m_store(store)
{ }

SettingsDialogs::~SettingsDialogs() = default;

void SettingsDialogs::attach(MainWindow &window)
{
    const ActionTable &actions = window.actionTable();
    actions.bind(mainActions::toolsOptions, [this, &window] { editOptions(window); });
    actions.bind(mainActions::viewHighlighting, [this, &window] { editHighlighting(window); });
    // The switches wait for the dialog, which is made when it is first asked for.
    m_switches = m_store.loadHighlightingSwitches(m_switches);
    m_switchesRead = true;
    // The lists' painters follow the switches as they are now and each time they change.
    window.colourLists(m_switches);
    // A list whose switch is on takes the background the colours file keeps; without one, the
    // lists keep their own.
    const std::optional<Color32> background = m_store.listBackground();
    if (!background)
        return;
    if (m_switches.commandList)
        window.setListBackground(MainWindow::ColouredList::Commands, background);
    if (m_switches.variablesList)
        window.setListBackground(MainWindow::ColouredList::Variables, background);
}

HighlightingSwitches SettingsDialogs::switches() const
{
    if (!m_highlighting)
        return m_switches;
    return {m_highlighting->highlightCommandList(), m_highlighting->highlightVariablesList()};
}

EditorOptionsDialog &SettingsDialogs::optionsDialog(MainWindow &window)
{
    if (!m_options)
        m_options = new EditorOptionsDialog(m_prompts, &window);
    return *m_options;
}

HighlightingDialog &SettingsDialogs::highlightingDialog(MainWindow &window)
{
    if (!m_highlighting) {
        m_highlighting = new HighlightingDialog(m_prompts, m_store.paths().folder(), &window);
        if (m_switchesRead)
            m_highlighting->setSwitches(m_switches.commandList, m_switches.variablesList);
        QObject::connect(m_highlighting, &HighlightingDialog::switchesChanged, &window,
                         [this, &window] { window.colourLists(switches()); });
    }
    return *m_highlighting;
}

void SettingsDialogs::report(QWidget *parent, const QStringList &failures)
{
    QStringList shown;
    for (const QString &failure : failures) {
        if (!shown.contains(failure)) {
            shown << failure;
            m_prompts.showError(parent, failure);
        }
    }
}

void SettingsDialogs::editOptions(MainWindow &window)
{
    const std::optional<EditorOptions> current = window.editorOptions();
    if (!current)
        return;
    EditorOptions options = *current;
    CompletionSettings completion = window.commandInserter().completion();
    if (!optionsDialog(window).execute(&options, &completion))
        return;
    window.applyEditorOptions(options);
    window.commandInserter().setCompletion(completion);
    try {
        // The values as the editor holds them.
        m_store.saveEditorOptions(window.editorOptions().value_or(options),
                                  window.commandInserter().completion());
    } catch (const IniWriteError &e) {
        report(&window, {e.message()});
    }
}

void SettingsDialogs::editHighlighting(MainWindow &window)
{
    HighlightingDialog &dialog = highlightingDialog(window);
    const EditorColors before = window.editorColors();
    Color32 background = before.background;
    Color32 activeLine = before.activeLine;
    const bool accepted = dialog.execute(window.attributes(), background, activeLine);
    QStringList failures;
    if (accepted) {
        window.applyEditorColors({background, activeLine});
        // A list whose switch is off goes back to the window colour.
        window.setListBackground(MainWindow::ColouredList::Commands,
                                 dialog.highlightCommandList() ? std::optional(background)
                                                               : std::nullopt);
        window.setListBackground(MainWindow::ColouredList::Variables,
                                 dialog.highlightVariablesList() ? std::optional(background)
                                                                 : std::nullopt);
        try {
            m_store.saveColours(window.attributes(), {background, activeLine});
        } catch (const IniWriteError &e) {
            failures << e.message();
        }
    }
    try {
        // The next start takes the background from Editor.ini after the colours file: keep it
        // the one just chosen.
        m_store.saveHighlightingSwitches(switches(),
                                         accepted ? std::optional(background) : std::nullopt);
    } catch (const IniWriteError &e) {
        failures << e.message();
    }
    report(&window, failures);
    window.raise();
    window.activateWindow();
}

} // namespace quillon
