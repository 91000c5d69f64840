#include "main/CommandStatus.h"

#include "commands/CommandLookup.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/TreeModel.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace quillon {

CommandStatus::CommandStatus(const Setup &setup)
    : QObject(&setup.window)
    , m_statusBar(setup.statusBar)
    , m_documents(setup.documents)
    , m_reference(setup.reference)
    , m_commandsView(setup.commandsView)
    , m_autoSelect(setup.autoSelect)
    , m_infoPane(setup.infoPane)
    , m_prompts(setup.prompts)
    , m_window(setup.window)
{
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(&m_statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel") + QString::number(i));
        panel->setFixedWidth(50);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The panel is as wide as its text and the bevel: no indent may push the text out.
        panel->setIndent(0);
        panel->setMargin(0);
        m_statusBar.addWidget(panel);
        m_panels[i] = panel;
    }
    // After a key the editor's command has run once the signal has returned.
    ScriptEditor *editor = m_documents.editor();
    connect(editor, &ScriptEditor::keyDownEvent, this,
            [this] { QTimer::singleShot(0, this, [this] { guarded([this] { update(); }); }); });
    editor->viewport()->installEventFilter(this);
    connect(&m_documents, &DocumentTabs::currentDocumentChanged, this,
            [this] { guarded([this] { update(); }); });
}

bool CommandStatus::guarded(const std::function<void()> &handler)
{
    return runGuarded(m_prompts, &m_window, handler);
}

bool CommandStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_documents.editor()->viewport())
        guarded([this] { update(); });
    return QObject::eventFilter(watched, event);
}

void CommandStatus::setPanel(int index, const QString &text, int extra)
{
    QLabel *panel = m_panels[index];
    panel->setText(text);
    // Cleared with no extra the panel is 0 wide; an empty syntax still takes its extra.
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + extra);
}

void CommandStatus::update()
{
    if (!m_statusBar.isVisibleTo(&m_window) && !m_infoPane.isVisibleTo(&m_window))
        return;
    const ScriptEditor *e = m_documents.editor();
    if (!e)
        return;
    const CommandTree &pane = m_reference.pane();
    const CommandLookup found = lookupCommands(pane, e->lineText());
    if (found.outcome == CommandLookup::Keep)
        return;
    if (found.outcome == CommandLookup::Clear) {
        setPanel(0, QString(), 0);
        setPanel(1, QString(), 0);
        return;
    }
    setPanel(0, found.names.join(u' '), 5);
    if (found.names.size() != 1) {
        setPanel(1, QString(), 0);
        return;
    }
    const CommandRecord &command = pane.topLevelNode(found.row)->data;
    if (m_autoSelect.isChecked())
        m_commandsView.focusRow(found.row);
    // Without a description the panel is cleared; a description whose first line holds no more
    // than the name shows an empty syntax in a panel 2 pixels wide.
    setPanel(1, commandSyntax(command.name, command.description),
             command.description.isEmpty() ? 0 : 2);
}

} // namespace quillon
