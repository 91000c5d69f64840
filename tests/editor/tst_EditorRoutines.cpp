#include "editor/EditorRoutines.h"

#include "editor/ScriptEditor.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

QString doc(std::initializer_list<const char16_t *> lines)
{
    QStringList list;
    for (const char16_t *line : lines)
        list << QString::fromUtf16(line);
    return list.join(QStringLiteral("\r\n"));
}

} // namespace

// One line, no selection: the caret line toggles by itself and the caret column grows by 2.
// A single Undo gives back the exact text.
TEST(ToggleLineComment, CaretLineTable)
{
    struct Case
    {
        const char16_t *line;
        int caretX;
        const char16_t *toggled;
    };
    const Case cases[] = {
        {u"    MOV eax, 1", 7, u"//    MOV eax, 1"},
        {u"//    MOV eax, 1", 9, u"    MOV eax, 1"}, // only the marker goes
        {u"\t//x", 2, u" x"}, // a tab before the marker becomes one space
        {u"", 1, u"//"},
        {u"   ", 4, u"//   "},
        {u"////x", 1, u"//x"}, // one marker of two goes
        {u"  //", 3, u"  "},
        {u"x // y", 1, u"//x // y"},
        {u"\x01//\U0001F600", 4, u" \U0001F600"}, // a control character is a blank
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        ScriptEditor editor;
        const QString before = doc({u"first", c.line, u"last"});
        editor.setAllText(before);
        editor.setCaretXY({c.caretX, 2});
        toggleLineComment(editor);
        EXPECT_EQ(editor.allText(), doc({u"first", c.toggled, u"last"}));
        EXPECT_EQ(editor.caretXY(), QPoint(c.caretX + 2, 2));
        editor.undo();
        EXPECT_EQ(editor.allText(), before);
        EXPECT_FALSE(editor.isUndoAvailable());
    }
}

TEST(ToggleLineComment, TogglingTwiceGivesTheLineBack)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("    MOV eax, 1"));
    editor.setCaretXY({7, 1});
    toggleLineComment(editor);
    toggleLineComment(editor);
    EXPECT_EQ(editor.allText(), "    MOV eax, 1");
    EXPECT_EQ(editor.caretX(), 11);
}

// A selection toggles every line it touches, each line deciding alone, including the line in
// which it ends at column 1; the caret goes 2 columns right of the selection's end.
TEST(ToggleLineComment, SelectionTogglesEachLine)
{
    ScriptEditor editor;
    const QString before = doc({u"l1", u"l2", u"mov a, 1", u"  //a", u"\t", u"b", u"l7"});
    editor.setAllText(before);
    editor.setSelection({5, 3}, {1, 6});
    toggleLineComment(editor);
    EXPECT_EQ(editor.allText(), doc({u"l1", u"l2", u"//mov a, 1", u"  a", u"//\t", u"//b", u"l7"}));
    EXPECT_EQ(editor.caretXY(), QPoint(3, 6));
    EXPECT_EQ(editor.selLength(), 0);
    editor.undo();
    EXPECT_EQ(editor.allText(), before);

    // Backwards selection, ending inside a line.
    editor.setSelection({2, 2}, {3, 1});
    toggleLineComment(editor);
    EXPECT_EQ(editor.allText(), doc({u"//l1", u"//l2", u"mov a, 1", u"  //a", u"\t", u"b", u"l7"}));
    EXPECT_EQ(editor.caretXY(), QPoint(4, 2));
    editor.undo();
    EXPECT_EQ(editor.allText(), before);
}

TEST(InsertTextAtCaret, PadsPastTheEndOfTheLine)
{
    ScriptEditor editor;
    const QString before = doc({u"abcd", u"", u""}); // ends with empty lines, which stay
    editor.setAllText(before);
    editor.setCaretXY({10, 1});
    insertTextAtCaret(editor, QStringLiteral("MOV"));
    EXPECT_EQ(editor.allText(), doc({u"abcd     MOV", u"", u""}));
    EXPECT_EQ(editor.caretXY(), QPoint(13, 1));
    editor.undo();
    EXPECT_EQ(editor.allText(), before);
    EXPECT_FALSE(editor.isUndoAvailable());
}

