#pragma once

#include "dialogs/SearchContext.h"

#include <QObject>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace quillon {

class ActionTable;
class DocumentTabs;
class FindDialog;
class Prompts;
class ReplaceDialog;
class SearchResultsView;
struct FindResult;

// What the search commands work on: the main window's documents and its Search Results pane.
struct SearchCommandsSetup
{
    DocumentTabs &documents;
    SearchResultsView &results;
    const ActionTable &actions; // the window's: the four commands are bound on it
    Prompts &prompts;
    QWidget &window; // the owner, and the parent of the dialogs and messages
};

// The Search menu of the main window: Find, Find in Files and Replace open their dialogs with
// the selection or the word at the caret, Find Next repeats the last find or replace, and the
// Search Results pane leads to a hit. The dialogs, the search flags and the editor's engines
// live here for the whole run. Made after the window, as its child; binds the four commands on
// the window's actions. Results found in the documents ask for their pane (resultsShown).
class SearchCommands : public QObject, public SearchTarget
{
    Q_OBJECT

public:
    explicit SearchCommands(const SearchCommandsSetup &setup);
    ~SearchCommands() override;

    void find();
    void findInFiles();
    void replace();
    void findNext();
    // Stores the shown document, shows the hit's one and selects the hit; nothing for a
    // document closed since the search.
    void goToResult(const FindResult &row);

    SearchContext &context() { return m_context; }
    FindDialog &findDialog() const { return *m_find; }
    ReplaceDialog &replaceDialog() const { return *m_replace; }
    // Shows a dialog modally (tests replace it).
    std::function<void(QDialog &)> showModal;

    int searchReplace(const QString &search, const QString &replacement,
                      SearchOptionSet options) override;
    void findInDocuments(bool grouped) override;

Q_SIGNALS:
    // The Search Results pane holds new results: it is to be shown, in front.
    void resultsShown();

private:
    // The selection, else the word at the caret; and whether there is a selection.
    std::pair<QString, bool> seed() const;

    DocumentTabs &m_documents;
    SearchResultsView &m_results;
    Prompts &m_prompts;
    QWidget &m_window;
    SearchContext m_context;
    FindDialog *m_find = nullptr;
    ReplaceDialog *m_replace = nullptr;
};

} // namespace quillon
