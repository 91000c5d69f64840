#include "editor/KeyDispatcher.h"
#include "editor/ScriptEditor.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// An editor in a shown and active window, so that key clicks go through the shortcut system
// exactly as real key presses do.
class KeyDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setCentralWidget(editor);
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void setOptions(quint32 options, KeyStrokeList strokes = defaultKeyStrokes())
    {
        EditorOptions o = editor->options();
        o.options = options;
        o.keyStrokes = std::move(strokes);
        editor->applyOptions(o);
    }

    void type(const char *text) { QTest::keyClicks(editor, QString::fromLatin1(text)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(editor, k, m); }

    QMainWindow window;
    ScriptEditor *editor = new ScriptEditor;
};

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;

KeyStroke binding(quint16 key, quint8 shift, quint16 command, quint16 key2 = 0, quint8 shift2 = 0)
{
    KeyStroke s;
    s.key = key;
    s.shift = shift;
    s.key2 = key2;
    s.shift2 = shift2;
    s.command = command;
    return s;
}

} // namespace

TEST_F(KeyDispatcherTest, DefaultTableUndoRedoAndBookmarks)
{
    editor->setAllText("first\r\nsecond\r\nthird");
    editor->setCaretXY({7, 2}); // end of "second"
    type("X");
    key(Qt::Key_Return);
    type("Y");
    EXPECT_EQ(editor->allText(), "first\r\nsecondX\r\nY\r\nthird");

    key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(editor->allText(), "first\r\nsecondX\r\n\r\nthird");
    key(Qt::Key_Z, Ctrl);
    key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(editor->allText(), "first\r\nsecond\r\nthird");
    key(Qt::Key_Z, Ctrl | Shift);
    EXPECT_EQ(editor->allText(), "first\r\nsecondX\r\nthird");
    // The same through the key-down processing, as an action's shortcut is replayed.
    editor->keys().keyDown(0x5A, KeyMod::Ctrl | KeyMod::Shift);
    editor->keys().keyDown(0x5A, KeyMod::Ctrl | KeyMod::Shift);
    EXPECT_EQ(editor->allText(), "first\r\nsecondX\r\nY\r\nthird");
    editor->keys().keyDown(0x08, KeyMod::Alt); // Alt+BkSp is undo too
    EXPECT_EQ(editor->allText(), "first\r\nsecondX\r\n\r\nthird");

    // Ctrl+Shift+3 sets bookmark 3 at the caret's column and line; Ctrl+3 comes back to it.
    QSignalSpy placed(editor, &ScriptEditor::bookmarkPlaced);
    editor->setCaretXY({4, 1});
    key(Qt::Key_3, Ctrl | Shift);
    int column = 0;
    int line = 0;
    ASSERT_TRUE(editor->bookmark(3, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(4, 1));
    ASSERT_EQ(placed.count(), 1);
    EXPECT_EQ(placed.at(0).at(0).toInt(), 3);
    editor->setCaretXY({2, 4});
    key(Qt::Key_3, Ctrl);
    EXPECT_EQ(editor->caretXY(), QPoint(4, 1));
    // Qt reports Ctrl+Shift+3 as Ctrl+Shift+# on a US keyboard: the same key.
    editor->setCaretXY({3, 2});
    key(Qt::Key_NumberSign, Ctrl | Shift);
    ASSERT_TRUE(editor->bookmark(3, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(3, 2));
    // Again on the mark's line: the mark goes away.
    editor->setCaretXY({1, 2});
    key(Qt::Key_3, Ctrl | Shift);
    EXPECT_FALSE(editor->bookmark(3, column, line));
    key(Qt::Key_1, Ctrl); // no bookmark 1: nothing happens
    EXPECT_EQ(editor->caretXY(), QPoint(1, 2));
}

TEST_F(KeyDispatcherTest, BookmarkKeysCanBeSwitchedOff)
{
    EditorOptions o = editor->options();
    o.bookmarkOptions.enableKeys = false;
    editor->applyOptions(o);
    editor->setAllText("abc");
    key(Qt::Key_5, Ctrl | Shift);
    int column = 0;
    int line = 0;
    EXPECT_FALSE(editor->bookmark(5, column, line));
    EXPECT_EQ(editor->allText(), "abc");
}

TEST_F(KeyDispatcherTest, TwoKeyBindings)
{
    // Ctrl+K Ctrl+B selects all, Ctrl+K U upper-cases, Ctrl+K alone deletes the line.
    const quint8 ctrl = KeyMod::Ctrl;
    setOptions(0,
               {binding('K', ctrl, EditorCommand::SelectAll, 'B', ctrl),
                binding('K', ctrl, EditorCommand::UpperCase, 'U'),
                binding('K', ctrl, EditorCommand::DeleteLine),
                binding(0x70, 0, EditorCommand::LineEnd)});

    editor->setAllText("one\r\ntwo");
    key(Qt::Key_K, Ctrl);
    EXPECT_TRUE(editor->keys().waitsForSecondKey());
    EXPECT_EQ(editor->selLength(), 0);
    key(Qt::Key_B, Ctrl);
    EXPECT_FALSE(editor->keys().waitsForSecondKey());
    EXPECT_EQ(editor->selText(), "one\r\ntwo");

    editor->setCaretXY({2, 2});
    key(Qt::Key_K, Ctrl);
    type("u");
    EXPECT_EQ(editor->allText(), "one\r\nTWO");

    // A second key that completes nothing: the first acts alone, then the second as usual.
    editor->setCaretXY({1, 1});
    key(Qt::Key_K, Ctrl);
    key(Qt::Key_F1);
    EXPECT_EQ(editor->allText(), "TWO");
    EXPECT_EQ(editor->caretXY(), QPoint(4, 1));
    key(Qt::Key_K, Ctrl);
    type("z");
    EXPECT_EQ(editor->allText(), "z");

    // A first key with no binding of its own and nothing to type just goes.
    setOptions(0,
               {binding('K', ctrl, EditorCommand::SelectAll, 'B', ctrl),
                binding('Q', 0, EditorCommand::LineEnd, 'Q')});
    editor->setCaretXY({1, 1});
    key(Qt::Key_K, Ctrl);
    type("y");
    EXPECT_EQ(editor->allText(), "yz");
    // A plain first key types its character when the sequence fails.
    type("qa");
    EXPECT_EQ(editor->allText(), "yqaz");
    // ... also when the second key has no key code (a letter outside the US layout).
    type("q");
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Eacute, QStringLiteral("\u00E9"),
                        Qt::NoModifier);
    EXPECT_EQ(editor->allText(), QStringLiteral("yqaq\u00E9z"));
    type("qq");
    EXPECT_EQ(editor->caretXY(), QPoint(7, 1));
    // While a two-key binding waits, the second key belongs to the editor.
    QAction action("Bold", &window);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    window.addAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    key(Qt::Key_K, Ctrl);
    key(Qt::Key_B, Ctrl);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(editor->selText(), QStringLiteral("yqaq\u00E9z"));
    key(Qt::Key_B, Ctrl);
    EXPECT_EQ(triggered.count(), 1);

    // Leaving the editor drops a waiting first key.
    key(Qt::Key_K, Ctrl);
    EXPECT_TRUE(editor->keys().waitsForSecondKey());
    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    EXPECT_FALSE(editor->keys().waitsForSecondKey());
}

TEST_F(KeyDispatcherTest, EmptyTableLeavesOnlyTyping)
{
    setOptions(0, {});
    editor->setAllText("");
    type("ab");
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_C, QStringLiteral("C"), Shift);
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                      Qt::Key_Home, Qt::Key_Escape, Qt::Key_F1})
        key(k);
    key(Qt::Key_Z, Ctrl);
    key(Qt::Key_A, Ctrl);
    key(Qt::Key_D, Alt);
    QTest::keyClick(editor, Qt::Key_At, Ctrl | Alt); // AltGr on some systems
    EXPECT_EQ(editor->allText(), "abC@");
    EXPECT_EQ(editor->caretXY(), QPoint(5, 1));
    EXPECT_EQ(editor->selLength(), 0);
}

