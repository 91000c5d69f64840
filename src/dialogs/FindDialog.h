#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QTabWidget;

namespace quillon {

class Prompts;
class SearchTarget;
struct SearchContext;

// The find dialog, "Find Text": the Find page searches the shown script from the editor, the
// Find in Files page searches every open document into the Search Results pane. It keeps the
// program's search flags in step with its option controls, and remembers the option states of
// the last confirmed search: a showing that ends without a search puts them back.
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    enum Page { FindPage = 0, FindInFilesPage = 1 };

    FindDialog(SearchContext &context, SearchTarget &target, Prompts &prompts,
               QWidget *parent = nullptr);
    ~FindDialog() override;

    // The main window's presets before a showing.
    void setFindText(const QString &text);
    void setFindInFilesText(const QString &text);
    void setScope(int index); // 0 Global, 1 Selected text
    void setPage(Page page);

    // Repeats the last Find-page search from the caret over the whole document (no entire
    // scope, no selection only), with the editor's current engine.
    void findNext();

    QStringList history() const { return m_history; }
    QString findText() const { return m_findText; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Radio
    {
        QButtonGroup *group = nullptr;
        int tag = 0;
    };
    struct Check
    {
        QCheckBox *box = nullptr;
        int tag = 0;
    };
    std::pair<QGridLayout *, QGroupBox *> startPage(Page which, QWidget *page);
    QWidget *makeFindPage();
    QWidget *makeFindInFilesPage();
    void flagsFromPage(int page);
    void pageChanged(int index);
    void confirm();
    void saveControlState();
    void restoreControlState();
    void addToFindHistory(const QString &text);
    bool reportError(const QString &error);

    SearchContext &m_context;
    SearchTarget &m_target;
    Prompts &m_prompts;
    QTabWidget *m_pages = nullptr;
    QComboBox *m_comboFind = nullptr;
    QComboBox *m_comboFindInFiles = nullptr;
    // In restore order: cbCase1, cbCase2, cbWholeWords1, cbWholeWords2, cbRegEx1, cbRegEx2,
    // cbGroupResults.
    enum { Case1, Case2, Whole1, Whole2, RegEx1, RegEx2, GroupResults, CheckCount };
    std::array<Check, CheckCount> m_checks;
    enum { Direction, Origin, Scope, RadioCount };
    std::array<Radio, RadioCount> m_radios;
    int m_tag = 0; // 1 once this showing carried out a search
    int m_lastPage = FindPage;
    QString m_findText;
    QString m_findInFilesText;
    QStringList m_history;
};

} // namespace quillon
