#include "editor/KeyDispatcher.h"

#include "editor/MacroRecorder.h"
#include "editor/ScriptEditor.h"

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

} // namespace quillon
