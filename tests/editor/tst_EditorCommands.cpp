/*
 * Runs editor commands through the key dispatcher on a shown editor and checks the text, caret,
 * selection and scroll position each one leaves. A table of cases pairs each command with a
 * starting caret, an optional anchor, option flags and the expected text, caret and selection. One
 * test replays that table, resetting options, text and selection before each row so no row
 * inherits another's state. The other tests run sequences where order matters: paging and
 * scrolling over a 200-line text, switching selection modes part-way, and typing modes with the
 * clipboard and undo. Caret points are 1-based (column, line), so {1, 1} is the start of the text.
 */
#include "editor/KeyDispatcher.h"
#include "editor/ScriptEditor.h"

#include "support/ShownEditor.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <optional>

using namespace quillon;

namespace {

using Sci = QsciScintillaBase;

// Columns in UTF-16 code units: line 2 has a tab and a non-ASCII letter, "(" and ")" are
// identifier characters, "," and ";" are not, line 4 ends in two blanks.
const QString L1 = QStringLiteral("  alpha beta(1), gamma");
// "\tdelt" fills columns 1 to 5 and the non-ASCII letter sits at column 6, which is why word right
// from {2, 2} stops at {6, 2}.
const QString L2 = QStringLiteral(u"\tdelt\u00E4");
const QString L3;
// Ten characters, so the line end is column 11, while smart end stops at column 9, just after the
// "x" and before the two trailing blanks.
const QString L4 = QStringLiteral("omega; x  ");

// Defaults give the standard four-line text; a case that changes only its first lines passes just
// those and keeps the rest as they are.
QString text(const QString &l1 = L1, const QString &l2 = L2, const QString &l3 = L3,
             const QString &l4 = L4)
{
    // L1 has 22 characters, so its end is column 23, the caret expected after "left at a line
    // start" and "word left at a line start".
    return l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" + l4;
}

// One row of the command table: the command runs once on the small text, and then the text, caret
// and selected text are compared.
struct CommandCase
{
    // Passed to SCOPED_TRACE so a failing expectation names its row.
    const char *what;
    // Wide enough for the user command 1001 and the unknown command 499 at the end of the table.
    quint16 command;
    QPoint caret; // before
    std::optional<QPoint> anchor; // a selection from here to the caret
    // EditorOption flags, set before the row runs; 0 means every option off.
    quint32 options;
    QString textAfter;
    QPoint caretAfter;
    QString selectedAfter;
    // The typed character for EditorCommand::Char rows; other rows leave it empty.
    QChar ch = {};
    std::optional<QString> textBefore = {}; // the small text when none
};

// Expected values place tab stops at columns 1, 5, 9 and so on: shift-tab goes from 6 to 5 and
// from 27 to 25, and "tab as spaces" at column 2 inserts three blanks to reach column 5.
std::vector<CommandCase> commandCases()
{
    // The unchanged text, expected after every pure caret move and every command that does nothing
    // here.
    const QString same = text();
    const quint32 pastEol = EditorOption::ScrollPastEol;
    // Joining rows build three-line results as text(a, b, c, {}).chopped(2): the empty fourth
    // argument leaves a trailing "\r\n", and chopping those two characters drops it, so only three
    // lines remain.
    return {
        // caret moves
        {"right", EditorCommand::Right, {3, 1}, {}, 0, same, {4, 1}, ""},
        {"left at a line start", EditorCommand::Left, {1, 2}, {}, 0, same, {23, 1}, ""},
        {"left with a selection", EditorCommand::Left, {8, 1}, QPoint(3, 1), 0, same, {3, 1}, ""},
        {"right at the end", EditorCommand::Right, {23, 1}, {}, 0, same, {1, 2}, ""},
        {"right into virtual space", EditorCommand::Right, {23, 1}, {}, pastEol, same, {24, 1}, ""},
        {"up onto an empty line", EditorCommand::Up, {8, 4}, {}, 0, same, {1, 3}, ""},
        {"select right", EditorCommand::SelRight, {3, 1}, {}, 0, same, {4, 1}, "a"},
        {"word right", EditorCommand::WordRight, {3, 1}, {}, 0, same, {9, 1}, ""},
        {"word right over brackets", EditorCommand::WordRight, {9, 1}, {}, 0, same, {16, 1}, ""},
        {"word right at a line end", EditorCommand::WordRight, {23, 1}, {}, 0, same, {1, 2}, ""},
        {"word right stops before a non-ASCII letter",
         EditorCommand::WordRight,
         {2, 2},
         {},
         0,
         same,
         {6, 2},
         ""},
        {"word left", EditorCommand::WordLeft, {18, 1}, {}, 0, same, {16, 1}, ""},
        {"word left at a line start", EditorCommand::WordLeft, {1, 2}, {}, 0, same, {23, 1}, ""},
        {"select word left", EditorCommand::SelWordLeft, {16, 1}, {}, 0, same, {9, 1}, "beta(1)"},
        {"line start", EditorCommand::LineStart, {10, 1}, {}, 0, same, {1, 1}, ""},
        {"smart home",
         EditorCommand::LineStart,
         {10, 1},
         {},
         EditorOption::EnhanceHomeKey,
         same,
         {3, 1},
         ""},
        {"smart home again",
         EditorCommand::LineStart,
         {3, 1},
         {},
         EditorOption::EnhanceHomeKey,
         same,
         {1, 1},
         ""},
        {"select line start", EditorCommand::SelLineStart, {6, 2}, {}, 0, same, {1, 2}, "\tdelt"},
        {"line end", EditorCommand::LineEnd, {1, 4}, {}, 0, same, {11, 4}, ""},
        {"smart end",
         EditorCommand::LineEnd,
         {1, 4},
         {},
         EditorOption::EnhanceEndKey,
         same,
         {9, 4},
         ""},
        {"smart end again",
         EditorCommand::LineEnd,
         {9, 4},
         {},
         EditorOption::EnhanceEndKey,
         same,
         {11, 4},
         ""},
        {"editor top", EditorCommand::EditorTop, {5, 2}, {}, 0, same, {1, 1}, ""},
        {"editor bottom", EditorCommand::EditorBottom, {5, 2}, {}, 0, same, {11, 4}, ""},
        {"select to editor bottom",
         EditorCommand::SelEditorBottom,
         {5, 2},
         {},
         0,
         same,
         {11, 4},
         QStringLiteral("t\u00E4\r\n\r\nomega; x  ")},
        {"select all", EditorCommand::SelectAll, {5, 2}, {}, 0, same, {11, 4}, same},
        {"no selecting with eoNoSelection",
         EditorCommand::SelRight,
         {3, 1},
         {},
         EditorOption::NoSelection,
         same,
         {4, 1},
         ""},
        {"no select all with eoNoSelection",
         EditorCommand::SelectAll,
         {5, 2},
         {},
         EditorOption::NoSelection,
         same,
         {5, 2},
         ""},
        {"select word", EditorCommand::SelWord, {11, 1}, {}, 0, same, {16, 1}, "beta(1)"},
        {"match bracket at the caret",
         EditorCommand::MatchBracket,
         {13, 1},
         {},
         0,
         same,
         {15, 1},
         ""},
        {"match bracket before the caret",
         EditorCommand::MatchBracket,
         {16, 1},
         {},
         0,
         same,
         {14, 1},
         ""},
        {"no bracket", EditorCommand::MatchBracket, {3, 1}, {}, 0, same, {3, 1}, ""},
        {"shift-tab to the previous tab stop",
         EditorCommand::ShiftTab,
         {6, 4},
         {},
         0,
         same,
         {5, 4},
         ""},
        {"shift-tab in virtual space",
         EditorCommand::ShiftTab,
         {27, 1},
         {},
         pastEol,
         same,
         {25, 1},
         ""},
        // deletions
        {"delete char",
         EditorCommand::DeleteChar,
         {3, 1},
         {},
         0,
         text("  lpha beta(1), gamma"),
         {3, 1},
         ""},
        {"delete last char",
         EditorCommand::DeleteLastChar,
         {3, 1},
         {},
         0,
         text(" alpha beta(1), gamma"),
         {2, 1},
         ""},
        {"delete last char joins lines",
         EditorCommand::DeleteLastChar,
         {1, 2},
         {},
         0,
         text(L1 + L2, L3, L4, {}).chopped(2),
         {23, 1},
         ""},
        {"delete word",
         EditorCommand::DeleteWord,
         {3, 1},
         {},
         0,
         text("  beta(1), gamma"),
         {3, 1},
         ""},
        {"delete word from past the end joins the next line",
         EditorCommand::DeleteWord,
         {25, 1},
         {},
         pastEol,
         text(L1 + "  " + L2, L3, L4, {}).chopped(2),
         {25, 1},
         ""},
        {"delete word takes the selection",
         EditorCommand::DeleteWord,
         {5, 1},
         QPoint(3, 1),
         0,
         text("  pha beta(1), gamma"),
         {3, 1},
         ""},
        {"delete last word",
         EditorCommand::DeleteLastWord,
         {16, 1},
         {},
         0,
         text("  alpha , gamma"),
         {9, 1},
         ""},
        {"delete to line start",
         EditorCommand::DeleteBOL,
         {9, 1},
         {},
         0,
         text("beta(1), gamma"),
         {1, 1},
         ""},
        {"delete to line end",
         EditorCommand::DeleteEOL,
         {16, 1},
         {},
         0,
         text("  alpha beta(1)"),
         {16, 1},
         ""},
        {"delete line", EditorCommand::DeleteLine, {4, 2}, {}, 0, L1 + "\r\n\r\n" + L4, {1, 2}, ""},
        {"clear all", EditorCommand::ClearAll, {4, 2}, {}, 0, "", {1, 1}, ""},
        // insertions
        {"type",
         EditorCommand::Char,
         {3, 1},
         {},
         0,
         text("  Zalpha beta(1), gamma"),
         {4, 1},
         "",
         u'Z'},
        {"type over a selection",
         EditorCommand::Char,
         {8, 1},
         QPoint(3, 1),
         0,
         text("  Z beta(1), gamma"),
         {4, 1},
         "",
         u'Z'},
        {"type past the end",
         EditorCommand::Char,
         {25, 1},
         {},
         pastEol,
         text(L1 + "  Z"),
         {26, 1},
         "",
         u'Z'},
        {"line break",
         EditorCommand::LineBreak,
         {8, 1},
         {},
         0,
         L1.left(7) + "\r\n" + text(" beta(1), gamma"),
         {1, 2},
         ""},
        {"line break keeps the indent",
         EditorCommand::LineBreak,
         {8, 1},
         {},
         EditorOption::AutoIndent,
         L1.left(7) + "\r\n" + text("   beta(1), gamma"),
         {3, 2},
         ""},
        {"line break past the end adds no blanks",
         EditorCommand::LineBreak,
         {25, 1},
         {},
         pastEol,
         L1 + "\r\n" + text({}),
         {1, 2},
         ""},
        {"insert line",
         EditorCommand::InsertLine,
         {8, 1},
         {},
         0,
         L1.left(7) + "\r\n" + text(" beta(1), gamma"),
         {8, 1},
         ""},
        {"tab", EditorCommand::Tab, {1, 3}, {}, 0, text(L1, L2, "\t"), {2, 3}, ""},
        {"tab as spaces",
         EditorCommand::Tab,
         {2, 4},
         {},
         EditorOption::TabsToSpaces,
         text(L1, L2, L3, "o   mega; x  "),
         {5, 4},
         ""},
        {"smart tab",
         EditorCommand::Tab,
         {1, 2},
         {},
         EditorOption::SmartTabs | EditorOption::TabsToSpaces,
         text(L1, "  " + L2),
         {3, 2},
         ""},
        {"tab indents a selection",
         EditorCommand::Tab,
         {3, 2},
         QPoint(2, 1),
         EditorOption::TabIndent,
         text("\t" + L1, "\t" + L2),
         {4, 2},
         " alpha beta(1), gamma\r\n\t\td"},
        // blocks
        {"block indent",
         EditorCommand::BlockIndent,
         {1, 3},
         QPoint(3, 1),
         EditorOption::TabsToSpaces,
         text("    " + L1, "    " + L2),
         {1, 3},
         "alpha beta(1), gamma\r\n    \tdelt\u00E4\r\n"},
        {"block indent of the caret line",
         EditorCommand::BlockIndent,
         {2, 4},
         {},
         0,
         text(L1, L2, L3, "\t" + L4),
         {3, 4},
         ""},
        {"block unindent",
         EditorCommand::BlockUnindent,
         {1, 3},
         QPoint(1, 1),
         0,
         text("alpha beta(1), gamma", QStringLiteral("delt\u00E4")),
         {1, 3},
         QStringLiteral("alpha beta(1), gamma\r\ndelt\u00E4\r\n")},
        {"shift-tab unindents a selection",
         EditorCommand::ShiftTab,
         {1, 3},
         QPoint(1, 1),
         EditorOption::TabIndent,
         text("alpha beta(1), gamma", QStringLiteral("delt\u00E4")),
         {1, 3},
         QStringLiteral("alpha beta(1), gamma\r\ndelt\u00E4\r\n")},
        {"block unindent takes a tab width of spaces and no more",
         EditorCommand::BlockUnindent,
         {1, 4},
         {},
         0,
         text(L1, L2, L3, " " + L4),
         {1, 4},
         "",
         {},
         text(L1, L2, L3, "     " + L4)},
        {"block unindent takes the spaces before a tab and the tab",
         EditorCommand::BlockUnindent,
         {1, 4},
         {},
         0,
         text(L1, L2, L3, " " + L4),
         {1, 4},
         "",
         {},
         text(L1, L2, L3, "  \t " + L4)},
        {"block unindent without indent",
         EditorCommand::BlockUnindent,
         {3, 4},
         {},
         0,
         same,
         {3, 4},
         ""},
        // case
        {"upper case of the word",
         EditorCommand::UpperCase,
         {4, 1},
         {},
         0,
         text("  ALPHA beta(1), gamma"),
         {4, 1},
         ""},
        {"upper case stops at a non-ASCII letter",
         EditorCommand::UpperCase,
         {3, 2},
         {},
         0,
         text(L1, QStringLiteral("\tDELT\u00E4")),
         {3, 2},
         ""},
        {"title case of a selection",
         EditorCommand::TitleCase,
         {23, 1},
         QPoint(1, 1),
         0,
         text("  Alpha Beta(1), Gamma"),
         {23, 1},
         "  Alpha Beta(1), Gamma"},
        {"title case lowers the rest of each word",
         EditorCommand::TitleCase,
         {23, 1},
         QPoint(1, 1),
         0,
         text("  Alpha Beta(1), Gamma"),
         {23, 1},
         "  Alpha Beta(1), Gamma",
         {},
         text("  aLPHA BETA(1), gAMMA")},
        {"toggle case block",
         EditorCommand::ToggleCaseBlock,
         {5, 1},
         QPoint(10, 1),
         0,
         text("  alPHA Beta(1), gamma"),
         {5, 1},
         "PHA B"},
        {"lower case block needs a selection",
         EditorCommand::LowerCaseBlock,
         {4, 1},
         {},
         0,
         same,
         {4, 1},
         ""},
        // commands that do nothing here
        {"goto xy", EditorCommand::GotoXY, {4, 1}, {}, 0, same, {4, 1}, ""},
        {"context help", EditorCommand::ContextHelp, {4, 1}, {}, 0, same, {4, 1}, ""},
        {"user command", 1001, {4, 1}, {}, 0, same, {4, 1}, ""},
        {"unknown command", 499, {4, 1}, {}, 0, same, {4, 1}, ""},
    };
}

// Adds nothing to ShownEditorTest; it exists so the tests below are grouped under their own
// fixture name.
class EditorCommandsTest : public ShownEditorTest
{
};

} // namespace

