#include "support/WindowFixture.h"

#include "editor/KeyDispatcher.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/EditingCommands.h"
#include "widgets/ActionIcons.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line ") + QString::number(i);
    return lines.join(QStringLiteral("\r\n"));
}

QImage image(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

class Editing : public ::testing::Test, protected WindowFixture
{
protected:
    void SetUp() override { makeActive(); }

    QAction *act(const QString &name) { return window->action(name); }
    int markLine(int n)
    {
        int column = 0;
        int line = 0;
        return editor().bookmark(n, column, line) ? line : 0;
    }
};

} // namespace

// A mark elsewhere moves to the caret line, one on the caret line goes, a missing one is set.
TEST_F(Editing, ToggleBookmarkSetsMovesAndClears)
{
    struct Case
    {
        int markAt; // 0: no mark before
        QPoint caret;
        int markAfter; // 0: no mark after
    };
    const Case cases[] = {
        {0, {4, 10}, 10},
        {10, {4, 10}, 0},
        {10, {6, 20}, 20},
    };
    editor().setAllText(numberedLines(30));
    for (const Case &c : cases) {
        editor().clearAllBookmarks();
        editor().setBookmark(7, 1, 2); // another mark stays out of it
        if (c.markAt)
            editor().setBookmark(3, 2, c.markAt);
        EXPECT_EQ(act(QStringLiteral("Bookmark3"))->isChecked(), c.markAt != 0);
        editor().setCaretXY(c.caret);
        act(QStringLiteral("Bookmark3"))->trigger();

        EXPECT_EQ(markLine(3), c.markAfter) << c.markAt << " " << c.caret.y();
        EXPECT_EQ(act(QStringLiteral("Bookmark3"))->isChecked(), c.markAfter != 0);
        if (c.markAfter) {
            int column = 0;
            int line = 0;
            editor().bookmark(3, column, line);
            EXPECT_EQ(column, c.caret.x()); // the caret's column, not the old mark's
        }
        EXPECT_EQ(markLine(7), 2);
        EXPECT_TRUE(act(QStringLiteral("Bookmark7"))->isChecked());
    }
}

