#pragma once

#include "main/InfoPaneModel.h"
#include "main/PaneSize.h"
#include "main/WindowState.h"

#include <QStringList>
#include <QTabWidget>

#include <functional>

class QCheckBox;

namespace quillon {

class ActionTable;
class HighlighterAttributes;
class Prompts;
class ScriptEditor;
class SearchResultsView;
class UserCommands;
class VariablesView;

// The info pane below the documents: the Command Info page (the focused command's description,
// read-only, in the script editor's font), the Search Results page and the Variables page, whose
// two check boxes stand in the tab row while their page is in front, by InfoPaneModel's rules,
// with a close glyph at the row's right end. It stands in a splitter below the documents and
// keeps its height there; it binds its View entry on the window's action table and keeps the
// entry's check in step with the pane; and it reads and applies its part of the window's
// settings. Where its contents go (a file dropped on it, a variable's use, a search hit) and
// what the Only Show Declared Variables box changes are the window's business: it says so by
// signals and its pages' own.
class InfoPane : public QTabWidget
{
    Q_OBJECT

public:
    using Page = InfoPaneModel::Page;

    struct Setup
    {
        Prompts &prompts;
        const ActionTable &actions; // the window's: the pane's View entry
        const HighlighterAttributes &attributes; // the Variables page's colouring of the uses
        const UserCommands *userCommands; // the same, for the user's commands
    };

    InfoPane(const Setup &setup, QWidget *parent = nullptr);

    ScriptEditor *commandInfo() const { return m_commandInfo; }
    SearchResultsView *searchResults() const { return m_searchResults; }
    VariablesView *variablesView() const { return m_variablesView; }

    Page currentPage() const { return Page(currentIndex()); }
    // Brings the page to the front and shows the pane.
    void showPage(Page page);
    // Hides the pane, as its close glyph does.
    void closePane();

    // The Command Info page's text, and its font, which is the script editor's.
    void showDescription(const QString &description);
    void setDescriptionFont(const FontSetting &font);

    // Whether the Variables page lists only the declared variables.
    bool onlyDeclaredVariables() const;

    // The pane's height as the window is built, in a splitter whose two panes have `room`.
    void setBuiltRoom(int room);

    // The pane's part of the settings: whether it is shown, its height, and the Variables page's
    // two boxes.
    void storeSettings(WindowLayout &layout, ViewSwitches &view) const;
    void applySettings(const WindowLayout &layout, const ViewSwitches &view);

Q_SIGNALS:
    // The Only Show Declared Variables box changed, by a click or by the settings.
    void onlyDeclaredChanged(bool onlyDeclared);
    // Files dropped on the Command Info page: they open as if dropped on the editor.
    void filesDropped(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPages(const Setup &setup);
    void createTabRow();
    bool guarded(const std::function<void()> &handler);
    void setShown(bool shown);
    void placeVariablesBoxes();
    void pageChanged();

    Prompts &m_prompts;
    const ActionTable &m_actions;
    PaneSize m_height;
    ScriptEditor *m_commandInfo = nullptr;
    SearchResultsView *m_searchResults = nullptr;
    VariablesView *m_variablesView = nullptr;
    QCheckBox *m_sortVariablesBox = nullptr;
    QCheckBox *m_onlyDeclaredBox = nullptr;
};

} // namespace quillon
