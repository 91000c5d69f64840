/*
 * Records the command numbers and characters that the editor's key dispatcher reports through
 * commandRun, then replays them through the dispatcher's execute. Recording starts only from
 * Stopped and attaches this recorder to the editor's dispatcher; stop and the destructor detach it
 * again.
 */
#include "editor/MacroRecorder.h"

#include "editor/KeyDispatcher.h"
#include "editor/ScriptEditor.h"

namespace quillon {

MacroRecorder::MacroRecorder(QObject *parent)
    : QObject(parent)
{ }

MacroRecorder::~MacroRecorder()
{
    // Clears the dispatcher's link only if it still points here, so another recorder's link is
    // kept.
    detach();
}

void MacroRecorder::recordMacro(ScriptEditor &editor)
{
    if (m_state != State::Stopped)
        return;
    m_events.clear();
    m_editor = &editor;
    editor.keys().setRecorder(this);
    setState(State::Recording);
}

void MacroRecorder::stop()
{
    if (m_state != State::Recording)
        return;
    detach();
    setState(State::Stopped);
}

void MacroRecorder::playbackMacro(ScriptEditor &editor)
{
    if (m_state != State::Stopped || m_events.isEmpty())
        return;
    setState(State::Playing);
    // The state goes back to stopped and the undo step is closed even if a command throws.
    struct Finish
    {
        MacroRecorder &recorder;
        ScriptEditor &editor;
        ~Finish()
        {
            editor.endUndoBlock();
            recorder.setState(State::Stopped);
        }
    } finish {*this, editor};
    editor.beginUndoBlock();
    const QList<Event> events = m_events;
    for (const Event &event : events)
        editor.keys().execute(event.command, event.ch);
}

void MacroRecorder::commandRun(ScriptEditor &editor, quint16 command, QChar ch)
{
    // Commands of other editors, and every command during playback (state Playing), are left out.
    if (m_state == State::Recording && m_editor == &editor)
        m_events.append({command, ch});
}

void MacroRecorder::setState(State state)
{
    // A call that changes nothing emits no stateChanged.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void MacroRecorder::detach()
{
    if (m_editor && m_editor->keys().recorder() == this)
        m_editor->keys().setRecorder(nullptr);
}

} // namespace quillon
