#include "editor/KeyDispatcher.h"

#include "editor/BookmarkCommands.h"
#include "editor/CaretCommands.h"
#include "editor/MacroRecorder.h"
#include "editor/ScriptEditor.h"
#include "editor/SelectionCommands.h"
#include "editor/TextEditCommands.h"
#include "editor/ViewCommands.h"

#include <QKeyEvent>

namespace quillon {

namespace {

bool sameKey(quint16 vk, quint8 shift, VirtualKey key)
{
    return vk == key.vk && shift == key.shift;
}

// The text a key press types when no binding takes it: printable characters only (Enter, Tab,
// Backspace and Esc type nothing by themselves), and not under Ctrl or Alt alone, which make
// commands and shortcuts. Ctrl and Alt together are AltGr on some systems and do type.
QString typedText(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (bool(modifiers & Qt::ControlModifier) != bool(modifiers & Qt::AltModifier))
        return {};
    const QString text = event.text();
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            return {};
    }
    return text;
}

constexpr bool editsText(quint16 command)
{
    return command > 500 && command <= 1000;
}

} // namespace

KeyDispatcher::KeyDispatcher(ScriptEditor &editor)
    : m_editor(editor)
    , m_keyStrokes(defaultKeyStrokes())
{
    m_editor.installEventFilter(this);
}

KeyDispatcher::~KeyDispatcher() = default;

bool KeyDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        m_pending.reset();
    return QObject::eventFilter(watched, event);
}

MacroRecorder *KeyDispatcher::recorder() const
{
    return m_recorder;
}

void KeyDispatcher::setRecorder(MacroRecorder *recorder)
{
    m_recorder = recorder;
}

void KeyDispatcher::setKeyStrokes(const KeyStrokeList &keyStrokes)
{
    m_keyStrokes = keyStrokes;
    m_pending.reset();
}

bool KeyDispatcher::handleKeyPress(QKeyEvent *event)
{
    const VirtualKey key = virtualKeyFromEvent(*event);
    if (isModifierKey(key.vk)) {
        event->ignore();
        return true;
    }
    if (processKey(key, typedText(*event)))
        event->accept();
    else
        event->ignore();
    return true;
}

bool KeyDispatcher::acceptsShortcutOverride(QKeyEvent *event) const
{
    if (m_pending)
        return true;
    const VirtualKey key = virtualKeyFromEvent(*event);
    if (key.vk == 0)
        return false;
    for (const KeyStroke &stroke : m_keyStrokes) {
        if (sameKey(stroke.key, stroke.shift, key))
            return true;
    }
    return false;
}

void KeyDispatcher::keyDown(quint16 vk, quint8 shift)
{
    processKey({vk, shift}, {});
}

bool KeyDispatcher::processKey(VirtualKey key, const QString &text)
{
    EditorKeyDown keyDownEvent;
    keyDownEvent.vk = key.vk;
    keyDownEvent.shift = key.shift;
    Q_EMIT m_editor.keyDownEvent(keyDownEvent);
    if (keyDownEvent.handled) {
        m_pending.reset();
        return true;
    }

    if (m_pending) {
        const PendingKey first = *m_pending;
        m_pending.reset();
        if (const KeyStroke *stroke = findTwoKeyBinding(first.key, key)) {
            runBinding(*stroke, text);
            return true;
        }
        runKeyAlone(first.key, first.text);
    }

    if (beginsTwoKeyBinding(key)) {
        m_pending = PendingKey {key, text};
        return true;
    }
    return runKeyAlone(key, text);
}

bool KeyDispatcher::runKeyAlone(VirtualKey key, const QString &text)
{
    if (const KeyStroke *stroke = findOneKeyBinding(key)) {
        runBinding(*stroke, text);
        return true;
    }
    if (text.isEmpty())
        return false;
    typeText(text);
    return true;
}

// A key bound to EditorCommand::Char types its text, if it has any.
void KeyDispatcher::runBinding(const KeyStroke &stroke, const QString &text)
{
    if (stroke.command == EditorCommand::Char)
        typeText(text);
    else
        execute(stroke.command);
}

