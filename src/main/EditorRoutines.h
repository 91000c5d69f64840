#pragma once

#include <QString>

class QWidget;
class QKeySequence;

namespace quillon {

class ScriptEditor;

// Program edits that work on any editor; each is one undo step.
void toggleLineComment(ScriptEditor &editor);
void insertTextAtCaret(ScriptEditor &editor, const QString &text);
// Feeds an action's shortcut as a key press to the focused editor of the window, whose key
// bindings decide the command; does nothing when the focus is not on an editor.
void replayActionShortCut(QWidget *window, const QKeySequence &shortcut);

} // namespace quillon
