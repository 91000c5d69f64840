#include "support/WindowFixture.h"

#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "language/TokenKinds.h"
#include "main/MainWindow.h"

#include "support/Wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// The token kind the character at a line and column is styled as.
int kindAt(ScriptEditor &editor, int line, int column)
{
    const long pos = editor.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1);
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    return ScriptLexer::kindOfStyle(
        int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)));
}

} // namespace

TEST(MainWindow, StartsWithUntitledCaption)
{
    WindowFixture f;
    MainWindow &window = f.make();
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Untitled1 - Quillon by Marvane"));
}

// Keys typed right after the start reach the script, with or without a file on the command line:
// the window does not leave its focus to whichever pane comes first in the tab order.
TEST(MainWindow, StartsWithTheKeyboardInTheScript)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.vsc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mov eax, 1\r\n");
    file.close();

    for (const QStringList &documents : {QStringList(), QStringList {path}}) {
        SCOPED_TRACE(documents.join(u' ').toStdString());
        WindowFixture f;
        f.deferStartUp = true;
        MainWindow &window = f.make(documents);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(waitUntil([&] { return window.startUpFinished(); }));
        EXPECT_EQ(QApplication::focusWidget(), window.editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_TRUE(window.editor()->text().startsWith(u'x'));
    }
}

// A user opens a script, types in it, sets and uses a bookmark and undoes the typing, all through
// real key presses on the window's editor.
TEST(MainWindow, OpensAColouredScriptAndEditsItWithTheKeyBindings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unpack.vsc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("start:\r\n  mov eax, 1\r\n  jmp start\r\n");
    file.close();

    WindowFixture f;
    MainWindow &window = f.make({path});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ScriptEditor &editor = *window.editor();
    editor.setFocus();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("unpack.vsc - Quillon by Marvane"));

    EXPECT_EQ(kindAt(editor, 1, 1), int(TokenKind::Label));
    EXPECT_EQ(kindAt(editor, 2, 3), int(TokenKind::Commands));
    EXPECT_EQ(kindAt(editor, 2, 7), int(TokenKind::Registers));
    EXPECT_EQ(kindAt(editor, 3, 3), int(TokenKind::UnCondJumps));

    // Bookmark 2 at line 2, column 5; move away; jump back.
    editor.setCaretXY(QPoint(5, 2));
    QTest::keyClick(&editor, Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier); // Shift+2
    int column = 0, line = 0;
    ASSERT_TRUE(editor.bookmark(2, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(5, 2));
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(editor.caretXY(), QPoint(5, 2));

    // Typing a command colours it at once; one Ctrl+Z takes the typing back.
    editor.setCaretXY(QPoint(1, 4));
    QTest::keyClicks(&editor, QStringLiteral("ret"));
    EXPECT_EQ(editor.lineAt(3), QStringLiteral("ret"));
    EXPECT_EQ(kindAt(editor, 4, 1), int(TokenKind::CallRet));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.lineAt(3), QString());
    EXPECT_TRUE(editor.isModified() == false);
}
