#include "main/CompletionProposals.h"

#include "editor/CompletionPopup.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "platform/KeyCodes.h"
#include "widgets/FontSettings.h"
#include "widgets/SystemColors.h"

#include <QApplication>
#include <QKeyEvent>

namespace quillon {

namespace {

// A font without a name is the application's, in the stored size and style.
QFont fontOf(const FontSetting &setting)
{
    return fontFromSetting(setting, QApplication::font());
}

constexpr quint8 shiftBit = 1;

} // namespace

CompletionProposals::CompletionProposals(ScriptEditor &editor, const CompletionSettings &settings,
                                         const HighlighterAttributes &attributes, Sources sources)
    : m_editor(editor)
    , m_settings(settings)
    , m_attributes(attributes)
    , m_sources(std::move(sources))
    , m_commands(new CompletionPopup(editor))
    , m_labels(new CompletionPopup(editor))
{
    m_commands->setObjectName(QStringLiteral("SynCompletionProposal1"));
    m_labels->setObjectName(QStringLiteral("SynCompletionProposal2"));
    // The labels and variables list has a look of its own, which no setting changes.
    CompletionPopup::Look look;
    look.font = QApplication::font();
    look.font.setPointSize(8);
    look.text = QColor(0x00, 0x00, 0x80); // navy
    look.background = QApplication::palette().color(QPalette::Base);
    look.kindColumn = true;
    m_labels->setLook(look);
    m_labels->setLimitToMatchedText(true);

    // A chosen command goes in through the Commands pane: block commands as their two lines,
    // in lower case when the option says so.
    m_commands->onChosen = [this](QString &text, int shownCount) {
        if (shownCount >= 1 && m_sources.insertCommand && m_sources.insertCommand(text))
            text.clear();
    };
    editor.installEventFilter(this);
}

CompletionProposals::~CompletionProposals()
{
    m_editor.removeEventFilter(this);
}

bool CompletionProposals::openCommands(CompletionPopup::Opening opening)
{
    m_labels->cancel();
    CompletionPopup::Look look;
    look.lines = m_settings.numberOfLines;
    look.width = m_settings.width;
    look.font = fontOf(m_settings.font);
    look.text = colorFromValue(m_settings.font.color).value_or(Qt::black);
    look.background
        = colorFromValue(m_settings.color).value_or(QApplication::palette().color(QPalette::Base));
    m_commands->setLook(look);
    m_commands->setLimitToMatchedText(m_settings.limitToMatchedText);
    m_commands->setItems(
        commandItems(m_sources.commandNames ? m_sources.commandNames() : QStringList()));
    return m_commands->activate(opening);
}

bool CompletionProposals::openLabelsAndVariables()
{
    m_commands->cancel();
    const auto color = [this](int index) { return m_attributes.attribute(index).foreground; };
    const LabelVariableColors colors {color(HighlighterAttributes::IdentifierAttri),
                                      color(HighlighterAttributes::LabelAttri),
                                      color(HighlighterAttributes::DeclaredVarsAttri)};
    m_labels->setItems(
        labelVariableItems(m_sources.variableNames ? m_sources.variableNames() : QStringList(),
                           m_sources.labelNames ? m_sources.labelNames() : QStringList(), colors));
    return m_labels->activate();
}

bool CompletionProposals::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_editor)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const VirtualKey vk = virtualKeyFromEvent(*key);
    if (vk.vk == 0 || isModifierKey(vk.vk))
        return false;

    if (type == QEvent::KeyRelease) {
        // Auto-invoke: a letter or End released, at most with Shift, at the end of the line's first
        // word.
        const bool keyFits = vk.vk == 0x23 || (vk.vk >= 0x41 && vk.vk <= 0x5A);
        if (m_settings.autoInvoke && keyFits && (vk.shift & ~shiftBit) == 0
            && !m_commands->isActive() && !m_labels->isActive()
            && autoInvokeAt(m_editor.lineText(), m_editor.caretX() - 1))
            openCommands(CompletionPopup::Opening::ByItself);
        return false;
    }

    // Only the shortcut's own key press is taken; every other key, whatever character it types,
    // goes on to the editor.
    const ShortCut pressed = shortCutFromVirtualKey(vk);
    const bool commands = pressed == m_settings.commandShortCut;
    const bool labels = !commands && pressed == m_settings.labelShortCut;
    if (!commands && !labels)
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (commands)
        openCommands();
    else
        openLabelsAndVariables();
    return true;
}

} // namespace quillon
