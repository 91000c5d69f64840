#include "main/SettingsDialogs.h"

#include "base/IniFile.h"
#include "commands/CommandEditor.h"
#include "commands/CommandsView.h"
#include "dialogs/EditorOptionsDialog.h"
#include "dialogs/HighlightingDialog.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "main/MainActions.h"
#include "main/MainWindow.h"
#include "main/ScanResultPanes.h"
#include "main/SettingsStore.h"
#include "widgets/Prompts.h"
#include "widgets/SystemColors.h"

#include <QApplication>

namespace quillon {

namespace {

// A list's background: the colour given (the window colour for "None"), or the window colour.
void setListBackground(QAbstractItemView *list, std::optional<Color32> color)
{
    if (!list)
        return;
    const QColor window = QApplication::palette().color(QPalette::Base);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, color ? colorFromValue(*color).value_or(window) : window);
    list->setPalette(palette);
    list->viewport()->update();
}

} // namespace

SettingsDialogs::SettingsDialogs(Prompts &prompts, const SettingsPaths &paths)
    : m_prompts(prompts)
    , m_paths(paths)
{ }

SettingsDialogs::~SettingsDialogs() = default;

void SettingsDialogs::attach(MainWindow &window)
{
    const ActionTable &actions = window.actionTable();
    actions.bind(mainActions::toolsOptions, [this, &window] { editOptions(window); });
    actions.bind(mainActions::viewHighlighting, [this, &window] { editHighlighting(window); });
    // The switches wait for the dialog, which is made when it is first asked for.
    const IniFile editorIni(m_paths.editorIni());
    m_switches
        = {editorIni.readBool(u"Highlighting", u"HLCmdList", m_switches.commandList),
           editorIni.readBool(u"Highlighting", u"HLVarList", m_switches.variablesList), true};
    // The lists' painters read the switches as they are now and each time they change; the
    // command editor's tree once the window's start-up has made it.
    followSwitches(window);
    QObject::connect(&window, &MainWindow::startUpDone, &window,
                     [this, &window] { followSwitches(window); });
    // A list whose switch is on takes the background the colours file keeps; without one, the
    // lists keep their own.
    const IniFile customHL(m_paths.customHL());
    if (!customHL.valueExists(u"Whitespace", u"Background"))
        return;
    const Color32 background
        = Color32(customHL.readInteger(u"Whitespace", u"Background", qint32(Color::Window)));
    if (m_switches.commandList)
        setListBackground(window.commandsView(), background);
    if (m_switches.variablesList)
        setListBackground(window.findChild<VariablesView *>(), background);
}

SettingsDialogs::Switches SettingsDialogs::switches() const
{
    if (!m_highlighting)
        return m_switches;
    return {m_highlighting->highlightCommandList(), m_highlighting->highlightVariablesList(), true};
}

void SettingsDialogs::followSwitches(MainWindow &window)
{
    const Switches on = switches();
    const auto colour = [](QAbstractItemView *view, bool on) {
        if (!view)
            return;
        if (auto *names = dynamic_cast<CommandNameDelegate *>(view->itemDelegate()))
            names->setColoured(on);
        else if (auto *uses = dynamic_cast<VariableUseDelegate *>(view->itemDelegate()))
            uses->setColoured(on);
        view->viewport()->update();
    };
    colour(window.commandsView(), on.commandList);
    if (CommandEditor *editor = window.commandEditor())
        colour(editor->commandTree(), on.commandList);
    colour(window.findChild<VariablesView *>(), on.variablesList);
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
        m_highlighting = new HighlightingDialog(m_prompts, m_paths.folder(), &window);
        if (m_switches.read)
            m_highlighting->setSwitches(m_switches.commandList, m_switches.variablesList);
        QObject::connect(m_highlighting, &HighlightingDialog::switchesChanged, &window,
                         [this, &window] { followSwitches(window); });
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
    ScriptEditor *editor = window.editor();
    if (!editor)
        return;
    EditorOptions options = editor->options();
    CompletionSettings completion = window.completion();
    if (!optionsDialog(window).execute(&options, &completion))
        return;
    editor->applyOptions(options);
    if (auto *info = window.findChild<ScriptEditor *>(QStringLiteral("seInfo"))) {
        EditorOptions infoOptions = info->options();
        infoOptions.font = options.font;
        info->applyOptions(infoOptions);
    }
    window.setCompletion(completion);
    try {
        // The values as the editor holds them.
        IniFile(m_paths.editorIni()).update([&](IniDocument &ini) {
            IniSettingsStore::writeEditorOptions(ini, editor->options(), window.completion());
        });
    } catch (const IniWriteError &e) {
        report(&window, {e.message()});
    }
}

void SettingsDialogs::colorLists(MainWindow &window, Color32 background)
{
    HighlightingDialog &dialog = highlightingDialog(window);
    // A list whose switch is off goes back to the window colour.
    setListBackground(window.commandsView(),
                      dialog.highlightCommandList() ? std::optional(background) : std::nullopt);
    setListBackground(window.findChild<VariablesView *>(),
                      dialog.highlightVariablesList() ? std::optional(background) : std::nullopt);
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
        colorLists(window, background);
        try {
            window.attributes().saveToFile(m_paths.customHL());
            IniFile(m_paths.customHL()).update([&](IniDocument &ini) {
                ini.setValue(u"Whitespace", u"Background", colorToIntegerText(background));
                ini.setValue(u"ActiveLine", u"Background", colorToIntegerText(activeLine));
            });
        } catch (const IniWriteError &e) {
            failures << e.message();
        }
    }
    try {
        IniFile(m_paths.editorIni()).update([&](IniDocument &ini) {
            ini.setValue(u"Highlighting", u"HLCmdList", boolToText(dialog.highlightCommandList()));
            ini.setValue(u"Highlighting", u"HLVarList",
                         boolToText(dialog.highlightVariablesList()));
            // The next start takes the background from here before the colours file: keep it
            // the one just chosen.
            if (accepted)
                ini.setValue(u"Options", u"Color", colorToIntegerText(background));
        });
    } catch (const IniWriteError &e) {
        failures << e.message();
    }
    report(&window, failures);
    window.raise();
    window.activateWindow();
}

} // namespace quillon
