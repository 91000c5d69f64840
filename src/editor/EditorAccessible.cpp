/*
 * Gives assistive technology an editable multi-line text interface for ScriptEditor, made by a
 * factory that Qt asks for every accessible widget. Each query converts between flat character
 * offsets and the editor's points, which count columns and lines from 1, through
 * charIndexToRowCol() and rowColToCharIndex(). Text is rebuilt line by line with "\r\n" between
 * lines, so every line break counts as two offsets. Edits go through the editor's replaceText()
 * and are dropped when it is read only.
 */
#include "editor/EditorAccessible.h"

#include "editor/ScriptEditor.h"

#include <algorithm>

namespace quillon {

namespace {

QAccessibleInterface *editorFactory(const QString &className, QObject *object)
{
    // The most derived class is asked first, so this comes before QScintilla's own.
    if (className == QLatin1String("quillon::ScriptEditor") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<ScriptEditor *>(object));
    // Returning null lets Qt go on to the other factories, including QScintilla's.
    return nullptr;
}

} // namespace

EditorAccessible::EditorAccessible(ScriptEditor *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
{ }

void EditorAccessible::install()
{
    // The static local runs its initializer once, so later install() calls do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(editorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

ScriptEditor *EditorAccessible::editor() const
{
    return static_cast<ScriptEditor *>(widget());
}

void *EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !editor()->isReadOnly();
    s.readOnly = editor()->isReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString EditorAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return editor()->allText();
    return QAccessibleWidget::text(kind);
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Only one selection exists, at index 0; an empty selection counts as none and reports 0 and
    // 0.
    if (selectionIndex != 0 || editor()->selLength() == 0)
        return;
    *startOffset = editor()->selStart();
    *endOffset = editor()->selEnd();
}

int EditorAccessible::selectionCount() const
{
    return editor()->selLength() > 0 ? 1 : 0;
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

// The index is ignored because the editor has a single selection.
void EditorAccessible::setSelection(int, int startOffset, int endOffset)
{
    editor()->setSelection(editor()->charIndexToRowCol(startOffset),
                           editor()->charIndexToRowCol(endOffset));
}

int EditorAccessible::cursorPosition() const
{
    return editor()->rowColToCharIndex(editor()->caretXY());
}

void EditorAccessible::setCursorPosition(int position)
{
    editor()->setCaretXY(editor()->charIndexToRowCol(position));
}

// The text between two offsets, read from the lines they span.
QString EditorAccessible::text(int startOffset, int endOffset) const
{
    const ScriptEditor &e = *editor();
    const int count = characterCount();
    const int from = std::clamp(startOffset, 0, count);
    // Clamping keeps to at or after from: (10, 3) reads as 10 to 10 and gives an empty string.
    const int to = std::clamp(endOffset, from, count);
    const QPoint a = e.charIndexToRowCol(from);
    const QPoint b = e.charIndexToRowCol(to);
    QString out;
    for (int line = a.y(); line <= b.y(); ++line) {
        QString piece = e.lineAt(line - 1);
        // Every line except the last gets its break, matching offsets that count it as two
        // characters.
        if (line < e.lineCount())
            piece += QLatin1String("\r\n");
        const qsizetype first = line == a.y() ? a.x() - 1 : 0;
        const qsizetype last = line == b.y() ? b.x() - 1 : piece.size();
        // Columns count from 1, hence the -1: from column 3 on "abcd" to column 2 of the next line
        // gives "cd\r\n" and that line's first character.
        out += piece.mid(first, std::max<qsizetype>(0, last - first));
    }
    return out;
}

int EditorAccessible::characterCount() const
{
    const ScriptEditor &e = *editor();
    const int last = e.lineCount();
    // The count is the offset just past the last line's final character.
    return e.rowColToCharIndex({int(e.lineAt(last - 1).size()) + 1, last});
}

QRect EditorAccessible::characterRect(int offset) const
{
    const ScriptEditor &e = *editor();
    const QRect box = e.characterBox(e.charIndexToRowCol(offset));
    // Converts the viewport box to screen coordinates, which the interface uses; a null box gives
    // an empty rectangle.
    return box.isNull() ? QRect() : QRect(e.viewport()->mapToGlobal(box.topLeft()), box.size());
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    const ScriptEditor &e = *editor();
    // The point arrives in screen coordinates and is mapped into the viewport first.
    return e.rowColToCharIndex(e.rowColAtPoint(e.viewport()->mapFromGlobal(point)));
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Handled by selecting the range.
    setSelection(0, startIndex, endIndex);
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    // No attributes are kept, so the reported run is just the offset itself.
    return {};
}

void EditorAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // On a read-only editor, deletes, inserts and replaces are dropped without any change.
    if (editor()->isReadOnly())
        return;
    editor()->replaceText(editor()->charIndexToRowCol(startOffset),
                          editor()->charIndexToRowCol(endOffset), text);
}

} // namespace quillon
