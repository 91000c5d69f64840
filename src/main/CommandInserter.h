#pragma once

#include "editor/CompletionSettings.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace quillon {

class CommandReference;
class CommandsView;
class CompletionProposals;
class HighlighterAttributes;
class LabelsView;
class Prompts;
class ScriptEditor;
class VariablesView;

// Commands going into the script: the Commands pane's focused command at the caret (a double
// click or Enter in the pane), and the script editor's completion lists, whose command list
// inserts its choice the same way and whose other list offers the Labels and Variables panes'
// names. Keeps the completion settings. Goes before the editor it watches.
class CommandInserter : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        ScriptEditor &editor;
        const CommandReference &reference; // the pane's tree and the completion names
        CommandsView &commandsView;
        LabelsView &labels;
        VariablesView &variables;
        const HighlighterAttributes &attributes;
        Prompts &prompts;
        QWidget &window; // the parent of the messages
    };

    explicit CommandInserter(const Setup &setup);
    ~CommandInserter() override;

    // Inserts the pane's focused command into the script at the caret.
    void insertFocusedCommand();
    // Inserts the Commands pane's command of that name (ASCII case ignored) as a double click on
    // it does; false when the pane has none.
    bool insertCommandNamed(const QString &name);

    // The completion settings as last loaded or set; with "Complete in lowercase" commands are
    // inserted in lower case.
    const CompletionSettings &completion() const { return m_completion; }
    void setCompletion(const CompletionSettings &completion) { m_completion = completion; }
    bool completeInLowercase() const { return m_completion.completeInLowercase; }
    void setCompleteInLowercase(bool lower) { m_completion.completeInLowercase = lower; }
    // The script editor's completion lists.
    CompletionProposals &completionProposals() const { return *m_proposals; }

private:
    ScriptEditor &m_editor;
    const CommandReference &m_reference;
    CommandsView &m_commandsView;
    CompletionSettings m_completion;
    // Goes before the editor it watches.
    std::unique_ptr<CompletionProposals> m_proposals;
};

} // namespace quillon
