#pragma once

#include "editor/CompletionPopup.h"
#include "editor/CompletionSettings.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace quillon {

class HighlighterAttributes;
class ScriptEditor;

// The script editor's two completion lists: the commands, opened by its shortcut or, as a
// suggestion that changes nothing unless the user picks from it, by itself while the first word
// of a line is typed; and the labels and variables of the panes with
// $RESULT, opened by its shortcut. The command list takes its look and options from the settings
// each time it opens; the labels and variables list keeps its own font and colours.
//
// Each shortcut takes only its own key press: no other typed character is ever dropped.
class CompletionProposals : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        std::function<QStringList()> commandNames;
        // The names of the Variables and Labels panes in the order they are shown.
        std::function<QStringList()> variableNames;
        std::function<QStringList()> labelNames;
        // Inserts the command of the Commands pane by that name (ASCII case ignored) as a double
        // click there does, over the selected word; false when the pane has no such command.
        std::function<bool(const QString &)> insertCommand;
    };

    CompletionProposals(ScriptEditor &editor, const CompletionSettings &settings,
                        const HighlighterAttributes &attributes, Sources sources);
    ~CompletionProposals() override;

    CompletionPopup &commands() { return *m_commands; }
    CompletionPopup &labelsAndVariables() { return *m_labels; }
    bool openCommands(CompletionPopup::Opening opening = CompletionPopup::Opening::Asked);
    bool openLabelsAndVariables();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScriptEditor &m_editor;
    const CompletionSettings &m_settings;
    const HighlighterAttributes &m_attributes;
    Sources m_sources;
    CompletionPopup *m_commands;
    CompletionPopup *m_labels;
};

} // namespace quillon