TEST_F(EditorCommandsTest, EachCommandOnASmallText)
{
    // commandCases() builds a fresh vector, so the loop walks its own copy of every row.
    for (const CommandCase &c : commandCases()) {
        SCOPED_TRACE(c.what);
        // Options come first so each row runs under its own flags and not those of the row before.
        setOptions(c.options);
        // A row that brings its own starting text, such as the unindent and title-case rows,
        // replaces the standard text only for itself.
        editor.setAllText(c.textBefore.value_or(text()));
        // Without an anchor the anchor equals the caret, giving an empty selection; this also
        // clears any selection the previous row left behind.
        editor.setSelection(c.anchor.value_or(c.caret), c.caret);
        // Non-Char rows pass the default empty QChar.
        editor.keys().execute(c.command, c.ch);
        EXPECT_EQ(editor.allText(), c.textAfter);
        EXPECT_EQ(editor.caretXY(), c.caretAfter);
        // Rows that end with no selection expect the empty string.
        EXPECT_EQ(editor.selText(), c.selectedAfter);
    }
}

TEST_F(EditorCommandsTest, PagesAndScrolling)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // Read from Scintilla at run time because the number of lines on screen depends on the shown
    // editor's height.
    const auto page = [&] { return int(editor.SendScintilla(Sci::SCI_LINESONSCREEN)); };
    // Expected caret and top-line step of one page move for each option: a full page, half a page,
    // or one line less than a page.
    const struct
    {
        quint32 options;
        int step;
    } modes[] = {{0, page()},
                 {EditorOption::HalfPageScroll, page() / 2},
                 {EditorOption::ScrollByOneLess, page() - 1}};
    // With at least five lines on screen, each of the three steps moves by more than one line.
    ASSERT_GT(page(), 4);
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.options);
        setOptions(mode.options);
        editor.setAllText(lines.join("\r\n"));
        editor.setCaretXY({3, 2});
        editor.keys().execute(EditorCommand::PageDown);
        EXPECT_EQ(editor.caretXY(), QPoint(3, 2 + mode.step));
        EXPECT_EQ(editor.topLine(), 1 + mode.step);
        editor.keys().execute(EditorCommand::SelPageDown);
        EXPECT_EQ(editor.caretXY(), QPoint(3, 2 + 2 * mode.step));
        EXPECT_EQ(editor.topLine(), 1 + 2 * mode.step);
        // The selection starts at column 3 of "line N", so with a step of 20 it begins "ne
        // 22\r\n".
        EXPECT_TRUE(editor.selText().startsWith(QStringLiteral("ne %1\r\n").arg(2 + mode.step)));
        // Setting the caret where it already is drops the selection, so PageUp starts from a plain
        // caret.
        editor.setCaretXY(editor.caretXY());
        // PageUp undoes one of the two steps, returning caret and top line to where the first
        // PageDown left them.
        editor.keys().execute(EditorCommand::PageUp);
        EXPECT_EQ(editor.caretXY(), QPoint(3, 2 + mode.step));
        EXPECT_EQ(editor.topLine(), 1 + mode.step);
    }

    setOptions(0);
    editor.setAllText(lines.join("\r\n"));
    editor.setTopLine(50);
    editor.setCaretXY({4, 60});
    // PageTop moves the caret to the top visible line, keeping its column.
    editor.keys().execute(EditorCommand::PageTop);
    EXPECT_EQ(editor.caretXY(), QPoint(4, 50));
    // SelPageBottom reaches the last line on screen without scrolling, so the top line stays at
    // 50.
    editor.keys().execute(EditorCommand::SelPageBottom);
    EXPECT_EQ(editor.caretXY(), QPoint(4, 50 + page() - 1));
    EXPECT_EQ(editor.topLine(), 50);
    // Scrolling moves the top line by one in each direction while the caret stays on its line as
    // long as it remains visible.
    editor.keys().execute(EditorCommand::ScrollDown);
    EXPECT_EQ(editor.topLine(), 51);
    editor.keys().execute(EditorCommand::ScrollUp);
    editor.keys().execute(EditorCommand::ScrollUp);
    EXPECT_EQ(editor.topLine(), 49);
    // Scrolling keeps the caret in view.
    editor.setCaretXY({1, 49});
    editor.keys().execute(EditorCommand::ScrollDown);
    EXPECT_EQ(editor.topLine(), 50);
    EXPECT_EQ(editor.caretY(), 50);
    editor.keys().execute(EditorCommand::EditorBottom);
    EXPECT_EQ(editor.caretXY(), QPoint(9, 200));

    // Sideways by a page of columns, past the end of the line where the caret may stand there.
    setOptions(EditorOption::ScrollPastEol);
    editor.setCaretXY({3, 10});
    // The page width in columns depends on the viewport, so it is measured from how far the caret
    // moved.
    editor.keys().execute(EditorCommand::PageRight);
    const int pageColumns = editor.caretX() - 3;
    EXPECT_GT(pageColumns, 10);
    // leftChar is 1-based, so after scrolling pageColumns columns the first visible column is 1 +
    // pageColumns.
    EXPECT_EQ(editor.leftChar(), 1 + pageColumns);
    editor.keys().execute(EditorCommand::SelPageLeft);
    EXPECT_EQ(editor.caretXY(), QPoint(3, 10));
    EXPECT_EQ(editor.leftChar(), 1);
    EXPECT_EQ(editor.selText(), "ne 10"); // the rest is virtual space
    // ScrollRight and ScrollLeft shift the first visible column by one; the second ScrollLeft
    // cannot go below column 1.
    editor.keys().execute(EditorCommand::ScrollRight);
    EXPECT_EQ(editor.leftChar(), 2);
    editor.keys().execute(EditorCommand::ScrollLeft);
    editor.keys().execute(EditorCommand::ScrollLeft);
    EXPECT_EQ(editor.leftChar(), 1);
}