// The buttons follow the marks whoever places or clears them: the editor's own keys, an edit
// that deletes a marked line.
TEST_F(Editing, BookmarkButtonsFollowTheEditorsOwnMarks)
{
    editor().setAllText(numberedLines(5));
    editor().setCaretXY({1, 3});
    QTest::keyClick(&editor(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(markLine(3), 3);
    EXPECT_TRUE(act(QStringLiteral("Bookmark3"))->isChecked());
    QTest::keyClick(&editor(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(markLine(3), 0);
    EXPECT_FALSE(act(QStringLiteral("Bookmark3"))->isChecked());

    QTest::keyClick(&editor(), Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(act(QStringLiteral("Bookmark5"))->isChecked());
    editor().setSelection({1, 2}, {1, 4}); // lines 2 and 3 go
    editor().replaceSelText(QString());
    QCoreApplication::processEvents(); // the editor tells of a deleted mark after the edit
    EXPECT_EQ(markLine(5), 0);
    EXPECT_FALSE(act(QStringLiteral("Bookmark5"))->isChecked());
}

// Marks past the end of a shorter document stay set, their buttons checked, through a tab switch
// and a file load; a mark shows once the text has its line.
TEST_F(Editing, BookmarksPastTheEndSurviveTabSwitchesAndLoads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shortFile = dir.filePath(QStringLiteral("short.vsc"));
    {
        QFile file(shortFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(numberedLines(5).toUtf8());
    }
    DocumentTabs &docs = *window->documents();
    editor().setAllText(numberedLines(60));
    for (const auto &[n, line] : {std::pair {1, 10}, std::pair {2, 50}}) {
        editor().setCaretXY({3, line});
        act(QStringLiteral("Bookmark%1").arg(n))->trigger();
    }
    const auto expectMarks = [&](const char *when) {
        EXPECT_EQ(markLine(1), 10) << when;
        EXPECT_EQ(markLine(2), 50) << when;
        EXPECT_TRUE(act(QStringLiteral("Bookmark1"))->isChecked()) << when;
        EXPECT_TRUE(act(QStringLiteral("Bookmark2"))->isChecked()) << when;
    };

    ASSERT_TRUE(docs.openFileInNewTab(shortFile));
    ASSERT_EQ(editor().lineCount(), 5);
    QCoreApplication::processEvents();
    expectMarks("in the short document");
    EXPECT_EQ(editor().markerFindNext(0, 0x3FF), -1);

    docs.tabBar()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    expectMarks("back in the long document");
    EXPECT_EQ(editor().markersAtLine(9), 1 << 1);
    EXPECT_EQ(editor().markersAtLine(49), 1 << 2);

    ASSERT_TRUE(docs.openFileInCurrentTab(shortFile));
    QCoreApplication::processEvents();
    expectMarks("after loading the short file");

    // The user types line breaks at the end until line 10 exists.
    editor().setCaretXY({7, 5});
    while (editor().lineCount() < 10) {
        EXPECT_EQ(editor().markerFindNext(0, 1 << 1), -1) << editor().lineCount();
        QTest::keyClick(&editor(), Qt::Key_Return);
    }
    EXPECT_EQ(editor().markersAtLine(9), 1 << 1);
    QCoreApplication::processEvents();
    expectMarks("after typing");
}

// Only ASCII letters change; the selection is replaced as one undo step; nothing happens
// without a selection; the script editor is the target even while another editor has the focus.
TEST_F(Editing, CaseCommandsConvertTheSelectionAsOneUndoStep)
{
    struct Case
    {
        const char *command;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"FormatUpperCase1", QStringLiteral("mov aé_zä, 1"), QStringLiteral("MOV Aé_Zä, 1")},
        {"FormatLowerCase1", QStringLiteral("MOV EAX, ÄÖ\r\nRET"),
         QStringLiteral("mov eax, ÄÖ\r\nret")},
    };
    part<ScriptEditor>(*window, "seInfo").setAllText(QStringLiteral("Info TEXT"));
    part<ScriptEditor>(*window, "seInfo").selectAll();
    part<ScriptEditor>(*window, "seInfo").setFocus();
    for (const Case &c : cases) {
        const QString whole = QStringLiteral("x ") + c.text + QStringLiteral(" Y");
        editor().setAllText(whole);
        act(QLatin1String(c.command))->trigger(); // no selection
        EXPECT_EQ(editor().allText(), whole) << c.command;
        EXPECT_FALSE(editor().isUndoAvailable()) << c.command;

        editor().setSelection({3, 1}, editor().charIndexToRowCol(2 + int(c.text.size())));
        ASSERT_EQ(editor().selText(), c.text);
        act(QLatin1String(c.command))->trigger();
        EXPECT_EQ(editor().allText(), QStringLiteral("x ") + c.expected + QStringLiteral(" Y"))
            << c.command;
        editor().undo();
        EXPECT_EQ(editor().allText(), whole) << c.command;
    }
    EXPECT_EQ(part<ScriptEditor>(*window, "seInfo").allText(), QStringLiteral("Info TEXT"));
}

// A column block changes case column by column, each line in place, and one Undo takes it all
// back.
TEST_F(Editing, CaseCommandsConvertAColumnBlockAsOneUndoStep)
{
    const QString whole = QStringLiteral("mov eax, 1\r\nmov ebx\r\nPUSH ecx");
    const struct
    {
        const char *command;
        QString expected;
    } cases[] = {
        {"FormatUpperCase1", QStringLiteral("mOV Eax, 1\r\nmOV Ebx\r\nPUSH ecx")},
        {"FormatLowerCase1", QStringLiteral("mov eax, 1\r\nmov ebx\r\nPush ecx")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        editor().setAllText(whole);
        editor().setCaretXY({2, 1});
        editor().keys().execute(EditorCommand::ColumnSelect);
        editor().keys().execute(EditorCommand::SelDown);
        editor().keys().execute(EditorCommand::SelDown);
        for (int i = 0; i < 4; ++i)
            editor().keys().execute(EditorCommand::SelRight);
        ASSERT_TRUE(editor().SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
        act(QLatin1String(c.command))->trigger();
        EXPECT_EQ(editor().allText(), c.expected);
        editor().undo();
        EXPECT_EQ(editor().allText(), whole);
        EXPECT_FALSE(editor().isUndoAvailable());
        editor().keys().execute(EditorCommand::NormalSelect);
    }
}

// Ctrl+/ toggles the comment once (the key then reaches the editor, which does nothing with
// it); Ctrl+Shift+/ does nothing; Ctrl with the keypad's divide key works through the action.
TEST_F(Editing, CtrlSlashTogglesTheCommentOnce)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString expected;
    };
    const QString line = QStringLiteral("mov eax, 1");
    const QString commented = QStringLiteral("//mov eax, 1");
    const Case cases[] = {
        {Qt::Key_Slash, Qt::ControlModifier, commented},
        {Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier, line},
        {Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier, line},
        {Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier, commented},
    };
    for (const Case &c : cases) {
        editor().setAllText(line);
        editor().setFocus();
        QTest::keyClick(&editor(), c.key, c.modifiers);
        EXPECT_EQ(editor().allText(), c.expected) << int(c.modifiers);
    }
    // One Undo takes the toggle back.
    editor().setAllText(line);
    QTest::keyClick(&editor(), Qt::Key_Slash, Qt::ControlModifier);
    editor().undo();
    EXPECT_EQ(editor().allText(), line);
}

// The box asks for the caret line; the caret goes to column 1 of the answer's line, which is
// kept within the text; a cancelled box goes to the caret's own line; a bad answer is refused.
TEST_F(Editing, GoToLineAsksAndMovesTheCaret)
{
    struct Case
    {
        std::optional<QString> answer;
        QPoint caret; // after
        const char *error; // nullptr: none
    };
    const Case cases[] = {
        {QStringLiteral("12"), {1, 12}, nullptr},
        {QStringLiteral("$10"), {1, 16}, nullptr},
        {QStringLiteral("0"), {1, 1}, nullptr},
        {QStringLiteral("-5"), {1, 1}, nullptr},
        {QStringLiteral("999"), {1, 300}, nullptr},
        {std::nullopt, {1, 7}, nullptr},
        {QStringLiteral(""), {5, 7}, "error: '''' is not a valid integer value"},
        {QStringLiteral("abc"), {5, 7}, "error: ''abc'' is not a valid integer value"},
        {QStringLiteral("12x"), {5, 7}, "error: ''12x'' is not a valid integer value"},
        {QStringLiteral("4294967296"),
         {5, 7},
         "error: ''4294967296'' is not a valid integer value"},
    };
    editor().setAllText(numberedLines(300));
    for (const Case &c : cases) {
        editor().setCaretXY({5, 7});
        prompts.asked.clear();
        prompts.inputs.clear();
        prompts.replies = {c.answer};
        act(QStringLiteral("SearchGoto1"))->trigger();
        const QString what = c.answer.value_or(QStringLiteral("(cancel)"));
        EXPECT_EQ(prompts.inputs,
                  QStringList({QStringLiteral("Go to Line Number|Enter line number:|7")}))
            << what.toStdString();
        EXPECT_EQ(editor().caretXY(), c.caret) << what.toStdString();
        QStringList asked {QStringLiteral("input: Go to Line Number")};
        if (c.error)
            asked << QString::fromUtf8(c.error);
        EXPECT_EQ(prompts.asked, asked) << what.toStdString();
    }

    // The line lands in the middle of the view.
    prompts.replies = {std::optional<QString>(QStringLiteral("200"))};
    act(QStringLiteral("SearchGoto1"))->trigger();
    const long onScreen = editor().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 2);
    EXPECT_NEAR(editor().topLine() + onScreen / 2, 200, 1);
}

// Record swaps the image and the hint while it records; both go back when it stops.
TEST_F(Editing, RecordMacroSwapsImageAndHintWhileRecording)
{
    QAction *record = act(QStringLiteral("ToolsRecordMacro1"));
    const QImage normal = image(actionIcon(QStringLiteral("ToolsRecordMacro1")));
    const QImage stop = image(actionIcon(QStringLiteral("ToolsRecordMacroStop")));
    ASSERT_NE(normal, stop);
    EXPECT_EQ(image(record->icon()), normal);
    EXPECT_EQ(record->toolTip(), QStringLiteral("Start Recording Macro"));

    // Each press starts from another control and leaves the focus in the editor.
    const auto press = [&](MacroRecorder::State state, const QImage &icon, const char *hint) {
        part<ScriptEditor>(*window, "seInfo").setFocus();
        record->trigger();
        EXPECT_EQ(window->editing().recorder().state(), state);
        EXPECT_EQ(image(record->icon()), icon);
        EXPECT_EQ(record->toolTip(), QLatin1String(hint));
        EXPECT_EQ(record->statusTip(), QLatin1String(hint));
        EXPECT_EQ(QApplication::focusWidget(), &editor());
    };
    press(MacroRecorder::State::Recording, stop, "Stop Recording Macro");
    press(MacroRecorder::State::Stopped, normal, "Start Recording Macro");
}

// Typing and a key command recorded through the shortcuts play back elsewhere as one undo step;
// the shortcuts themselves are not part of the macro.
TEST_F(Editing, RecordedKeysPlayBackAsOneUndoStep)
{
    editor().setAllText(QStringLiteral("mov eax, 1\r\nret"));
    editor().setCaretXY({1, 1});
    QTest::keyClick(&editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(window->editing().recorder().state(), MacroRecorder::State::Recording);
    QTest::keyClicks(&editor(), QStringLiteral("ab"));
    QTest::keyClick(&editor(), Qt::Key_End);
    QTest::keyClicks(&editor(), QStringLiteral(";c"));
    QTest::keyClick(&editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(window->editing().recorder().state(), MacroRecorder::State::Stopped);
    EXPECT_EQ(editor().allText(), QStringLiteral("abmov eax, 1;c\r\nret"));

    editor().setCaretXY({1, 2});
    part<ScriptEditor>(*window, "seInfo").setFocus();
    act(QStringLiteral("ToolsPlayMacro1"))->trigger();
    EXPECT_EQ(editor().allText(), QStringLiteral("abmov eax, 1;c\r\nabret;c"));
    EXPECT_EQ(QApplication::focusWidget(), &editor());
    editor().undo();
    EXPECT_EQ(editor().allText(), QStringLiteral("abmov eax, 1;c\r\nret"));

    // The play shortcut works from the editor too.
    editor().setCaretXY({1, 2});
    QTest::keyClick(&editor(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor().allText(), QStringLiteral("abmov eax, 1;c\r\nabret;c"));
}
