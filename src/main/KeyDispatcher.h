#pragma once

#include "main/KeyStrokes.h"

#include <QChar>
#include <QObject>

class QKeyEvent;

namespace quillon {

class ScriptEditor;
class MacroRecorder;

// Runs the editor's key bindings: every key press of the editor goes through the binding table
// (Windows virtual-key codes and modifier bytes, one or two keys per binding) and the bound
// editor command runs here. A key without a binding types its character. QScintilla's own key
// map is empty, so nothing else binds keys in the editor.
class KeyDispatcher : public QObject
{
    Q_OBJECT

public:
    explicit KeyDispatcher(ScriptEditor &editor);
    ~KeyDispatcher() override;

    const KeyStrokeList &keyStrokes() const { return m_keyStrokes; }
    void setKeyStrokes(const KeyStrokeList &keyStrokes);

    // A real key press: translates it, fires the editor's keyDownEvent, runs the bound command
    // or types the text. Returns false when the event was left to the caller.
    bool handleKeyPress(QKeyEvent *event);
    // Whether the editor wants this key before window shortcuts see it (only bound keys).
    bool acceptsShortcutOverride(QKeyEvent *event) const;

    // The key-down processing for a key given by code: fires keyDownEvent, then runs the command
    // bound to (vk, shift) unless a handler took the key. Used to replay action shortcuts.
    void keyDown(quint16 vk, quint8 shift);

    // Runs one editor command; ch is the character for ecChar.
    void execute(quint16 command, QChar ch = {});

    void setRecorder(MacroRecorder *recorder) { m_recorder = recorder; }

private:
    ScriptEditor &m_editor;
    KeyStrokeList m_keyStrokes;
    MacroRecorder *m_recorder = nullptr;
};

} // namespace quillon