TEST(InsertTextAtCaret, ReplacesTheSelectionWithoutPadding)
{
    ScriptEditor editor;
    const QString before = doc({u"mov eax, 1", u"ret"});
    editor.setAllText(before);
    editor.setSelection({5, 1}, {8, 1});
    insertTextAtCaret(editor, QStringLiteral("\U0001F600bx"));
    EXPECT_EQ(editor.allText(), doc({u"mov \U0001F600bx, 1", u"ret"}));
    EXPECT_EQ(editor.caretXY(), QPoint(9, 1));
    EXPECT_EQ(editor.selLength(), 0);
    editor.undo();
    EXPECT_EQ(editor.allText(), before);
}

// Line breaks of the inserted text follow the document's (CR LF); the caret ends after the text.
TEST(InsertTextAtCaret, LineBreaksFollowTheDocument)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("ab"));
    editor.setCaretXY({2, 1});
    insertTextAtCaret(editor, QStringLiteral("1\n2\r3\r\n4"));
    EXPECT_EQ(editor.allText(), "a1\r\n2\r\n3\r\n4b");
    EXPECT_EQ(editor.caretXY(), QPoint(2, 4));
    editor.undo();
    EXPECT_EQ(editor.allText(), "ab");
}

// The text is edited in place: the view stays, earlier edits can still be undone one by one and
// nothing is left to redo.
TEST(InsertTextAtCaret, KeepsViewAndHistory)
{
    ScriptEditor editor;
    editor.resize(300, 200);
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QString::number(i);
    editor.setAllText(lines.join(QStringLiteral("\r\n")));
    editor.replaceLine(0, QStringLiteral("first"));
    editor.replaceLine(1, QStringLiteral("second"));
    editor.undo();
    ASSERT_TRUE(editor.isRedoAvailable());
    editor.setTopLine(50);
    editor.setCaretXY({3, 60});
    insertTextAtCaret(editor, QStringLiteral("x"));
    EXPECT_EQ(editor.lineAt(59), "60x");
    EXPECT_EQ(editor.topLine(), 50);
    EXPECT_FALSE(editor.isRedoAvailable());
    editor.undo();
    EXPECT_EQ(editor.lineAt(59), "60");
    EXPECT_EQ(editor.lineAt(0), "first");
    editor.undo();
    EXPECT_EQ(editor.lineAt(0), "1");
}

TEST(InsertTextAtCaret, EmptyTextChangesNothing)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("abc  \r\n\r\n"));
    editor.setSelection({1, 1}, {3, 1});
    insertTextAtCaret(editor, QString());
    EXPECT_EQ(editor.allText(), "abc  \r\n\r\n");
    EXPECT_EQ(editor.selText(), "ab");
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.isUndoAvailable());
}

// The shortcut reaches the editor that has the focus, through its key bindings; with the focus
// elsewhere nothing happens.
TEST(ReplayActionShortCut, ReachesTheFocusedEditorOnly)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new ScriptEditor;
    auto *second = new ScriptEditor;
    auto *line = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(line);
    window.show();
    window.activateWindow();

    for (ScriptEditor *editor : {first, second}) {
        editor->setAllText(QStringLiteral("text"));
        editor->replaceLine(0, QStringLiteral("changed"));
    }
    const QKeySequence undo(Qt::CTRL | Qt::Key_Z);

    second->setFocus();
    ASSERT_EQ(window.focusWidget(), second);
    replayActionShortCut(&window, undo);
    EXPECT_EQ(second->allText(), "text");
    EXPECT_EQ(first->allText(), "changed");

    line->setFocus();
    replayActionShortCut(&window, undo);
    EXPECT_EQ(first->allText(), "changed");
    EXPECT_EQ(line->text(), "");

    // Select All (Ctrl+A) then Delete (Del) in the first editor.
    first->setFocus();
    replayActionShortCut(&window, QKeySequence(Qt::CTRL | Qt::Key_A));
    replayActionShortCut(&window, QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(first->allText(), "");
    replayActionShortCut(&window, QKeySequence());
    replayActionShortCut(nullptr, undo);
    EXPECT_EQ(first->allText(), "");
}
