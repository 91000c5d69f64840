#include "main/SettingsDialogs.h"

#include "base/IniFile.h"
#include "dialogs/EditorOptionsDialog.h"
#include "dialogs/HighlightingDialog.h"
#include "main/MainActions.h"
#include "main/SettingsStore.h"
#include "main/SettingsTarget.h"
#include "widgets/Prompts.h"

namespace quillon {

SettingsDialogs::SettingsDialogs(Prompts &prompts, IniSettingsStore &store)
    : m_prompts(prompts)
    , m_store(store)
{ }

SettingsDialogs::~SettingsDialogs() = default;

void SettingsDialogs::attach(SettingsTarget &target)
{
    const ActionTable &actions = target.actions();
    actions.bind(mainActions::toolsOptions, [this, &target] { editOptions(target); });
    actions.bind(mainActions::viewHighlighting, [this, &target] { editHighlighting(target); });
    // The switches wait for the dialog, which is made when it is first asked for.
    m_switches = m_store.loadHighlightingSwitches(m_switches);
    m_switchesRead = true;
    // The lists' painters follow the switches as they are now and each time they change.
    target.colourLists(m_switches);
    // A list whose switch is on takes the background the colours file keeps; without one, the
    // lists keep their own.
    const std::optional<Color32> background = m_store.listBackground();
    if (!background)
        return;
    if (m_switches.commandList)
        target.setListBackground(SettingsTarget::ColouredList::Commands, background);
    if (m_switches.variablesList)
        target.setListBackground(SettingsTarget::ColouredList::Variables, background);
}

HighlightingSwitches SettingsDialogs::switches() const
{
    if (!m_highlighting)
        return m_switches;
    return {m_highlighting->highlightCommandList(), m_highlighting->highlightVariablesList()};
}

EditorOptionsDialog &SettingsDialogs::optionsDialog(SettingsTarget &target)
{
    if (!m_options)
        m_options = new EditorOptionsDialog(m_prompts, &target.window());
    return *m_options;
}

HighlightingDialog &SettingsDialogs::highlightingDialog(SettingsTarget &target)
{
    if (!m_highlighting) {
        m_highlighting
            = new HighlightingDialog(m_prompts, m_store.paths().folder(), &target.window());
        if (m_switchesRead)
            m_highlighting->setSwitches(m_switches.commandList, m_switches.variablesList);
        QObject::connect(m_highlighting, &HighlightingDialog::switchesChanged, &target,
                         [this, &target] { target.colourLists(switches()); });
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

void SettingsDialogs::editOptions(SettingsTarget &target)
{
    EditorOptions options = target.editorOptions();
    CompletionSettings completion = target.completion();
    if (!optionsDialog(target).execute(&options, &completion))
        return;
    target.applyEditorOptions(options);
    target.setCompletion(completion);
    try {
        // The values as the editor holds them.
        m_store.saveEditorOptions(target.editorOptions(), target.completion());
    } catch (const IniWriteError &e) {
        report(&target.window(), {e.message()});
    }
}

void SettingsDialogs::editHighlighting(SettingsTarget &target)
{
    HighlightingDialog &dialog = highlightingDialog(target);
    const EditorColors before = target.editorColors();
    Color32 background = before.background;
    Color32 activeLine = before.activeLine;
    const bool accepted = dialog.execute(target.attributes(), background, activeLine);
    QStringList failures;
    if (accepted) {
        target.applyEditorColors({background, activeLine});
        // A list whose switch is off goes back to the window colour.
        target.setListBackground(SettingsTarget::ColouredList::Commands,
                                 dialog.highlightCommandList() ? std::optional(background)
                                                               : std::nullopt);
        target.setListBackground(SettingsTarget::ColouredList::Variables,
                                 dialog.highlightVariablesList() ? std::optional(background)
                                                                 : std::nullopt);
        try {
            m_store.saveColours(target.attributes(), {background, activeLine});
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
    report(&target.window(), failures);
    target.window().raise();
    target.window().activateWindow();
}

} // namespace quillon
