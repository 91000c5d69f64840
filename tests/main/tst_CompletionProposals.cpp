#include "support/CommandsFixture.h"

#include "editor/CompletionPopup.h"
#include "editor/ScriptEditor.h"
#include "main/CommandInserter.h"
#include "main/CompletionProposals.h"

#include "support/Wait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class Completion : public CommandsFixture
{
protected:
    ScriptEditor &editor() { return *fixture.window->editor(); }
    CompletionPopup &commands()
    {
        return fixture.window->commandInserter().completionProposals().commands();
    }
    CompletionPopup &labels()
    {
        return fixture.window->commandInserter().completionProposals().labelsAndVariables();
    }

    // The window shown and active, the focus in its editor, the caret at the text's end.
    MainWindow &start(const QString &text = QString())
    {
        MainWindow &w = make();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        editor().setFocus();
        setText(text);
        return w;
    }
    void setText(const QString &text)
    {
        editor().setAllText(text);
        const int lines = editor().lineCount();
        editor().setCaretXY({int(editor().lineAt(lines - 1).size()) + 1, lines});
    }
    // Keys as a user types them, to whatever has the focus; "\n" is Enter, "\t" Tab.
    static void typeKeys(const char *keys)
    {
        for (const char *k = keys; *k != 0; ++k) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (*k == '\n')
                QTest::keyClick(focus, Qt::Key_Return);
            else if (*k == '\t')
                QTest::keyClick(focus, Qt::Key_Tab);
            else
                QTest::keyClick(focus, *k);
        }
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    void setSettings(const std::function<void(CompletionSettings &)> &change)
    {
        CompletionSettings s = fixture.window->commandInserter().completion();
        change(s);
        fixture.window->commandInserter().setCompletion(s);
    }
};

} // namespace

TEST_F(Completion, LinesTypedWhileTheListOpensByItselfComeOutAsTyped)
{
    start();
    ASSERT_EQ(QApplication::focusWidget(), &editor());
    // Each line is typed key by key from an empty script; the list opens by itself in the first
    // word, but only Tab or a move in it would change what is typed.
    const struct
    {
        const char *keys;
        const char *text;
    } cases[] = {
        {"ret\npush eax", "ret\r\npush eax"}, // Enter breaks the line after a full command
        {"mov a_b, 1", "mov a_b, 1"}, // the space after the command is typed, not completed
        {"a.b.c ", "a.b.c "},
        {"q ", "q "},
        {"begi\n", "begi\r\n"},
        {"mo(x)\nbp[1]", "mo(x)\r\nbp[1]"},
        {"  jm ", "  jm "},
        {"mox\nre.t", "mox\r\nre.t"},
    };
    for (const bool limit : {true, false}) {
        setSettings([limit](CompletionSettings &s) { s.limitToMatchedText = limit; });
        for (const auto &c : cases) {
            setText(QString());
            typeKeys(c.keys);
            EXPECT_EQ(editor().allText(), QString::fromLatin1(c.text))
                << "limit " << limit << ": " << c.keys;
            press(Qt::Key_Escape);
        }
    }
}

TEST_F(Completion, ListOpenedByItselfIsASuggestionThatClosesWhenNothingMatches)
{
    start();
    for (const bool limit : {true, false}) {
        SCOPED_TRACE(limit ? "limited to the matched text" : "all names");
        setSettings([limit](CompletionSettings &s) { s.limitToMatchedText = limit; });
        setText(QString());
        typeKeys("mo");
        ASSERT_TRUE(commands().isActive());
        EXPECT_TRUE(commands().isSuggestion());
        EXPECT_GE(commands().selectedRow(), 0);
        // Once no name begins with the word, the list goes, whatever it would show.
        typeKeys("x");
        EXPECT_FALSE(commands().isActive());
        typeKeys("y");
        EXPECT_FALSE(commands().isActive());
        // A word no name begins with never opens it.
        setText(QString());
        typeKeys("q");
        EXPECT_FALSE(commands().isActive());
        EXPECT_EQ(editor().allText(), QStringLiteral("q"));
    }
}

