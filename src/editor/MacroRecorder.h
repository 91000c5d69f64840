#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <QPointer>

namespace quillon {

class ScriptEditor;

// Records the editor commands and typed characters that reach one editor between recordMacro
// and stop, and plays them back into an editor as one undo step. Recording hooks into the
// editor's key dispatcher, so what is recorded is our own command numbers, whatever keys ran
// them. The macro lives in the recorder only.
class MacroRecorder : public QObject
{
    Q_OBJECT

public:
    enum class State { Stopped, Recording, Playing };

    explicit MacroRecorder(QObject *parent = nullptr);
    ~MacroRecorder() override;

    State state() const { return m_state; }
    bool isEmpty() const { return m_events.isEmpty(); }

    // Starts a new macro on editor (the old one is dropped). Only when stopped.
    void recordMacro(ScriptEditor &editor);
    // Ends recording; does nothing in the other states.
    void stop();
    // Runs the macro's commands on editor as one undo step. Only when stopped; nothing that
    // runs meanwhile is recorded.
    void playbackMacro(ScriptEditor &editor);

    // Called by the editor's key dispatcher for every command it runs.
    void commandRun(ScriptEditor &editor, quint16 command, QChar ch);

Q_SIGNALS:
    void stateChanged(quillon::MacroRecorder::State state);

private:
    void setState(State state);
    void detach();

    struct Event
    {
        quint16 command;
        QChar ch;
    };
    State m_state = State::Stopped;
    QPointer<ScriptEditor> m_editor;
    QList<Event> m_events;
};

} // namespace quillon
