#pragma once

#include <QAccessibleWidget>

namespace quillon {

class ScriptEditor;

// What assistive technology sees of the editor control: an editable, multi-line text in the
// program's character indexes (every line break counting 2). It takes the place of QScintilla's
// own, which counts the characters from the start of the document to the caret after every key
// and caret move, even with no assistive technology running (Qt makes a widget's interface at
// the first accessibility event about it), so that typing near the end of a long script cost
// time in proportion to its length. Offsets here go through the editor's line index; caret and
// text changes are told only while assistive technology listens.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface
{
public:
    explicit EditorAccessible(ScriptEditor *editor);

    // Makes Qt ask for this interface for every ScriptEditor; once per program.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    ScriptEditor *editor() const;
};

} // namespace quillon
