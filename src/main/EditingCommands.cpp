#include "main/EditingCommands.h"

#include "base/Error.h"
#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"
#include "editor/ScriptEditor.h"
#include "editor/TextEditCommands.h"
#include "main/MainActions.h"
#include "widgets/ActionIcons.h"
#include "widgets/Prompts.h"

#include <QAction>

#include <optional>

namespace quillon {

namespace {

namespace KeyCode {
constexpr quint16 Slash = 0xBF; // the slash key of a US keyboard
} // namespace KeyCode
const QString startHint = QStringLiteral("Start Recording Macro");
const QString stopHint = QStringLiteral("Stop Recording Macro");

} // namespace

EditingCommands::EditingCommands(const Setup &setup)
    : m_editor(setup.editor)
    , m_actions(setup.actions)
    , m_prompts(setup.prompts)
    , m_window(setup.window)
{
    using namespace mainActions;
    for (int n = 0; n < 10; ++n) {
        QAction *a = &m_actions[bookmarks[n]];
        m_actions.bind(
            bookmarks[n], [this, a, n] { a->setChecked(toggleBookmark(n)); }, this);
    }
    m_actions.bind(
        formatLowerCase, [this] { lowerCase(); }, this);
    m_actions.bind(
        formatUpperCase, [this] { upperCase(); }, this);
    m_actions.bind(
        searchGoto, [this] { gotoLine(); }, this);
    m_actions.bind(
        toolsRecordMacro, [this] { recordMacro(); }, this);
    m_actions.bind(
        toolsPlayMacro, [this] { playMacro(); }, this);

    ScriptEditor *e = &m_editor;
    // The marks' buttons follow every placing and clearing, whoever does it: these actions, the
    // editor's own bookmark keys, or an edit that deletes a marked line.
    connect(e, &ScriptEditor::bookmarkPlaced, this, [this](int n) {
        if (n >= 0 && n <= 9)
            m_actions[mainActions::bookmarks[n]].setChecked(true);
    });
    connect(e, &ScriptEditor::bookmarkCleared, this, [this](int n) {
        if (n >= 0 && n <= 9)
            m_actions[mainActions::bookmarks[n]].setChecked(false);
    });
    connect(e, &ScriptEditor::keyDownEvent, this, &EditingCommands::editorKeyDown);
    connect(&m_recorder, &MacroRecorder::stateChanged, this,
            &EditingCommands::recorderStateChanged);
}

EditingCommands::~EditingCommands() = default;

bool EditingCommands::toggleBookmark(int n)
{
    ScriptEditor &e = m_editor;
    int column = 0;
    int line = 0;
    if (e.bookmark(n, column, line)) {
        e.clearBookmark(n);
        if (line == e.caretY())
            return false;
    }
    e.setBookmark(n, e.caretX(), e.caretY());
    return true;
}

void EditingCommands::lowerCase()
{
    convertSelection(false);
}

void EditingCommands::upperCase()
{
    convertSelection(true);
}

void EditingCommands::convertSelection(bool upper)
{
    changeSelectionCase(m_editor, upper);
}

void EditingCommands::gotoLine()
{
    ScriptEditor &e = m_editor;
    const QString current = QString::number(e.caretY());
    // A cancelled box answers its default: the caret goes to column 1 of its own line.
    const QString answer = m_prompts
                               .inputText(&m_window, QStringLiteral("Go to Line Number"),
                                          QStringLiteral("Enter line number:"), current)
                               .value_or(current);
    const std::optional<qint32> line = parseInteger(answer);
    if (!line)
        throw Error(QStringLiteral("''%1'' is not a valid integer value").arg(answer));
    e.gotoLineAndCenter(*line);
}

void EditingCommands::recordMacro()
{
    ScriptEditor &e = m_editor;
    switch (m_recorder.state()) {
    case MacroRecorder::State::Stopped:
        m_recorder.recordMacro(e);
        break;
    case MacroRecorder::State::Recording:
        m_recorder.stop();
        break;
    case MacroRecorder::State::Playing:
        return;
    }
    e.setFocus();
}

void EditingCommands::playMacro()
{
    ScriptEditor &e = m_editor;
    m_recorder.playbackMacro(e);
    e.setFocus();
}

void EditingCommands::recorderStateChanged(MacroRecorder::State state)
{
    // While recording, the menu entry and the tool button show the stop image and hint.
    if (state == MacroRecorder::State::Playing)
        return;
    const bool recording = state == MacroRecorder::State::Recording;
    QAction *a = &m_actions[mainActions::toolsRecordMacro];
    a->setIcon(actionIcon(recording ? QStringLiteral("ToolsRecordMacroStop")
                                    : QString(mainActions::toolsRecordMacro)));
    a->setToolTip(recording ? stopHint : startHint);
    a->setStatusTip(recording ? stopHint : startHint);
}

void EditingCommands::editorKeyDown(EditorKeyDown &event)
{
    // Ctrl+/ toggles line comments as a second key of the action. The key is left to the editor,
    // which binds nothing to it by default.
    if (event.vk == KeyCode::Slash && event.shift == KeyMod::Ctrl)
        m_actions[mainActions::formatToggleComment].trigger();
}

} // namespace quillon
