#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QEvent;
class QKeySequence;
class QMenu;
class QObject;
class QWidget;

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

// The key preview of a tool window that edits one text in `editor` (watching the window's
// handle and the editor): Ctrl+S with any other modifiers runs `save` and still goes on to the
// focused control; Ctrl+/ in the editor runs `toggleComment`; the editor's context menu is
// `menu`; either may be null while the window is still being built. Returns true when the event
// was used up.
bool previewToolWindowEvent(QWidget &window, QObject *watched, QEvent *event, ScriptEditor *editor,
                            QMenu *menu, const std::function<void()> &toggleComment,
                            const std::function<void()> &save);

} // namespace quillon