TEST_F(Completion, AMoveInTheSuggestionOrTabPicksTheEntry)
{
    start();
    typeKeys("begi");
    ASSERT_TRUE(commands().isActive());
    EXPECT_EQ(commands().shownNames(), QStringList {"BEGINSEARCH/ENDSEARCH"});
    press(Qt::Key_Down);
    EXPECT_FALSE(commands().isSuggestion());
    press(Qt::Key_Return);
    EXPECT_FALSE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("BEGINSEARCH\r\n\r\nENDSEARCH"));
    EXPECT_EQ(editor().caretY(), 2);

    // Tab takes the suggested row at once; in lower case when the option says so.
    setSettings([](CompletionSettings &s) { s.completeInLowercase = true; });
    setText(QString());
    typeKeys("beg");
    press(Qt::Key_Tab);
    EXPECT_EQ(editor().allText(), QStringLiteral("beginsearch\r\n\r\nendsearch"));
    setSettings([](CompletionSettings &s) { s.completeInLowercase = false; });

    // After a move, an end character completes and is typed.
    setText(QString());
    typeKeys("jn");
    ASSERT_EQ(commands().shownNames(), (QStringList {"JNE", "JNZ"}));
    press(Qt::Key_Down);
    typeKeys(" ");
    EXPECT_EQ(editor().allText(), QStringLiteral("JNZ "));
    EXPECT_FALSE(commands().isActive());

    // Typing on after a move makes the list a suggestion again.
    setText(QString());
    typeKeys("j");
    press(Qt::Key_Down);
    typeKeys("n\n");
    EXPECT_EQ(editor().allText(), QStringLiteral("jn\r\n"));

    // Escape closes without inserting.
    setText(QString());
    typeKeys("mo");
    press(Qt::Key_Escape);
    EXPECT_FALSE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("mo"));
}

TEST_F(Completion, TabAfterAWordTheSuggestionAlreadyMatchesIsTyped)
{
    start();
    // What the keys give without any list: the Tab as the editor types it.
    const auto typedAlone = [this](const char *keys) {
        setSettings([](CompletionSettings &s) { s.autoInvoke = false; });
        setText(QString());
        typeKeys(keys);
        setSettings([](CompletionSettings &s) { s.autoInvoke = true; });
        return editor().allText();
    };
    // The suggestion takes Tab only when its entry would change the word beyond its case;
    // otherwise the list closes and the Tab is typed.
    const struct
    {
        const char *keys;
        const char *picked; // the text when Tab picks the entry; null: as typed without a list
    } cases[] = {
        {"mov\teax, 1", nullptr},    {"MOV\teax, 1", nullptr}, {"Ret\t", nullptr},
        {"mo\teax, 1", "MOVeax, 1"}, {"jn\t", "JNE"},
    };
    for (const bool limit : {true, false}) {
        for (const auto &c : cases) {
            const QString expected = c.picked ? QString::fromLatin1(c.picked) : typedAlone(c.keys);
            setSettings([limit](CompletionSettings &s) { s.limitToMatchedText = limit; });
            setText(QString());
            typeKeys(c.keys);
            EXPECT_EQ(editor().allText(), expected) << "limit " << limit << ": " << c.keys;
            EXPECT_FALSE(commands().isActive()) << "limit " << limit << ": " << c.keys;
            press(Qt::Key_Escape);
        }
        // A move in the list back to the typed word's own entry still lets the Tab through.
        const QString tabbed = typedAlone("jne\t");
        ASSERT_NE(tabbed, QStringLiteral("jne"));
        setText(QString());
        typeKeys("jne");
        ASSERT_TRUE(commands().isActive());
        press(Qt::Key_Down);
        press(Qt::Key_Up);
        typeKeys("\t");
        EXPECT_EQ(editor().allText(), tabbed) << "limit " << limit;
        EXPECT_FALSE(commands().isActive());
        // The list opened by its shortcut keeps Tab as its choosing key.
        setText(QStringLiteral("mov"));
        press(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(commands().isActive());
        press(Qt::Key_Tab);
        EXPECT_EQ(editor().allText(), QStringLiteral("MOV")) << "limit " << limit;
    }
}

TEST_F(Completion, AListOpenedByItsShortcutCompletesWithEnterTabAndEndCharacters)
{
    start();
    typeKeys("begi");
    press(Qt::Key_Escape);
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(commands().isActive());
    EXPECT_FALSE(commands().isSuggestion());
    press(Qt::Key_Return);
    EXPECT_EQ(editor().allText(), QStringLiteral("BEGINSEARCH\r\n\r\nENDSEARCH"));

    setText(QStringLiteral("re"));
    press(Qt::Key_Space, Qt::ControlModifier);
    press(Qt::Key_Tab);
    EXPECT_EQ(editor().allText(), QStringLiteral("READSTR"));

    setText(QStringLiteral("mov x, 1\nmo"));
    press(Qt::Key_Space, Qt::ControlModifier);
    typeKeys("(");
    EXPECT_EQ(editor().allText(), QStringLiteral("mov x, 1\r\nMOV("));
    EXPECT_FALSE(commands().isActive());

    // Typing on keeps it a chosen list: a space completes the narrowed word.
    setText(QString());
    press(Qt::Key_Space, Qt::ControlModifier);
    typeKeys("pu ");
    EXPECT_EQ(editor().allText(), QStringLiteral("PUSH "));

    // Without the limit a word no name begins with selects nothing, and Enter then breaks the line.
    setSettings([](CompletionSettings &s) { s.limitToMatchedText = false; });
    setText(QStringLiteral("zz"));
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(commands().isActive());
    EXPECT_EQ(commands().selectedRow(), -1);
    press(Qt::Key_Return);
    EXPECT_EQ(editor().allText(), QStringLiteral("zz\r\n"));
    EXPECT_FALSE(commands().isActive());
}

TEST_F(Completion, EndAndLettersOpenTheSuggestionAtTheEndOfTheFirstWord)
{
    start();
    // End, alone or with Shift, opens it when it brings the caret to the first word's end.
    const struct
    {
        const char *text;
        int column; // where the caret starts, from 1
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {"mo", 1, Qt::Key_End, Qt::NoModifier, true},
        {"  push", 1, Qt::Key_End, Qt::ShiftModifier, true},
        {"mo", 1, Qt::Key_End, Qt::ControlModifier, false}, // Ctrl+End is no typing
        {"mov eax", 1, Qt::Key_End, Qt::NoModifier, false}, // the line ends in its second word
        {"mo", 3, Qt::Key_Home, Qt::NoModifier, false},
        {"mo", 3, Qt::Key_Left, Qt::NoModifier, false},
        {"m", 2, Qt::Key_O, Qt::ShiftModifier, true}, // a letter with Shift
        {"mov", 1, Qt::Key_P, Qt::NoModifier, false}, // a letter typed before a word's rest
    };
    for (const auto &c : cases) {
        setText(QString::fromLatin1(c.text));
        editor().setCaretXY({c.column, 1});
        ASSERT_FALSE(commands().isActive());
        press(c.key, c.modifiers);
        EXPECT_EQ(commands().isActive(), c.opens) << c.text << " key " << Qt::Key(c.key);
        if (commands().isActive()) {
            EXPECT_TRUE(commands().isSuggestion());
        }
        press(Qt::Key_Escape);
    }
    // With "Auto invoke" off neither a letter nor End opens it.
    setSettings([](CompletionSettings &s) { s.autoInvoke = false; });
    setText(QString());
    typeKeys("mov");
    EXPECT_FALSE(commands().isActive());
    editor().setCaretXY({1, 1});
    press(Qt::Key_End);
    EXPECT_FALSE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("mov"));
}

