/*
 * Runs the Search menu's commands against the document tabs. Find, Find in Files and Replace seed
 * their dialogs from the selection or the word at the caret. Find Next either hands over to the
 * find dialog or repeats a replace through searchReplace. The dialogs call back into this object,
 * as their SearchTarget, for replacing and for searching every document. A result row activated in
 * the Search Results pane comes back to goToResult, which finds its document by id.
 */
#include "main/SearchCommands.h"

#include "dialogs/EditorTextBuffer.h"
#include "dialogs/FindDialog.h"
#include "dialogs/FindResults.h"
#include "dialogs/ReplaceDialog.h"
#include "dialogs/SearchResultsView.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/MainActions.h"
#include "widgets/Prompts.h"

namespace quillon {

SearchCommands::SearchCommands(const SearchCommandsSetup &setup)
    : QObject(&setup.window)
    , m_documents(setup.documents)
    , m_results(setup.results)
    , m_prompts(setup.prompts)
    , m_window(setup.window)
    , m_find(new FindDialog(m_context, *this, m_prompts, &m_window))
    , m_replace(new ReplaceDialog(m_context, *this, m_prompts, &m_window))
{
    // The default blocks until the dialog closes.
    showModal = [](QDialog &dialog) { dialog.exec(); };
    connect(&m_results, &SearchResultsView::resultActivated, this,
            [this](const FindResult &row) { goToResult(row); });
    namespace a = mainActions;
    const ActionTable &actions = setup.actions;
    actions.bind(
        a::searchFind, [this] { find(); }, this);
    actions.bind(
        a::searchFindInFiles, [this] { findInFiles(); }, this);
    actions.bind(
        a::searchReplace, [this] { replace(); }, this);
    actions.bind(
        a::searchFindNext, [this] { findNext(); }, this);
}

SearchCommands::~SearchCommands() = default;

std::pair<QString, bool> SearchCommands::seed() const
{
    const ScriptEditor *editor = m_documents.editor();
    // No editor gives an empty text and no selection.
    if (!editor)
        return {};
    if (editor->selLength() > 0)
        return {editor->selText(), true};
    return {editor->wordAtCursor(), false};
}

void SearchCommands::find()
{
    const auto [text, selected] = seed();
    m_find->setFindText(text);
    // Scope 1 is chosen only when text is selected, 0 otherwise.
    m_find->setScope(selected ? 1 : 0);
    m_find->setPage(FindDialog::FindPage);
    showModal(*m_find);
}

void SearchCommands::findInFiles()
{
    m_find->setFindInFilesText(seed().first);
    m_find->setPage(FindDialog::FindInFilesPage);
    showModal(*m_find);
}

void SearchCommands::replace()
{
    const auto [text, selected] = seed();
    m_replace->setFindText(text);
    m_replace->setScope(selected ? 1 : 0);
    showModal(*m_replace);
}

// After a replace the replace is repeated, with the current engine's pattern (that of the last
// confirmed search, plain or regular expression) and the replacement box's text as it is now.
void SearchCommands::findNext()
{
    // The Replace flag in the shared options picks the path: without it, Find Next is the find
    // dialog's own.
    if (!(m_context.options & SearchOption::Replace)) {
        m_find->findNext();
        return;
    }
    const QString search = m_context.engine->pattern();
    // A result of zero or below, which includes having no editor or no documents, is reported as
    // not found.
    if (searchReplace(search, m_replace->replaceText(), m_context.options) <= 0)
        m_prompts.showInfo(&m_window, notFoundMessage(search));
}

int SearchCommands::searchReplace(const QString &search, const QString &replacement,
                                  SearchOptionSet options)
{
    ScriptEditor *editor = m_documents.editor();
    if (!editor || !m_documents.hasDocuments())
        return 0;
    EditorTextBuffer buffer(*editor);
    // Maps the prompt's four answers onto the replace engine's; anything outside the switch falls
    // through to Cancel.
    const auto prompt = [this](const QString &text) {
        switch (m_prompts.askReplace(&m_window,
                                     QStringLiteral("Replace this occurrence of '") + text
                                         + QStringLiteral("'?"))) {
        case Prompts::ReplaceAnswer::Yes:
            return ReplaceAnswer::Replace;
        case Prompts::ReplaceAnswer::No:
            return ReplaceAnswer::Skip;
        case Prompts::ReplaceAnswer::All:
            return ReplaceAnswer::ReplaceAll;
        case Prompts::ReplaceAnswer::Cancel:
            break;
        }
        return ReplaceAnswer::Cancel;
    };
    // emptyHit is passed by address, so the call can read and update it in the context that lives
    // for the whole run.
    return quillon::searchReplace(buffer, *m_context.engine, search, replacement, options, prompt,
                                  &m_context.emptyHit);
}

// The shown document's text is stored first (one copy); the others are read as their records
// hold them, without showing them.
void SearchCommands::findInDocuments(bool grouped)
{
    DocumentTabs &tabs = m_documents;
    // This must run before the loop, because the loop reads every document, the shown one
    // included, from its record.
    tabs.storeEditorState(tabs.currentIndex());
    QList<SearchedDocument> documents;
    const DocumentList &list = tabs.documents();
    documents.reserve(list.count());
    for (int i = 0; i < list.count(); ++i) {
        const Document &d = *list.at(i);
        documents.append({d.document.text(), d.fileName, d.caption, d.id});
    }
    m_results.showResults(quillon::findInDocuments(documents, *m_context.engine, grouped));
    emit resultsShown();
}

void SearchCommands::goToResult(const FindResult &row)
{
    DocumentTabs &tabs = m_documents;
    // The document is looked up by id rather than by tab index, so a tab closed since the search
    // gives -1 and nothing happens.
    const int index = tabs.documents().indexOfId(row.documentId);
    if (index < 0)
        return;
    // Also for the shown document: its state is stored and loaded again.
    tabs.selectDocument(index);
    ScriptEditor &editor = *tabs.editor();
    editor.gotoLineAndCenter(row.lineNo);
    int lead = 0;
    // row.col counts from after the line's leading controls and blanks. For "    x := 1" lead is
    // 4, so col 0 puts the 1-based caret at 5, on the x.
    trimControlsAndBlanks(editor.lineText(), &lead);
    editor.setCaretX(lead + row.col + 1);
    // Selects from the caret onwards, leaving the caret at the end of the hit.
    editor.setSelLength(row.hitLength);
    editor.setFocus();
}

} // namespace quillon
