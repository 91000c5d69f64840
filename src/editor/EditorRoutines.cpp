#include "editor/EditorRoutines.h"

#include "base/AsciiText.h"
#include "editor/KeyDispatcher.h"
#include "editor/ScriptEditor.h"
#include "platform/KeyCodes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace quillon {

namespace {

const QString kMarker = QStringLiteral("//");

// Toggles the marker of one line (1-based) by itself: a line that begins with the marker after
// its blanks loses the marker and every leading blank becomes one space; any other line gets the
// marker in column 1.
void toggleOneLine(ScriptEditor &editor, int line)
{
    const QString s = editor.lineAt(line - 1);
    const QStringView t = trimLeftCtl(QStringView(s));
    if (t.startsWith(kMarker)) {
        const int blanks = int(s.size() - t.size());
        const QString spaces(blanks, u' ');
        // Each edit costs the editor time, so leave blanks that are spaces already.
        if (QStringView(s).left(blanks) == spaces)
            editor.replaceText({blanks + 1, line}, {blanks + 3, line}, QString());
        else
            editor.replaceText({1, line}, {blanks + 3, line}, spaces);
    } else {
        editor.replaceText({1, line}, {1, line}, kMarker);
    }
}

// Length of a text in character indexes once it is in the editor: each line break (CR LF, or a
// lone CR or LF, which the editor turns into CR LF) counts 2.
int indexLength(const QString &text)
{
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        length += text[i] == u'\r' || text[i] == u'\n' ? 2 : 1;
    }
    return length;
}

} // namespace

void toggleLineComment(ScriptEditor &editor)
{
    if (editor.selLength() == 0) {
        const QPoint caret = editor.caretXY();
        editor.beginUndoBlock();
        toggleOneLine(editor, caret.y());
        editor.endUndoBlock();
        editor.setCaretXY({caret.x() + 2, caret.y()});
        return;
    }
    const int first = editor.charIndexToRowCol(editor.selStart()).y();
    const QPoint end = editor.charIndexToRowCol(editor.selEnd());
    editor.beginUndoBlock();
    // The line in which the selection ends is toggled even when it ends in column 1.
    for (int line = first; line <= end.y(); ++line)
        toggleOneLine(editor, line);
    editor.endUndoBlock();
    editor.setCaretXY({end.x() + 2, end.y()});
}

InsertionPlace insertionPlace(const ScriptEditor &editor)
{
    InsertionPlace place;
    if (editor.selLength() != 0) {
        place.from = editor.charIndexToRowCol(editor.selStart());
        place.to = editor.charIndexToRowCol(editor.selEnd());
    } else {
        const QPoint caret = editor.caretXY();
        const int length = int(editor.lineText().size());
        place.pad = std::max(0, caret.x() - 1 - length);
        place.from = place.to = {std::min(caret.x(), length + 1), caret.y()};
    }
    return place;
}

void insertTextAtCaret(ScriptEditor &editor, const QString &text)
{
    if (text.isEmpty())
        return;
    const auto [from, to, pad] = insertionPlace(editor);
    const QString inserted = QString(pad, u' ') + text;
    const int start = editor.rowColToCharIndex(from);
    editor.beginUndoBlock();
    editor.replaceText(from, to, inserted);
    editor.endUndoBlock();
    editor.setCaretXY(editor.charIndexToRowCol(start + indexLength(inserted)));
    editor.setFocus();
}

void replayActionShortCut(QWidget *window, const QKeySequence &shortcut)
{
    QWidget *focus = window ? window->focusWidget() : nullptr;
    auto *editor = qobject_cast<ScriptEditor *>(focus);
    if (!editor && focus)
        editor = qobject_cast<ScriptEditor *>(focus->parentWidget());
    if (!editor)
        return;
    const VirtualKey key = virtualKeyFromSequence(shortcut);
    if (key.vk != 0)
        editor->keys().keyDown(key.vk, key.shift);
}

bool previewToolWindowEvent(QWidget &window, QObject *watched, QEvent *event, ScriptEditor *editor,
                            QMenu *menu, const std::function<void()> &toggleComment,
                            const std::function<void()> &save)
{
    if (!editor)
        return false;
    if (event->type() == QEvent::KeyPress && watched == window.windowHandle()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier))
            save();
        if (QApplication::focusWidget() == editor) {
            const VirtualKey vk = virtualKeyFromEvent(*key);
            // Ctrl with the "/" key of the main keyboard.
            if (vk.vk == 0xBF && vk.shift == KeyMod::Ctrl) {
                toggleComment();
                return true;
            }
        }
    } else if (menu && event->type() == QEvent::ContextMenu
               && (watched == editor || watched == editor->viewport())) {
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return false;
}

} // namespace quillon
