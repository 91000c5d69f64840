#pragma once

#include "editor/CompletionSettings.h"
#include "editor/EditorOptions.h"
#include "main/WindowState.h"

#include <QObject>

#include <optional>

class QWidget;

namespace quillon {

class ActionTable;
class CommandEditor;
class CommandInserter;
class CommandsView;
class HighlighterAttributes;
class ScriptEditor;
class VariablesView;

// What the Options and Highlighting commands read from the main window and set in it, as values:
// the script editor's options and its two colours, the completion settings, the highlighting
// attributes, and the colouring and background of the Commands and Variables lists (and of the
// command editor's tree once it is made). The dialogs never reach into the widgets.
class SettingsTarget : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        QWidget &window; // the parent of the dialogs, brought back to the front after them
        const ActionTable &actions; // the window's: the two commands are bound on it
        ScriptEditor &editor;
        HighlighterAttributes &attributes;
        CommandInserter &inserter; // keeps the completion settings
        CommandsView &commandsView;
        VariablesView &variablesView;
    };

    explicit SettingsTarget(const Setup &setup);

    QWidget &window() const { return m_window; }
    const ActionTable &actions() const { return m_actions; }
    HighlighterAttributes &attributes() const { return m_attributes; }

    // The script editor's options, and the same applied to it.
    EditorOptions editorOptions() const;
    void applyEditorOptions(const EditorOptions &options);
    // The completion settings as last loaded or set.
    const CompletionSettings &completion() const;
    void setCompletion(const CompletionSettings &completion);
    // The script editor's two colours of the highlighting settings.
    EditorColors editorColors() const;
    void applyEditorColors(const EditorColors &colors);

    // The highlighting's list switches: the Commands pane and the command editor's tree (also
    // when it is made later), and the Variables pane, colour their names while theirs is on.
    void colourLists(HighlightingSwitches on);
    // A list's background: the colour given, or the window colour (also for "None").
    enum class ColouredList { Commands, Variables };
    void setListBackground(ColouredList list, std::optional<Color32> color);
    // The command editor, once made: its tree follows the switches from then on.
    void setCommandEditor(CommandEditor &editor);

Q_SIGNALS:
    // Options were applied to the script editor: the Command Info pane takes its font.
    void editorFontChanged(const FontSetting &font);

private:
    void colourCommandEditor();

    QWidget &m_window;
    const ActionTable &m_actions;
    ScriptEditor &m_editor;
    HighlighterAttributes &m_attributes;
    CommandInserter &m_inserter;
    CommandsView &m_commandsView;
    VariablesView &m_variablesView;
    CommandEditor *m_commandEditor = nullptr;
    std::optional<HighlightingSwitches> m_listColouring; // once given
};

} // namespace quillon
