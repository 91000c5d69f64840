#pragma once

#include <QPoint>
#include <QString>

class QWidget;
class QKeySequence;

namespace quillon {

class ScriptEditor;

// Where text inserted at the caret goes: the selection (from..to), or the caret; a caret past
// the end of its line puts the text at the line's end, led by pad blanks that reach its column.
struct InsertionPlace
{
    QPoint from;
    QPoint to;
    int pad = 0;
};
InsertionPlace insertionPlace(const ScriptEditor &editor);

// Program edits that work on any editor; each is one undo step.
void toggleLineComment(ScriptEditor &editor);
void insertTextAtCaret(ScriptEditor &editor, const QString &text);
// Feeds an action's shortcut as a key press to the focused editor of the window, whose key
// bindings decide the command; does nothing when the focus is not on an editor.
void replayActionShortCut(QWidget *window, const QKeySequence &shortcut);

} // namespace quillon
