/*
 * Drives the script editor's completion popups with simulated key presses and checks the resulting
 * text, caret and popup state. The fixture builds the window with make(), focuses the editor, and
 * exposes two popups from the window's completion proposals: the commands popup and the
 * labels-and-variables popup. Settings are changed by copying the window's CompletionSettings,
 * editing the copy in a lambda and writing it back, so each test alters only the fields it names.
 * The tests cover opening by typing or by shortcut, narrowing, picking with Enter, Tab or end
 * characters, closing with Escape or Backspace, and clamping of the popup's size.
 */
#include "support/CommandsFixture.h"

#include "editor/CompletionPopup.h"
#include "editor/ScriptEditor.h"
#include "main/CompletionProposals.h"

#include "support/QtPrinters.h"
#include "support/Wait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class Completion : public CommandsFixture
{
protected:
    ScriptEditor &editor() { return *fixture.window->editor(); }
    CompletionPopup &commands() { return fixture.window->completionProposals().commands(); }
    CompletionPopup &labels() { return fixture.window->completionProposals().labelsAndVariables(); }

    MainWindow &start(const QString &text = QString())
    {
        MainWindow &w = make();
        editor().setFocus();
        editor().setAllText(text);
        const int lines = editor().lineCount();
        editor().setCaretXY({int(editor().lineAt(lines - 1).size()) + 1, lines});
        return w;
    }
    // Every character goes straight to the editor, whichever widget holds the focus.
    void typeKeys(const char *keys) { QTest::keyClicks(&editor(), QLatin1String(keys)); }
    void setSettings(const std::function<void(CompletionSettings &)> &change)
    {
        // Starting from the current settings keeps every field the lambda leaves alone, because
        // setCompletion applies the whole struct.
        CompletionSettings s = fixture.window->completion();
        change(s);
        fixture.window->setCompletion(s);
    }
};

} // namespace

TEST_F(Completion, TypingTheFirstWordOpensTheCommandsAndEnterInsertsTheBlock)
{
    start();
    typeKeys("begi");
    ASSERT_TRUE(commands().isActive());
    EXPECT_EQ(commands().shownNames(), QStringList {"BEGINSEARCH/ENDSEARCH"});
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_FALSE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("BEGINSEARCH\r\n\r\nENDSEARCH"));
    EXPECT_EQ(editor().caretY(), 2);

    // In lower case when the option says so; Escape closes without inserting.
    setSettings([](CompletionSettings &s) { s.completeInLowercase = true; });
    editor().setAllText(QString());
    typeKeys("beg");
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(editor().allText(), QStringLiteral("beginsearch\r\n\r\nendsearch"));
    editor().setAllText(QString());
    typeKeys("mo");
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_FALSE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("mo"));
}

TEST_F(Completion, ListFollowsTheWordAndEndCharactersCompleteThenType)
{
    start();
    typeKeys("b");
    ASSERT_TRUE(commands().isActive());
    // The count with a single letter typed is the baseline that narrowing must go below and that
    // Backspace must restore.
    const int many = int(commands().shownNames().size());
    typeKeys("p");
    EXPECT_LT(commands().shownNames().size(), many);
    EXPECT_EQ(commands().shownNames().first(), QStringLiteral("BP"));
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    EXPECT_EQ(commands().shownNames().size(), many);
    // Backspace past the word's start closes the list.
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    EXPECT_FALSE(commands().isActive());

    editor().setAllText(QString());
    typeKeys("mo");
    ASSERT_TRUE(commands().isActive());
    // The space acts as an end character: it completes "mo" to "MOV" and is then typed after it.
    typeKeys(" ");
    EXPECT_EQ(editor().allText(), QStringLiteral("MOV "));
    EXPECT_FALSE(commands().isActive());
    // Past the first word nothing opens by itself.
    typeKeys("ea");
    EXPECT_FALSE(commands().isActive());
}

TEST_F(Completion, ShortcutsTypeNothingAndOtherKeysAreNeverEaten)
{
    start(QStringLiteral("mov "));
    QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("mov "));
    QTest::keyClick(&editor(), Qt::Key_Escape);
    QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(labels().isActive());
    EXPECT_EQ(labels().shownNames(), QStringList {"$RESULT"});
    EXPECT_EQ(editor().allText(), QStringLiteral("mov "));
    QTest::keyClick(&editor(), Qt::Key_Escape);

    // F5 has the virtual-key code of "t": typing "t" still types it.
    setSettings([](CompletionSettings &s) { s.commandShortCut = 116; });
    editor().setAllText(QStringLiteral("mov x, "));
    // Column 8 is just past the seven characters of "mov x, ", so the "t" is typed where an
    // operand starts.
    editor().setCaretXY({8, 1});
    typeKeys("t");
    EXPECT_EQ(editor().allText(), QStringLiteral("mov x, t"));
    EXPECT_FALSE(commands().isActive());
    editor().setAllText(QString());
    QTest::keyClick(&editor(), Qt::Key_F5);
    EXPECT_TRUE(commands().isActive());
    EXPECT_EQ(editor().allText(), QString());
}

TEST_F(Completion, AutoInvokeOffNeverOpensTheList)
{
    start();
    setSettings([](CompletionSettings &s) { s.autoInvoke = false; });
    typeKeys("mov");
    EXPECT_FALSE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("mov"));
}

TEST_F(Completion, LabelsAndVariablesCompleteTheWordAfterAComma)
{
    MainWindow &w = start();
    w.showVariables({{"a_b", 1, {{"a_b", "mov a_b, 1", 4, 1}}},
                     {"ab", 2, {{"ab", "mov ab, 1", 4, 2}}},
                     {"value", 3, {{"value", "mov value, 1", 4, 3}}}});
    w.showLabels({{"ab", 4}});
    editor().setAllText(QStringLiteral("mov eax,va"));
    // Column 11 is just past "mov eax,va", so only the word after the comma ("va") is matched.
    editor().setCaretXY({11, 1});
    QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(labels().isActive());
    EXPECT_EQ(labels().shownNames(), QStringList {"value"});
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_EQ(editor().allText(), QStringLiteral("mov eax,value"));

    editor().setAllText(QStringLiteral("inc a"));
    editor().setCaretXY({6, 1});
    QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    // "ab" is listed twice because it is both a variable and a label; the two Down presses move
    // the selection to the third row, "a_b", which Tab then inserts.
    EXPECT_EQ(labels().shownNames(), (QStringList {"ab", "ab", "a_b"}));
    QTest::keyClick(&editor(), Qt::Key_Down);
    QTest::keyClick(&editor(), Qt::Key_Down);
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(editor().allText(), QStringLiteral("inc a_b"));
}

TEST_F(Completion, LinesAndWidthAreClamped)
{
    start();
    setSettings([](CompletionSettings &s) {
        s.numberOfLines = 0;
        s.width = 3;
    });
    typeKeys("m");
    ASSERT_TRUE(commands().isActive());
    // A line count of 0 is raised to 1 and a width of 3 is raised to minimumWidth; a height above
    // 10 checks that the single line is still visible.
    EXPECT_EQ(commands().look().lines, 1);
    EXPECT_EQ(commands().width(), CompletionPopup::minimumWidth);
    EXPECT_GT(commands().height(), 10);
}
