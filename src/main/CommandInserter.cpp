/*
 * Inserts the Commands pane's commands into the script editor and feeds the completion lists. The
 * constructor gives CompletionProposals four sources: the reference's completion names, the label
 * and variable names read from the panes' models at call time, and an insert callback that goes
 * through insertCommandNamed. insertCommandNamed focuses the matching pane row, then runs
 * insertFocusedCommand. insertFocusedCommand reads that focused row and replaces the insertion
 * place in the editor.
 */
#include "main/CommandInserter.h"

#include "base/AsciiText.h"
#include "commands/CommandLookup.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/TreeModel.h"
#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "main/CompletionProposals.h"
#include "main/ScanResultPanes.h"
#include "widgets/Guard.h"

namespace quillon {

CommandInserter::CommandInserter(const Setup &setup)
    : m_editor(setup.editor)
    , m_reference(setup.reference)
    , m_commandsView(setup.commandsView)
{
    CompletionProposals::Sources sources;
    sources.commandNames = [this] { return m_reference.completionNames(); };
    // The views are captured by reference and read each time a list opens, so they must outlive
    // this object.
    sources.variableNames = [&variables = setup.variables] {
        QStringList names;
        for (const VariableGroup &group : variables.variablesModel().groups())
            names << group.name;
        return names;
    };
    sources.labelNames = [&labels = setup.labels] {
        QStringList names;
        for (const ScannedLabel &label : labels.labelsModel().labels())
            names << label.name;
        return names;
    };
    sources.insertCommand = [this](const QString &name) { return insertCommandNamed(name); };
    m_proposals = std::make_unique<CompletionProposals>(m_editor, m_completion, setup.attributes,
                                                        std::move(sources));
    connect(&m_commandsView, &CommandsView::commandActivated, this,
            [this, &prompts = setup.prompts, &window = setup.window] {
                runGuarded(prompts, &window, [this] { insertFocusedCommand(); });
            });
}

CommandInserter::~CommandInserter() = default;

bool CommandInserter::insertCommandNamed(const QString &name)
{
    const CommandTree &pane = m_reference.pane();
    // Only top-level rows are searched, and the first ASCII case-insensitive match wins.
    for (int row = 0; row < pane.topLevelCount(); ++row) {
        if (asciiEqualsNoCase(pane.topLevelNode(row)->data.name, name)) {
            // The row must be focused first, because insertFocusedCommand inserts whatever row is
            // focused.
            m_commandsView.focusRow(row);
            insertFocusedCommand();
            return true;
        }
    }
    return false;
}

void CommandInserter::insertFocusedCommand()
{
    const CommandTree::Node *command = m_commandsView.focusedCommand();
    if (!command)
        return;
    ScriptEditor &e = m_editor;
    const auto [from, to, pad] = insertionPlace(e);
    const CommandInsertion insertion = buildCommandInsertion(
        command->data.name, pad, from.x(), int(e.options().tabWidth), completeInLowercase());
    // The start index is taken before the replace, where the inserted text will begin.
    const int start = e.rowColToCharIndex(from);
    // One undo block, so a single undo removes the whole insertion.
    e.beginUndoBlock();
    e.replaceText(from, to, insertion.text);
    e.endUndoBlock();
    // A positive caretColumn puts the caret on the row after from's, e.g. column 3 with from.y() 5
    // gives {3, 6}.
    if (insertion.caretColumn > 0) {
        e.setCaretXY({insertion.caretColumn, from.y() + 1});
    } else {
        // The name holds no line break: one character index per code unit.
        e.setCaretXY(e.charIndexToRowCol(start + int(insertion.text.size())));
    }
    e.setFocus();
}

} // namespace quillon
