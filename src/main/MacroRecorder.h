#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <QPointer>

namespace quillon {

class ScriptEditor;

// Records the editor commands and typed characters that reach one editor between start and
// stop, and plays them back into an editor as one undo step.
class MacroRecorder : public QObject
{
    Q_OBJECT

public:
    enum class State { Stopped, Recording, Playing };

    explicit MacroRecorder(QObject *parent = nullptr);
    ~MacroRecorder() override;

    State state() const { return m_state; }
    bool isEmpty() const { return m_events.isEmpty(); }

    void recordMacro(ScriptEditor &editor);
    void stop();
    void playbackMacro(ScriptEditor &editor);

    // Called by the editor's key dispatcher for every command it runs.
    void commandRun(ScriptEditor &editor, quint16 command, QChar ch);

Q_SIGNALS:
    void stateChanged(quillon::MacroRecorder::State state);

private:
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