TEST_F(Completion, ShortcutsTypeNothingAndOtherKeysAreNeverEaten)
{
    start(QStringLiteral("mov "));
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(commands().isActive());
    EXPECT_EQ(editor().allText(), QStringLiteral("mov "));
    press(Qt::Key_Escape);
    press(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(labels().isActive());
    EXPECT_EQ(labels().shownNames(), QStringList {"$RESULT"});
    EXPECT_EQ(editor().allText(), QStringLiteral("mov "));
    press(Qt::Key_Escape);

    // F5 has the virtual-key code of "t": typing "t" still types it.
    setSettings([](CompletionSettings &s) { s.commandShortCut = 116; });
    editor().setAllText(QStringLiteral("mov x, "));
    editor().setCaretXY({8, 1});
    typeKeys("t");
    EXPECT_EQ(editor().allText(), QStringLiteral("mov x, t"));
    EXPECT_FALSE(commands().isActive());
    editor().setAllText(QString());
    press(Qt::Key_F5);
    EXPECT_TRUE(commands().isActive());
    EXPECT_EQ(editor().allText(), QString());
}

TEST_F(Completion, LabelsAndVariablesCompleteTheWordAfterAComma)
{
    MainWindow &w = start();
    w.scanPanes().showVariables({{"a_b", 1, {{"a_b", "mov a_b, 1", 4, 1}}},
                                 {"ab", 2, {{"ab", "mov ab, 1", 4, 2}}},
                                 {"value", 3, {{"value", "mov value, 1", 4, 3}}}});
    w.scanPanes().showLabels({{"ab", 4}});
    editor().setAllText(QStringLiteral("mov eax,va"));
    editor().setCaretXY({11, 1});
    press(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(labels().isActive());
    EXPECT_EQ(labels().shownNames(), QStringList {"value"});
    press(Qt::Key_Return);
    EXPECT_EQ(editor().allText(), QStringLiteral("mov eax,value"));

    editor().setAllText(QStringLiteral("inc a"));
    editor().setCaretXY({6, 1});
    press(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(labels().shownNames(), (QStringList {"ab", "ab", "a_b"}));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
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
    EXPECT_EQ(commands().look().lines, 1);
    EXPECT_EQ(commands().width(), CompletionPopup::minimumWidth);
    EXPECT_GT(commands().height(), 10);
}
