#pragma once

#include "dialogs/SearchContext.h"

#include <QObject>
#include <QString>

#include <functional>

class QDialog;

namespace quillon {

class FindDialog;
class MainWindow;
class Prompts;
class ReplaceDialog;
struct FindResult;

// The Search menu of the main window: Find, Find in Files and Replace open their dialogs with
// the selection or the word at the caret, Find Next repeats the last find or replace, and the
// Search Results pane leads to a hit. The dialogs, the search flags and the editor's engines
// live here for the whole run. Made after the window, as its child; binds the four commands on
// the window's actions.
class SearchCommands : public QObject, public SearchTarget
{
    Q_OBJECT

public:
    SearchCommands(MainWindow &window, Prompts &prompts);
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

private:
    // The selection, else the word at the caret; and whether there is a selection.
    std::pair<QString, bool> seed() const;

    MainWindow &m_window;
    Prompts &m_prompts;
    SearchContext m_context;
    FindDialog *m_find = nullptr;
    ReplaceDialog *m_replace = nullptr;
};

} // namespace quillon