TEST_F(KeyDispatcherTest, ShortcutOverrideOnlyForBoundKeys)
{
    // Ctrl+G has no binding: the window's action gets it. Ctrl+Z is bound: the editor keeps it.
    QAction gotoLine("Go to", &window);
    gotoLine.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction undo("Undo", &window);
    undo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    window.addAction(&gotoLine);
    window.addAction(&undo);
    QSignalSpy gotoSpy(&gotoLine, &QAction::triggered);
    QSignalSpy undoSpy(&undo, &QAction::triggered);

    editor->setAllText("");
    type("a");
    key(Qt::Key_G, Ctrl);
    EXPECT_EQ(gotoSpy.count(), 1);
    key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(undoSpy.count(), 0);
    EXPECT_EQ(editor->allText(), "");

    // With an empty table every shortcut reaches the window.
    setOptions(0, {});
    key(Qt::Key_Z, Ctrl);
    EXPECT_EQ(undoSpy.count(), 1);
}

TEST_F(KeyDispatcherTest, KeyDownHandlersSeeEveryKeyAndMayTakeIt)
{
    QList<QPair<int, int>> seen;
    QObject::connect(editor, &ScriptEditor::keyDownEvent, editor, [&](EditorKeyDown &e) {
        seen.append({e.vk, e.shift});
        if (e.vk == 'Q' || (e.vk == 0xBF && e.shift == KeyMod::Ctrl))
            e.handled = true;
    });
    editor->setAllText("");
    type("aq");
    key(Qt::Key_Slash, Ctrl);
    key(Qt::Key_Question, Ctrl | Shift);
    key(Qt::Key_Z, Ctrl); // undo: the handler leaves it
    editor->keys().keyDown('Q', 0);
    EXPECT_EQ(editor->allText(), "");
    const QList<QPair<int, int>> expected {
        {'A', 0}, {'Q', 0}, {0xBF, KeyMod::Ctrl}, {0xBF, 5}, {'Z', KeyMod::Ctrl}, {'Q', 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(KeyDispatcherTest, ReadOnlyEditorRunsOnlyViewCommands)
{
    editor->setAllText("word one");
    editor->setReadOnly(true);
    type("x");
    key(Qt::Key_Delete);
    key(Qt::Key_Right, Ctrl);
    key(Qt::Key_Right, Shift);
    EXPECT_EQ(editor->allText(), "word one");
    EXPECT_EQ(editor->selText(), "o");
}
