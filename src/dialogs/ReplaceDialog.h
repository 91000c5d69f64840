#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace quillon {

class Prompts;
class SearchTarget;
struct SearchContext;

// The replace dialog, "Replace Text": replaces in the shown script one occurrence at a time or
// all at once, optionally asking before each. A confirmed replace leaves Replace (and, from
// Replace All, ReplaceAll) in the search flags, so that Find Next repeats it. Every close puts
// the option controls back to the states of the last confirmed replace.
class ReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    ReplaceDialog(SearchContext &context, SearchTarget &target, Prompts &prompts,
                  QWidget *parent = nullptr);
    ~ReplaceDialog() override;

    // The main window's presets before a showing.
    void setFindText(const QString &text);
    void setScope(int index); // 0 Global, 1 Selected text

    // The replacement box's text as it is now (Find Next replaces with it).
    QString replaceText() const;
    QStringList findHistory() const { return m_findHistory; }
    QStringList replaceHistory() const { return m_replaceHistory; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm(bool all);
    void saveControlState();
    void restoreControlState();

    SearchContext &m_context;
    SearchTarget &m_target;
    Prompts &m_prompts;
    QComboBox *m_comboFind = nullptr;
    QComboBox *m_comboReplace = nullptr;
    // In restore order: cbCase, cbWholeWords, cbRegEx, cbPrompt.
    enum { Case, WholeWords, RegEx, Prompt, CheckCount };
    std::array<QCheckBox *, CheckCount> m_checks {};
    // The prompt box starts checked and is committed and restored like the others.
    std::array<int, CheckCount> m_checkTags {0, 0, 0, 1};
    QRadioButton *m_forward = nullptr;
    QRadioButton *m_backward = nullptr;
    int m_directionTag = 0;
    QButtonGroup *m_origin = nullptr;
    QButtonGroup *m_scope = nullptr;
    int m_originTag = 0;
    int m_scopeTag = 0;
    QString m_findText;
    QString m_replaceText;
    QStringList m_findHistory;
    QStringList m_replaceHistory;
};

} // namespace quillon
