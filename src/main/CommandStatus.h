#pragma once

#include <QObject>

#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QWidget;

namespace quillon {

class CommandReference;
class CommandsView;
class DocumentTabs;
class Prompts;

// The status bar's lookup of the caret line's first word: its two panels show the commands the
// word leads to and, for a single one, its syntax; with Auto Select on, the Commands pane focuses
// that command too. The lookup follows the user through the script: after each key the editor
// has processed, after each click in the editor, and when another document is shown.
class CommandStatus : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        QStatusBar &statusBar; // takes the two panels
        DocumentTabs &documents;
        const CommandReference &reference;
        CommandsView &commandsView;
        const QAction &autoSelect; // View > Auto Select
        // The lookup works while the status bar or this pane shows it (the pane shows the focused
        // command's description).
        const QWidget &infoPane;
        Prompts &prompts;
        QWidget &window;
    };

    explicit CommandStatus(const Setup &setup);

    // Looks the caret line up now.
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPanel(int index, const QString &text, int extra);
    bool guarded(const std::function<void()> &handler);

    QStatusBar &m_statusBar;
    DocumentTabs &m_documents;
    const CommandReference &m_reference;
    CommandsView &m_commandsView;
    const QAction &m_autoSelect;
    const QWidget &m_infoPane;
    Prompts &m_prompts;
    QWidget &m_window;
    QLabel *m_panels[2] = {};
};

} // namespace quillon
