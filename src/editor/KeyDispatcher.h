#pragma once

#include "base/KeyStrokes.h"
#include "platform/KeyCodes.h"

#include <QChar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QKeyEvent;

namespace quillon {

class ScriptEditor;
class MacroRecorder;

// Runs the editor's key bindings: every key press of the editor goes through the binding table
// (Windows virtual-key codes and modifier bytes, one or two keys per binding) and the bound
// editor command runs here. A key without a binding types its character. The editor empties
// QScintilla's own key map, so nothing else binds keys in the editor.
//
// A key press, real or replayed:
//   1. fires the editor's keyDownEvent; a handler that sets handled takes the key (and ends a
//      pending two-key binding);
//   2. when the previous key was the first key of a two-key binding and this key completes one,
//      that binding's command runs;
//   3. otherwise a pending first key is taken back: it acts as if pressed alone (its one-key
//      binding runs, or its character is typed), and this key is handled afresh;
//   4. a key that begins a two-key binding waits for the next key press;
//   5. else the first one-key binding of the key (in table order) runs; without one, the key's
//      text is typed when it is printable and the key is not a Ctrl or Alt combination (Ctrl
//      and Alt together, as AltGr reports itself on some systems, still type).
// Keys that only modify (Shift, Ctrl, Alt, the Windows and lock keys) are left alone.
class KeyDispatcher : public QObject
{
    Q_OBJECT

public:
    enum class SelectionMode { Normal, Column, Line };

    explicit KeyDispatcher(ScriptEditor &editor);
    ~KeyDispatcher() override;

    const KeyStrokeList &keyStrokes() const { return m_keyStrokes; }
    void setKeyStrokes(const KeyStrokeList &keyStrokes);

    // A real key press: translates it and processes it as above. Always returns true: the event
    // is accepted when the editor used it and ignored otherwise (it then goes to the parent), so
    // QScintilla never sees a key press.
    bool handleKeyPress(QKeyEvent *event);
    // Whether the editor wants this key before window shortcuts see it: keys that begin a
    // binding of the table, and any key while a two-key binding waits for its second key.
    bool acceptsShortcutOverride(QKeyEvent *event) const;

    // The key-down processing for a key given by code: fires keyDownEvent, then runs the command
    // bound to (vk, shift) unless a handler took the key. Types nothing. Used to replay action
    // shortcuts.
    void keyDown(quint16 vk, quint8 shift);

    // Whether the last key was the first key of a two-key binding. Losing the focus ends the
    // wait (the first key is then dropped).
    bool waitsForSecondKey() const { return m_pending.has_value(); }

    // Runs one editor command; ch is the character for EditorCommand::Char. Commands that edit the
    // text (501..1000, typing included) do nothing in a read-only editor; unknown commands and user
    // commands (1001 and up) do nothing. The macro recorder hears of every command run here.
    void execute(quint16 command, QChar ch = {});

    // The selection mode that selecting moves use (EditorCommand::NormalSelect,
    // EditorCommand::ColumnSelect, EditorCommand::LineSelect); it stays until another of these
    // commands.
    SelectionMode selectionMode() const { return m_selectionMode; }

    MacroRecorder *recorder() const;
    void setRecorder(MacroRecorder *recorder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PendingKey
    {
        VirtualKey key;
        QString text;
    };

    bool processKey(VirtualKey key, const QString &text);
    bool runKeyAlone(VirtualKey key, const QString &text);
    void runBinding(const KeyStroke &stroke, const QString &text);
    const KeyStroke *findOneKeyBinding(VirtualKey key) const;
    const KeyStroke *findTwoKeyBinding(VirtualKey first, VirtualKey second) const;
    bool beginsTwoKeyBinding(VirtualKey key) const;
    void typeText(const QString &text);

    // Runs a command through its group (CaretCommands, SelectionCommands, BookmarkCommands,
    // TextEditCommands, ViewCommands).
    void runCommand(quint16 command, QChar ch);
    void typeChar(QChar ch);
    void setSelectionMode(SelectionMode mode);

    ScriptEditor &m_editor;
    KeyStrokeList m_keyStrokes;
    QPointer<MacroRecorder> m_recorder;
    std::optional<PendingKey> m_pending;
    SelectionMode m_selectionMode = SelectionMode::Normal;
    QChar m_highSurrogate; // first half of a typed character outside the BMP
};

} // namespace quillon
