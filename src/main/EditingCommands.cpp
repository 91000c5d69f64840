#include "main/EditingCommands.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/KeyStrokes.h"
#include "base/SettingsValues.h"
#include "editor/ScriptEditor.h"
#include "main/MainWindow.h"
#include "widgets/ActionIcons.h"
#include "widgets/Prompts.h"

#include <QAction>

#include <optional>

namespace quillon {

namespace {

constexpr quint16 vkSlash = 0xBF; // the slash key of a US keyboard
const QString startHint = QStringLiteral("Start Recording Macro");
const QString stopHint = QStringLiteral("Stop Recording Macro");

QString bookmarkAction(int n)
{
    return QStringLiteral("Bookmark") + QString::number(n);
}

} // namespace

const QStringList &EditingCommands::actionNames()
{
    static const QStringList names = [] {
        QStringList list {QStringLiteral("FormatLowerCase1"), QStringLiteral("FormatUpperCase1"),
                          QStringLiteral("SearchGoto1"), QStringLiteral("ToolsRecordMacro1"),
                          QStringLiteral("ToolsPlayMacro1")};
        for (int n = 0; n < 10; ++n)
            list << bookmarkAction(n);
        return list;
    }();
    return names;
}

EditingCommands::EditingCommands(MainWindow &window)
    : m_window(window)
{
    for (int n = 0; n < 10; ++n) {
        QAction *a = action(bookmarkAction(n));
        connect(a, &QAction::triggered, this, [this, a, n] {
            m_window.guarded([this, a, n] { a->setChecked(toggleBookmark(n)); });
        });
    }
    bind(QStringLiteral("FormatLowerCase1"), &EditingCommands::lowerCase);
    bind(QStringLiteral("FormatUpperCase1"), &EditingCommands::upperCase);
    bind(QStringLiteral("SearchGoto1"), &EditingCommands::gotoLine);
    bind(QStringLiteral("ToolsRecordMacro1"), &EditingCommands::recordMacro);
    bind(QStringLiteral("ToolsPlayMacro1"), &EditingCommands::playMacro);

    ScriptEditor *e = editor();
    // The marks' buttons follow every placing and clearing, whoever does it: these actions, the
    // editor's own bookmark keys, or an edit that deletes a marked line.
    connect(e, &ScriptEditor::bookmarkPlaced, this, [this](int n) {
        if (n >= 0 && n <= 9)
            action(bookmarkAction(n))->setChecked(true);
    });
    connect(e, &ScriptEditor::bookmarkCleared, this, [this](int n) {
        if (n >= 0 && n <= 9)
            action(bookmarkAction(n))->setChecked(false);
    });
    connect(e, &ScriptEditor::keyDownEvent, this, &EditingCommands::editorKeyDown);
    connect(&m_recorder, &MacroRecorder::stateChanged, this,
            &EditingCommands::recorderStateChanged);
}

EditingCommands::~EditingCommands() = default;

ScriptEditor *EditingCommands::editor() const
{
    return m_window.editor();
}

QAction *EditingCommands::action(const QString &name) const
{
    return m_window.action(name);
}

void EditingCommands::bind(const QString &name, void (EditingCommands::*handler)())
{
    connect(action(name), &QAction::triggered, this,
            [this, handler] { m_window.guarded([this, handler] { (this->*handler)(); }); });
}

bool EditingCommands::toggleBookmark(int n)
{
    ScriptEditor &e = *editor();
    int column = 0;
    int line = 0;
    if (e.getBookmark(n, column, line)) {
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
    ScriptEditor &e = *editor();
    if (e.selLength() == 0)
        return;
    const QString text = e.selText();
    e.replaceSelText(upper ? asciiUpper(text) : asciiLower(text));
}

void EditingCommands::gotoLine()
{
    ScriptEditor &e = *editor();
    const QString current = QString::number(e.caretY());
    // A cancelled box answers its default: the caret goes to column 1 of its own line.
    const QString answer = m_window.prompts()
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
    ScriptEditor &e = *editor();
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
    ScriptEditor &e = *editor();
    m_recorder.playbackMacro(e);
    e.setFocus();
}

void EditingCommands::recorderStateChanged(MacroRecorder::State state)
{
    // While recording, the menu entry and the tool button show the stop image and hint.
    if (state == MacroRecorder::State::Playing)
        return;
    const bool recording = state == MacroRecorder::State::Recording;
    QAction *a = action(QStringLiteral("ToolsRecordMacro1"));
    a->setIcon(actionIcon(recording ? QStringLiteral("ToolsRecordMacroStop")
                                    : QStringLiteral("ToolsRecordMacro1")));
    a->setToolTip(recording ? stopHint : startHint);
    a->setStatusTip(recording ? stopHint : startHint);
}

void EditingCommands::editorKeyDown(EditorKeyDown &event)
{
    // Ctrl+/ toggles line comments as a second key of the action. The key is left to the editor,
    // which binds nothing to it by default.
    if (event.vk == vkSlash && event.shift == ksCtrl)
        action(QStringLiteral("FormatToggleComment1"))->trigger();
}

} // namespace quillon
