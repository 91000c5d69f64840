/*
 * Passes settings values between the Options and Highlighting dialogs and the main window's
 * widgets. Editor options and colours go through the script editor, and completion settings go
 * through the command inserter. List colouring and backgrounds are set on the Commands and
 * Variables views, and on the command editor's tree. The list switches are kept once given, so a
 * command editor set later takes them at once; before any switches are given, setting it colours
 * nothing.
 */
#include "main/SettingsTarget.h"

#include "commands/CommandEditor.h"
#include "commands/CommandsView.h"
#include "editor/ScriptEditor.h"
#include "main/CommandInserter.h"
#include "main/ScanResultPanes.h"
#include "widgets/SystemColors.h"

#include <QApplication>

namespace quillon {

namespace {

// The items are painted on the viewport, so updating it makes the delegates paint again with their
// new colouring or palette.
void repaint(QAbstractItemView &view)
{
    view.viewport()->update();
}

} // namespace

SettingsTarget::SettingsTarget(const Setup &setup)
    : QObject(&setup.window)
    , m_window(setup.window)
    , m_actions(setup.actions)
    , m_editor(setup.editor)
    , m_attributes(setup.attributes)
    , m_inserter(setup.inserter)
    , m_commandsView(setup.commandsView)
    , m_variablesView(setup.variablesView)
{ }

EditorOptions SettingsTarget::editorOptions() const
{
    return m_editor.options();
}

void SettingsTarget::applyEditorOptions(const EditorOptions &options)
{
    m_editor.applyOptions(options);
    emit editorFontChanged(options.font);
}

const CompletionSettings &SettingsTarget::completion() const
{
    return m_inserter.completion();
}

void SettingsTarget::setCompletion(const CompletionSettings &completion)
{
    m_inserter.setCompletion(completion);
}

EditorColors SettingsTarget::editorColors() const
{
    // The background lives in the editor's options, which is why applyEditorColors has to apply
    // the whole options again to change it.
    return {m_editor.options().color, m_editor.activeLineColor()};
}

void SettingsTarget::applyEditorColors(const EditorColors &colors)
{
    // Starts from the options as they are now, so that only the colour changes and every other
    // option stays as applied.
    EditorOptions options = m_editor.options();
    options.color = colors.background;
    m_editor.applyOptions(options);
    m_editor.setActiveLineColor(colors.activeLine);
}

void SettingsTarget::colourLists(HighlightingSwitches on)
{
    m_listColouring = on;
    m_commandsView.nameDelegate().setColoured(on.commandList);
    repaint(m_commandsView);
    colourCommandEditor();
    m_variablesView.delegate().setColoured(on.variablesList);
    repaint(m_variablesView);
}

void SettingsTarget::setCommandEditor(CommandEditor &editor)
{
    m_commandEditor = &editor;
    colourCommandEditor();
}

void SettingsTarget::colourCommandEditor()
{
    // Needs both the editor and the switches; whichever of setCommandEditor and colourLists comes
    // second does the colouring.
    if (!m_commandEditor || !m_listColouring)
        return;
    m_commandEditor->nameDelegate().setColoured(m_listColouring->commandList);
    repaint(*m_commandEditor->commandTree());
}

void SettingsTarget::setListBackground(ColouredList list, std::optional<Color32> color)
{
    QAbstractItemView &view = list == ColouredList::Commands
        ? static_cast<QAbstractItemView &>(m_commandsView)
        : static_cast<QAbstractItemView &>(m_variablesView);
    const QColor window = QApplication::palette().color(QPalette::Base);
    QPalette palette = view.palette();
    // A value that does not convert to a colour falls back to the application palette's base
    // colour, the same as no colour at all.
    palette.setColor(QPalette::Base, color ? colorFromValue(*color).value_or(window) : window);
    view.setPalette(palette);
    repaint(view);
}

} // namespace quillon