TEST_F(EditorCommandsTest, SelectionModes)
{
    setOptions(EditorOption::ScrollPastEol);
    editor.setAllText("abcd\r\nefgh\r\nij");
    editor.setCaretXY({2, 1});
    auto &keys = editor.keys();

    // From here every Sel command grows a rectangle: down to {2, 2}, right to {3, 2}, then word
    // right to the end of "efgh" at {5, 2}.
    keys.execute(EditorCommand::ColumnSelect);
    keys.execute(EditorCommand::SelDown);
    keys.execute(EditorCommand::SelRight);
    keys.execute(EditorCommand::SelWordRight);
    EXPECT_TRUE(editor.SendScintilla(Sci::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(editor.caretXY(), QPoint(5, 2));
    keys.execute(EditorCommand::SelDown); // a column block reaches past the end of a short line
    EXPECT_EQ(editor.caretXY(), QPoint(5, 3));
    keys.execute(EditorCommand::UpperCaseBlock);
    EXPECT_EQ(editor.allText(), "aBCD\r\neFGH\r\niJ");
    // The case change keeps the rectangular selection.
    EXPECT_TRUE(editor.SendScintilla(Sci::SCI_SELECTIONISRECTANGLE));

    // Back to normal: the same two corners as a stream selection.
    keys.execute(EditorCommand::NormalSelect);
    EXPECT_FALSE(editor.SendScintilla(Sci::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(editor.selText(), "BCD\r\neFGH\r\niJ");

    // Line mode selects whole lines as the selection grows.
    editor.setCaretXY({2, 1});
    keys.execute(EditorCommand::LineSelect);
    keys.execute(EditorCommand::SelDown);
    EXPECT_EQ(editor.selText(), "aBCD\r\neFGH");
    // The mode stays set after the selection grows, which the next steps rely on.
    EXPECT_EQ(keys.selectionMode(), KeyDispatcher::SelectionMode::Line);
    keys.execute(EditorCommand::Right); // a plain move ends the selection but not the mode
    EXPECT_EQ(editor.selLength(), 0);
    keys.execute(
        EditorCommand::SelUp); // from the end of line 2 up: both lines, the caret at the top
    EXPECT_EQ(editor.selText(), "aBCD\r\neFGH");
    EXPECT_EQ(editor.caretXY(), QPoint(1, 1));
    // Back in normal mode the same SelDown from {2, 1} selects only to {2, 2}.
    keys.execute(EditorCommand::NormalSelect);
    editor.setCaretXY({2, 1});
    keys.execute(EditorCommand::SelDown);
    EXPECT_EQ(editor.selText(), "BCD\r\ne");

    // A case change of a column block is one undo step, however many lines it spans.
    editor.setAllText("abcd\r\nefgh\r\nij");
    editor.setCaretXY({2, 1});
    keys.execute(EditorCommand::ColumnSelect);
    keys.execute(EditorCommand::SelDown);
    keys.execute(EditorCommand::SelDown);
    keys.execute(EditorCommand::SelRight);
    // A three-line, one-column block covers b, f and j, which turn upper case.
    keys.execute(EditorCommand::ToggleCaseBlock);
    EXPECT_EQ(editor.allText(), "aBcd\r\neFgh\r\niJ");
    // One Undo restores all three lines, and nothing is left to undo, so the block change was a
    // single step.
    keys.execute(EditorCommand::Undo);
    EXPECT_EQ(editor.allText(), "abcd\r\nefgh\r\nij");
    EXPECT_FALSE(editor.isUndoAvailable());
    keys.execute(EditorCommand::NormalSelect);
}

TEST_F(EditorCommandsTest, TypingModesClipboardAndUndo)
{
    setOptions(EditorOption::GroupUndo); // typing undone as one step
    editor.setAllText("abc");
    editor.setCaretXY({2, 1});
    auto &keys = editor.keys();

    // Overwrite typing from {2, 1} replaces "b" with X and "c" with Y, then Z has nothing to
    // replace and is added at the end.
    keys.execute(EditorCommand::OverwriteMode);
    EXPECT_FALSE(editor.insertMode());
    keys.execute(EditorCommand::Char, u'X');
    keys.execute(EditorCommand::Char, u'Y');
    keys.execute(EditorCommand::Char, u'Z'); // past the last character it appends
    EXPECT_EQ(editor.allText(), "aXYZ");
    // ToggleMode flips overwrite back to insert.
    keys.execute(EditorCommand::ToggleMode);
    EXPECT_TRUE(editor.insertMode());
    keys.execute(EditorCommand::EditorTop);
    keys.execute(EditorCommand::Char, u'1');
    EXPECT_EQ(editor.allText(), "1aXYZ");

    // A character outside the BMP arrives in two halves and goes in as one.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // The clef is two UTF-16 code units, sent as two Char commands; the caret after "1" and the
    // clef is therefore at column 4.
    keys.execute(EditorCommand::Char, clef[0]);
    keys.execute(EditorCommand::Char, clef[1]);
    EXPECT_EQ(editor.allText(), "1" + clef + "aXYZ");
    EXPECT_EQ(editor.caretXY(), QPoint(4, 1));

    // With GroupUndo, one Undo takes back the "1" and the clef together, but not the earlier
    // overwrite typing.
    keys.execute(EditorCommand::Undo);
    EXPECT_EQ(editor.allText(), "aXYZ");
    keys.execute(EditorCommand::Redo);
    EXPECT_EQ(editor.allText(), "1" + clef + "aXYZ");

    // Columns 4 and 5 follow "1" and the clef's two units, so this selects "aX".
    editor.setSelection({4, 1}, {6, 1});
    keys.execute(EditorCommand::Copy);
    // Copy goes to the application's system clipboard, read back through QApplication.
    EXPECT_EQ(QApplication::clipboard()->text(), "aX");
    keys.execute(EditorCommand::Cut);
    EXPECT_EQ(editor.allText(), "1" + clef + "YZ");
    keys.execute(EditorCommand::EditorBottom);
    // Pasting at the text's end appends the "aX" that Cut removed.
    keys.execute(EditorCommand::Paste);
    EXPECT_EQ(editor.allText(), "1" + clef + "YZaX");

    // InsertMode sets insert mode instead of toggling it, so it stays on when already on.
    keys.execute(EditorCommand::InsertMode);
    EXPECT_TRUE(editor.insertMode());
}