const KeyStroke *KeyDispatcher::findOneKeyBinding(VirtualKey key) const
{
    if (key.vk == 0)
        return nullptr;
    for (const KeyStroke &stroke : m_keyStrokes) {
        if (sameKey(stroke.key, stroke.shift, key) && stroke.key2 == 0)
            return &stroke;
    }
    return nullptr;
}

const KeyStroke *KeyDispatcher::findTwoKeyBinding(VirtualKey first, VirtualKey second) const
{
    if (first.vk == 0 || second.vk == 0)
        return nullptr;
    for (const KeyStroke &stroke : m_keyStrokes) {
        if (sameKey(stroke.key, stroke.shift, first) && sameKey(stroke.key2, stroke.shift2, second))
            return &stroke;
    }
    return nullptr;
}

bool KeyDispatcher::beginsTwoKeyBinding(VirtualKey key) const
{
    if (key.vk == 0)
        return false;
    for (const KeyStroke &stroke : m_keyStrokes) {
        if (sameKey(stroke.key, stroke.shift, key) && stroke.key2 != 0)
            return true;
    }
    return false;
}

void KeyDispatcher::typeText(const QString &text)
{
    for (const QChar c : text)
        execute(EditorCommand::Char, c);
}

// --- Running commands ---------------------------------------------------------------------------

void KeyDispatcher::execute(quint16 command, QChar ch)
{
    // Every command, typing included, is one bulk change: the editor then reports the change once
    // instead of paying for each edit by its distance from the start of the document (an undo of
    // a large program edit replays thousands of edits).
    m_editor.beginBulkChange();
    runCommand(command, ch);
    m_editor.endBulkChange();
    if (m_recorder)
        m_recorder->commandRun(m_editor, command, ch);
}

void KeyDispatcher::runCommand(quint16 command, QChar ch)
{
    if (command != EditorCommand::Char)
        m_highSurrogate = QChar();
    if (command >= EditorCommand::UserFirst)
        return; // the program's own commands; it hooks them through keyDownEvent
    if (editsText(command) && m_editor.isReadOnly())
        return;
    switch (command) {
    case EditorCommand::Char:
        typeChar(ch);
        return;
    case EditorCommand::NormalSelect:
        setSelectionMode(SelectionMode::Normal);
        return;
    case EditorCommand::ColumnSelect:
        setSelectionMode(SelectionMode::Column);
        return;
    case EditorCommand::LineSelect:
        setSelectionMode(SelectionMode::Line);
        return;
    default:
        break;
    }
    if (runCaretCommand(m_editor, command, m_selectionMode)
        || runSelectionCommand(m_editor, command) || runBookmarkCommand(m_editor, command)
        || runTextEditCommand(m_editor, command))
        return;
    runViewCommand(m_editor, command);
    // Anything else does nothing here: EditorCommand::None, EditorCommand::GotoXY and
    // EditorCommand::SelGotoXY (they need a place), EditorCommand::ContextHelp,
    // EditorCommand::ImeStr and EditorCommand::String (input methods type through their own
    // events), EditorCommand::AutoCompletion (the program offers its own proposals), and numbers we
    // do not know.
}

void KeyDispatcher::setSelectionMode(SelectionMode mode)
{
    m_selectionMode = mode;
    applySelectionMode(m_editor, mode);
}

void KeyDispatcher::typeChar(QChar ch)
{
    // A character outside the BMP arrives as two halves; the first waits for the second.
    QString text;
    if (ch.isHighSurrogate()) {
        m_highSurrogate = ch;
        return;
    }
    if (ch.isLowSurrogate()) {
        if (m_highSurrogate.isNull())
            return;
        text = QString(m_highSurrogate) + ch;
    } else if (!ch.isNull()) {
        text = ch;
    }
    m_highSurrogate = QChar();
    if (!text.isEmpty())
        insertTypedText(m_editor, text);
}

} // namespace quillon
