#include "editor/ScriptEditor.h"

#include "editor/EditorAccessible.h"
#include "editor/KeyDispatcher.h"
#include "language/ScriptLexer.h"
#include "language/TokenKinds.h"
#include "support/PaintedLine.h"
#include "support/PaintedRegion.h"
#include "widgets/SciAccess.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace quillon;

namespace {

// Tab, two-byte, three-byte and four-byte (surrogate pair) characters, and an empty line.
const QString kMixed
    = QStringLiteral("a\tb\r\nh\u00e9llo \u20ac\r\n\r\nx\U0001F600y\U0001F600\r\nend");

int bookmarkLine(const ScriptEditor &editor, int number)
{
    int column = 0;
    int line = 0;
    return editor.bookmark(number, column, line) ? line : 0;
}

void deliverQueuedSignals()
{
    QCoreApplication::processEvents();
}

} // namespace

TEST(ScriptEditor, LinesAndTextKeepCrLf)
{
    ScriptEditor editor;
    editor.setAllText(kMixed);
    EXPECT_EQ(editor.lineCount(), 5);
    EXPECT_EQ(editor.lineAt(1), QStringLiteral("h\u00e9llo \u20ac"));
    EXPECT_EQ(editor.lineAt(3), QStringLiteral("x\U0001F600y\U0001F600"));
    EXPECT_EQ(editor.lineAt(5), "");
    EXPECT_EQ(editor.lineAt(-1), "");
    EXPECT_EQ(editor.allText(), kMixed);

    // Lone CR and LF become CR LF; a final line break gives an empty last line.
    editor.setAllText(QStringLiteral("a\nb\rc\r\n"));
    EXPECT_EQ(editor.allText(), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(editor.lineCount(), 4);
}

// A new text has its first line styled before the caret goes to its start, and a caret shown on
// a line has that line styled, since the caret's place is measured on the line's styled runs (a
// line of megabytes takes a minute otherwise); the lines below wait for a paint.
TEST(ScriptEditor, TheLineTheCaretIsShownOnIsStyledFirstAndNoMore)
{
    ScriptEditor editor;
    editor.setLexer(new ScriptLexer(&editor));
    // The second line is long enough to be styled before it is shown; the third is not.
    const QString longLine = QStringLiteral("jmp x ").repeated(SciAccess::LongLineBytes / 6 + 1);
    editor.setAllText(QStringLiteral("mov eax, 1\r\n") + longLine
                      + QStringLiteral("\r\nret\r\nmov ebx, 2"));
    const long endStyled = editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    EXPECT_GE(endStyled, editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0L));
    EXPECT_LE(endStyled, editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L),
              ScriptLexer::styleOfKind(TokenKind::Commands));

    // The same for the line the caret is shown on, up to its end and no further.
    editor.setCaretXY({1, 2});
    const long styledToCaret = editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    EXPECT_GE(styledToCaret, editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1L));
    EXPECT_LE(styledToCaret, editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2L));

    // A line of ordinary length waits for the paint: styling it ahead would lay the view out twice.
    editor.setCaretXY({1, 4});
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), styledToCaret);
}

// Every index maps to a position and back; positions are UTF-16 columns, breaks count 2.
TEST(ScriptEditor, CharIndexAndRowColRoundTrip)
{
    ScriptEditor editor;
    editor.setAllText(kMixed);
    struct Case
    {
        int index;
        QPoint rowCol;
    };
    const Case cases[] = {
        {0, {1, 1}},  {2, {3, 1}},  {3, {4, 1}}, // "a\tb": the tab is one column
        {4, {5, 1}}, // inside the line break: past the end of line 1
        {5, {1, 2}},  {7, {3, 2}},  {12, {8, 2}}, // "héllo €": é and € are one column each
        {14, {1, 3}}, // the empty line
        {16, {1, 4}}, {17, {2, 4}}, {19, {4, 4}}, // the emoji takes two columns
        {21, {6, 4}}, {22, {7, 4}}, {23, {8, 4}}, {24, {1, 5}}, {27, {4, 5}}, // end of text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(editor.charIndexToRowCol(c.index), c.rowCol);
        EXPECT_EQ(editor.rowColToCharIndex(c.rowCol), c.index);
    }
    const int length = int(kMixed.size());
    for (int i = 0; i <= length; ++i) {
        const QPoint p = editor.charIndexToRowCol(i);
        EXPECT_EQ(editor.rowColToCharIndex(p), i) << i;
    }
    // A column past the end of a line keeps its distance; an index past the text lies past the
    // end of the last line.
    EXPECT_EQ(editor.rowColToCharIndex({10, 1}), 9);
    EXPECT_EQ(editor.charIndexToRowCol(length + 3), QPoint(7, 5));
}

// Text that reached the document without conversion (lone LF, lone CR) still counts every line
// break as 2.
TEST(ScriptEditor, LoneLineEndsCountTwo)
{
    ScriptEditor editor;
    const QByteArray raw("a\nb\r\nc\rd");
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, raw.constData());
    EXPECT_EQ(editor.lineCount(), 4);
    EXPECT_EQ(editor.allText(), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(editor.charIndexToRowCol(3), QPoint(1, 2));
    EXPECT_EQ(editor.charIndexToRowCol(9), QPoint(1, 4));
    EXPECT_EQ(editor.rowColToCharIndex({2, 3}), 7);

    // Making the line ends uniform again brings back the quick path with the same results.
    editor.replaceText({2, 1}, {1, 2}, QStringLiteral("\r\n"));
    editor.replaceText({2, 3}, {1, 4}, QStringLiteral("\n"));
    EXPECT_EQ(editor.rowColToCharIndex({1, 4}), 9);
    EXPECT_EQ(editor.charIndexToRowCol(7), QPoint(2, 3));
}

// Every break that is not CR LF reads as one, wherever it stands, in the shown document and in
// one that is not shown.
TEST(ScriptEditor, AnyLineBreakReadsAsCrLf)
{
    const struct
    {
        const char *raw, *text;
    } cases[] = {
        {"\n", "\r\n"},       {"\r", "\r\n"},         {"\r\r\n", "\r\n\r\n"},
        {"a\r", "a\r\n"},     {"\n\nb", "\r\n\r\nb"}, {"a\r\nb\nc", "a\r\nb\r\nc"},
        {"a\r\nb", "a\r\nb"}, {"\n\r", "\r\n\r\n"},
    };
    ScriptEditor editor;
    EditorDocument first, second;
    for (const auto &c : cases) {
        editor.showDocument(first);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, c.raw);
        EXPECT_EQ(editor.allText(), QString::fromLatin1(c.text)) << c.raw;
        editor.showDocument(second);
        EXPECT_EQ(editor.textOf(first), QString::fromLatin1(c.text)) << c.raw;
    }
}

TEST(ScriptEditor, CaretAndSelectionInUtf16)
{
    ScriptEditor editor;
    editor.setAllText(kMixed);
    editor.setCaretXY({5, 4}); // after "x😀y"
    EXPECT_EQ(editor.caretXY(), QPoint(5, 4));
    EXPECT_EQ(editor.lineText(), QStringLiteral("x\U0001F600y\U0001F600"));
    // A column inside a surrogate pair goes back to the pair's start.
    editor.setCaretXY({3, 4});
    EXPECT_EQ(editor.caretXY(), QPoint(2, 4));

    editor.setSelection({3, 2}, {4, 4});
    EXPECT_EQ(editor.selStart(), 7);
    EXPECT_EQ(editor.selEnd(), 19);
    EXPECT_EQ(editor.selLength(), 12);
    EXPECT_EQ(editor.selText(), QStringLiteral("llo \u20ac\r\n\r\nx\U0001F600"));
    EXPECT_EQ(editor.caretXY(), QPoint(4, 4));
    // Backwards: the caret is at the start.
    editor.setSelection({4, 4}, {3, 2});
    EXPECT_EQ(editor.selStart(), 7);
    EXPECT_EQ(editor.selLength(), 12);
    EXPECT_EQ(editor.caretXY(), QPoint(3, 2));

    editor.setCaretXY({2, 1});
    editor.setSelLength(4);
    EXPECT_EQ(editor.selText(), "\tb\r\n");
    EXPECT_EQ(editor.caretXY(), QPoint(1, 2));
    editor.setSelLength(100); // up to the end of the text
    EXPECT_EQ(editor.caretXY(), QPoint(4, 5));
    EXPECT_EQ(editor.selLength(), 22);

    // Setting the caret collapses the selection; lines are clamped.
    editor.setCaretXY({1, 99});
    EXPECT_EQ(editor.selLength(), 0);
    EXPECT_EQ(editor.caretXY(), QPoint(1, 5));
}

TEST(ScriptEditor, CaretPastTheEndNeedsScrollPastEol)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("abc\r\nxy"));
    ASSERT_TRUE(editor.options().has(EditorOption::ScrollPastEol));
    editor.setCaretXY({10, 1});
    EXPECT_EQ(editor.caretX(), 10);
    EXPECT_EQ(editor.caretY(), 1);
    EXPECT_EQ(editor.selStart(), 9);
    EXPECT_EQ(editor.selLength(), 0);
    EXPECT_EQ(editor.lineText(), "abc");

    // Typing over virtual space pads the line with blanks.
    editor.replaceSelText(QStringLiteral("Z"));
    EXPECT_EQ(editor.lineAt(0), "abc      Z");
    EXPECT_EQ(editor.caretXY(), QPoint(11, 1));

    EditorOptions o = editor.options();
    o.options &= ~EditorOption::ScrollPastEol;
    editor.applyOptions(o);
    editor.setCaretXY({10, 2});
    EXPECT_EQ(editor.caretXY(), QPoint(3, 2));
}

TEST(ScriptEditor, SetAllTextEmptiesUndoAndGoesToTheStart)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("one\r\ntwo"));
    editor.replaceLine(1, QStringLiteral("TWO"));
    EXPECT_TRUE(editor.isUndoAvailable());
    EXPECT_TRUE(editor.isModified());
    editor.setCaretXY({2, 2});
    editor.setAllText(QStringLiteral("x\r\ny\r\nz"));
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_FALSE(editor.isRedoAvailable());
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.caretXY(), QPoint(1, 1));
    EXPECT_EQ(editor.topLine(), 1);

    // It also works on a read-only editor, which stays read-only.
    editor.setReadOnly(true);
    editor.setAllText(QStringLiteral("info"));
    EXPECT_EQ(editor.allText(), "info");
    EXPECT_TRUE(editor.isReadOnly());
}

TEST(ScriptEditor, UndoBlocksNest)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("a\r\nb\r\nc"));
    editor.replaceLine(0, QStringLiteral("A")); // a step of its own
    editor.beginUndoBlock();
    editor.replaceLine(1, QStringLiteral("B"));
    editor.beginUndoBlock();
    editor.replaceText({2, 3}, {2, 3}, QStringLiteral("!"));
    editor.endUndoBlock();
    editor.replaceLine(2, QStringLiteral("C"));
    editor.endUndoBlock();
    editor.endUndoBlock(); // one too many: ignored
    EXPECT_EQ(editor.allText(), "A\r\nB\r\nC");
    editor.undo();
    EXPECT_EQ(editor.allText(), "A\r\nb\r\nc");
    editor.undo();
    EXPECT_EQ(editor.allText(), "a\r\nb\r\nc");
}

TEST(ScriptEditor, ReplaceTextPadsAndConvertsLineBreaks)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("ab\r\ncd"));
    editor.replaceText({5, 1}, {5, 1}, QStringLiteral("x\ny"));
    EXPECT_EQ(editor.allText(), "ab  x\r\ny\r\ncd");
    // Ends in either order; an end past its line is the line's end.
    editor.replaceText({9, 2}, {2, 1}, QString());
    EXPECT_EQ(editor.allText(), "a\r\ncd");
}

TEST(ScriptEditor, WordAtCursor)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("  mov eax, [$result]"));
    const std::pair<int, const char *> cases[] = {
        {1, ""},    {3, "mov"}, {5, "mov"},      {6, "mov"}, // just after the word still finds it
        {7, "eax"}, {11, ""},   {13, "$result"}, {21, ""},
    };
    for (const auto &[x, word] : cases) {
        editor.setCaretXY({x, 1});
        EXPECT_EQ(editor.wordAtCursor(), QString::fromLatin1(word)) << x;
    }
}

TEST(ScriptEditor, DisplayColumnExpandsTabs)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("\tab\t\tc"));
    ASSERT_EQ(editor.options().tabWidth, 2);
    const std::pair<int, int> cases[] = {{1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 7}, {6, 9}, {8, 11}};
    for (const auto &[column, shown] : cases)
        EXPECT_EQ(editor.displayColumn({column, 1}), shown) << column;
}

TEST(ScriptEditor, GotoLineAndCenterClamps)
{
    ScriptEditor editor;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    editor.setAllText(lines.join(QStringLiteral("\r\n")));
    editor.setSelection({1, 1}, {2, 3});
    editor.gotoLineAndCenter(150);
    EXPECT_EQ(editor.caretXY(), QPoint(1, 150));
    EXPECT_EQ(editor.selLength(), 0);
    editor.gotoLineAndCenter(0);
    EXPECT_EQ(editor.caretY(), 1);
    editor.gotoLineAndCenter(1000);
    EXPECT_EQ(editor.caretY(), 200);
    editor.setTopLine(40);
    EXPECT_EQ(editor.topLine(), 40);
}

TEST(ScriptEditor, BookmarksKeepColumnAndLineAndSignal)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    QSignalSpy placed(&editor, &ScriptEditor::bookmarkPlaced);
    QSignalSpy cleared(&editor, &ScriptEditor::bookmarkCleared);

    editor.setBookmark(3, 7, 2);
    int column = 0;
    int line = 0;
    ASSERT_TRUE(editor.bookmark(3, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(7, 2));
    EXPECT_EQ(placed.size(), 1);
    EXPECT_EQ(placed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(editor.markersAtLine(1), 1 << 3);

    editor.setBookmark(4, 1, 9); // no such line
    editor.setBookmark(10, 1, 1); // no such bookmark
    EXPECT_FALSE(editor.bookmark(4, column, line));
    EXPECT_EQ(placed.size(), 1);

    editor.clearBookmark(3);
    editor.clearBookmark(3);
    EXPECT_FALSE(editor.bookmark(3, column, line));
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(editor.markersAtLine(1), 0);
}

// A bookmark follows its line through edits; one whose line is deleted is cleared.
TEST(ScriptEditor, BookmarksFollowEditedLines)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("l1\r\nl2\r\nl3\r\nl4\r\nl5"));
    QSignalSpy cleared(&editor, &ScriptEditor::bookmarkCleared);
    editor.setBookmark(1, 2, 3);
    editor.setBookmark(2, 1, 4);
    editor.setBookmark(5, 1, 5);

    editor.replaceText({1, 1}, {1, 1}, QStringLiteral("new\r\n")); // a line above
    EXPECT_EQ(bookmarkLine(editor, 1), 4);

    // Delete line 4 ("l3") with its line break: bookmark 1 goes, bookmark 2 moves up.
    editor.replaceText({1, 4}, {1, 5}, QString());
    EXPECT_EQ(bookmarkLine(editor, 1), 0);
    EXPECT_EQ(bookmarkLine(editor, 2), 4);
    deliverQueuedSignals();
    ASSERT_EQ(cleared.size(), 1);
    EXPECT_EQ(cleared.at(0).at(0).toInt(), 1);

    // Joining two lines keeps the bookmark of the lower one on the joined line.
    editor.replaceText({3, 4}, {1, 5}, QString()); // "l4" + "l5"
    EXPECT_EQ(editor.lineAt(3), "l4l5");
    EXPECT_EQ(bookmarkLine(editor, 2), 4);
    EXPECT_EQ(bookmarkLine(editor, 5), 4);

    // A deleted mark that is set again before the signal arrives stays set and checked.
    editor.setBookmark(1, 1, 2);
    editor.replaceText({1, 2}, {1, 3}, QString());
    EXPECT_EQ(bookmarkLine(editor, 1), 0);
    editor.setBookmark(1, 1, 1);
    deliverQueuedSignals();
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(bookmarkLine(editor, 1), 1);
}

TEST(ScriptEditor, SetAllTextKeepsBookmarkLines)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("1\r\n2\r\n3\r\n4"));
    QSignalSpy cleared(&editor, &ScriptEditor::bookmarkCleared);
    editor.setBookmark(0, 3, 2);
    editor.setBookmark(9, 5, 4);
    editor.setAllText(QStringLiteral("x\r\ny\r\nz"));
    int column = 0;
    int line = 0;
    ASSERT_TRUE(editor.bookmark(0, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(3, 2));
    EXPECT_EQ(editor.markersAtLine(1), 1 << 0);
    // Line 4 is past the end: the mark stays set there and shows nowhere.
    ASSERT_TRUE(editor.bookmark(9, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(5, 4));
    EXPECT_EQ(editor.markerFindNext(0, 1 << 9), -1);
    deliverQueuedSignals();
    EXPECT_TRUE(cleared.isEmpty());
}

// A mark past the end of the text keeps its line number through further replacements and edits
// above it, shows on its line once the text has it, and from then on follows its line.
TEST(ScriptEditor, BookmarksPastTheEndWaitForTheirLine)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11"));
    QSignalSpy placed(&editor, &ScriptEditor::bookmarkPlaced);
    QSignalSpy cleared(&editor, &ScriptEditor::bookmarkCleared);
    editor.setBookmark(2, 4, 10);
    editor.setBookmark(7, 1, 3);
    placed.clear();

    editor.setAllText(QStringLiteral("a\r\nb\r\nc\r\nd\r\ne")); // 5 lines
    editor.setAllText(QStringLiteral("a\r\nb")); // shorter still: both marks wait
    EXPECT_EQ(bookmarkLine(editor, 2), 10);
    EXPECT_EQ(bookmarkLine(editor, 7), 3);
    editor.setAllText(QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"));
    EXPECT_EQ(editor.markersAtLine(2), 1 << 7); // line 3 exists again
    EXPECT_EQ(editor.markerFindNext(0, 1 << 2), -1);

    // Edits that do not reach line 10 leave the mark waiting at line 10.
    editor.replaceText({1, 1}, {1, 1}, QStringLiteral("top\r\n")); // 6 lines
    editor.replaceText({1, 1}, {1, 2}, QString()); // 5 lines
    EXPECT_EQ(bookmarkLine(editor, 2), 10);
    EXPECT_EQ(bookmarkLine(editor, 7), 3);
    EXPECT_EQ(editor.markerFindNext(0, 1 << 2), -1);

    // Typing line breaks at the end, one at a time as the user does, until line 10 exists.
    editor.setCaretXY({2, 5});
    for (int lines = 6; lines <= 10; ++lines) {
        editor.keys().keyDown(0x0D, 0); // Enter
        ASSERT_EQ(editor.lineCount(), lines);
        EXPECT_EQ(editor.markerFindNext(0, 1 << 2), lines == 10 ? 9 : -1) << lines;
    }
    int column = 0;
    int line = 0;
    ASSERT_TRUE(editor.bookmark(2, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(4, 10));

    // Now it is on a real line: it moves with it, and goes with it.
    editor.replaceText({1, 1}, {1, 1}, QStringLiteral("x\r\n"));
    EXPECT_EQ(bookmarkLine(editor, 2), 11);
    editor.replaceText({1, 10}, {1, 12}, QString());
    EXPECT_EQ(bookmarkLine(editor, 2), 0);
    deliverQueuedSignals();
    ASSERT_EQ(cleared.size(), 1);
    EXPECT_EQ(cleared.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(placed.isEmpty()); // waiting and showing again are no new placing

    // A waiting mark can be cleared, or set anew on an existing line.
    editor.setBookmark(4, 1, 2);
    editor.setAllText(QStringLiteral("one"));
    editor.clearBookmark(4);
    EXPECT_EQ(bookmarkLine(editor, 4), 0);
    ASSERT_EQ(cleared.size(), 2);
    editor.setAllText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(editor.markerFindNext(0, 1 << 4), -1);
    editor.setBookmark(7, 1, 1); // was waiting at line 3
    editor.setAllText(QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(bookmarkLine(editor, 7), 1);
    EXPECT_EQ(editor.markersAtLine(2), 0);
}

// The mark's line may come from a run of program edits (its notifications come at the end) or
// from Scintilla's own editing (a drop of text), which reports each edit.
TEST(ScriptEditor, BookmarkPastTheEndShowsWhicheverWayTheLineComes)
{
    const std::function<void(ScriptEditor &)> ways[] = {
        [](ScriptEditor &editor) {
            editor.beginUndoBlock();
            editor.replaceText({2, 1}, {2, 1}, QStringLiteral("\r\n2\r\n3"));
            editor.replaceText({2, 3}, {2, 3}, QStringLiteral("\r\n4\r\n5"));
            editor.endUndoBlock();
        },
        [](ScriptEditor &editor) {
            editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 12UL, "\r\n2\r\n3\r\n4\r\n5");
        },
    };
    for (const auto &way : ways) {
        ScriptEditor editor;
        editor.setAllText(QStringLiteral("1\r\n2\r\n3\r\n4"));
        editor.setBookmark(1, 1, 4);
        editor.setAllText(QStringLiteral("1"));
        way(editor);
        ASSERT_EQ(editor.lineCount(), 5);
        EXPECT_EQ(editor.markersAtLine(3), 1 << 1);
        EXPECT_EQ(bookmarkLine(editor, 1), 4);
    }
}

// Each document keeps its text, undo history and save point; bookmarks belong to the editor.
TEST(ScriptEditor, ShowDocumentSwapsTextAndUndoAndKeepsBookmarks)
{
    ScriptEditor editor;
    EditorDocument first;
    EditorDocument second;
    editor.showDocument(first);
    editor.setAllText(QStringLiteral("a1\r\na2\r\na3"));
    editor.replaceLine(0, QStringLiteral("A1"));
    editor.showDocument(second);
    EXPECT_EQ(editor.allText(), "");
    EXPECT_FALSE(editor.isUndoAvailable());
    editor.setAllText(QStringLiteral("b1\r\nb2 \u00e9\r\nb3"));
    EXPECT_EQ(editor.rowColToCharIndex({5, 2}), 8); // the shown document's coordinates
    editor.replaceLine(2, QStringLiteral("B3"));

    QSignalSpy cleared(&editor, &ScriptEditor::bookmarkCleared);
    editor.setBookmark(3, 2, 2);
    editor.setBookmark(4, 1, 3);
    editor.showDocument(first);
    EXPECT_EQ(editor.allText(), "A1\r\na2\r\na3");
    EXPECT_TRUE(editor.isModified());
    int column = 0;
    int line = 0;
    ASSERT_TRUE(editor.bookmark(3, column, line));
    EXPECT_EQ(QPoint(column, line), QPoint(2, 2));
    EXPECT_EQ(bookmarkLine(editor, 4), 3);
    EXPECT_EQ(editor.markersAtLine(1), 1 << 3);
    editor.undo();
    EXPECT_EQ(editor.allText(), "a1\r\na2\r\na3");
    EXPECT_FALSE(editor.isModified());
    editor.setBookmark(4, 1, 1);

    editor.showDocument(second);
    EXPECT_EQ(editor.allText(), QStringLiteral("b1\r\nb2 \u00e9\r\nB3"));
    EXPECT_EQ(editor.markersAtLine(0), 1 << 4); // no marks left from the earlier showing
    EXPECT_EQ(editor.markersAtLine(2), 0);
    editor.undo();
    EXPECT_EQ(editor.lineAt(2), "b3");

    // A document without the bookmark's line keeps it at its line, shown nowhere; back on a
    // document that has the line, it shows there.
    EditorDocument empty;
    editor.showDocument(empty);
    EXPECT_EQ(bookmarkLine(editor, 3), 2);
    EXPECT_EQ(bookmarkLine(editor, 4), 1);
    EXPECT_EQ(editor.markerFindNext(0, 1 << 3), -1);
    editor.showDocument(first);
    EXPECT_EQ(editor.markersAtLine(1), 1 << 3);
    EXPECT_EQ(editor.markersAtLine(0), 1 << 4);
    deliverQueuedSignals();
    EXPECT_TRUE(cleared.isEmpty());
}

namespace {

// The bookmark margin of one line as the editor paints it.
QImage paintedMargin(ScriptEditor &editor, int line)
{
    using Sci = QsciScintillaBase;
    const QImage all = editor.viewport()->grab().toImage();
    const int x = int(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0));
    const int width = int(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1));
    const long start = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line - 1);
    const int y = int(editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, start));
    const int height = int(editor.SendScintilla(Sci::SCI_TEXTHEIGHT, line - 1));
    const qreal ratio = all.devicePixelRatio();
    return all.copy(QRectF(x * ratio, y * ratio, width * ratio, height * ratio).toRect());
}

// Pixels of an image that are light and opaque: the strokes of a white digit.
int lightPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.alpha() > 128 && c.lightness() > 160 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// Each bookmark shows as an image with its digit, one line of text tall, drawn again when the
// font or the zoom changes the line height; the gutter is wide enough for it.
TEST(ScriptEditor, BookmarkGlyphsShowTheirDigitAtTheLineHeight)
{
    using Sci = QsciScintillaBase;
    ScriptEditor editor;
    const auto expectGlyphs = [&editor](const char *when) {
        const int lineHeight = int(editor.SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
        QList<QImage> seen;
        for (int n = 0; n < 10; ++n) {
            EXPECT_EQ(editor.SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, n), Sci::SC_MARK_RGBAIMAGE)
                << when << " " << n;
            const QImage glyph = editor.bookmarkGlyph(n);
            EXPECT_EQ(glyph.height(), lineHeight) << when << " " << n;
            EXPECT_EQ(glyph.width(), editor.bookmarkGlyph(0).width()) << when << " " << n;
            EXPECT_LE(glyph.width(), editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1)) << when;
            EXPECT_GT(lightPixels(glyph), 3) << when << " " << n; // a digit is drawn on it
            EXPECT_FALSE(seen.contains(glyph)) << when << " " << n;
            seen << glyph;
        }
        return lineHeight;
    };
    const int small = expectGlyphs("built-in font");
    EXPECT_EQ(editor.bookmarkGlyph(10), QImage());

    EditorOptions o = editor.options();
    o.font.size = 24;
    editor.applyOptions(o);
    const int large = expectGlyphs("24 point font");
    EXPECT_GT(large, small + 8);
    const int largeWidth = editor.bookmarkGlyph(0).width();
    EXPECT_GT(largeWidth, 12);

    o.extraLineSpacing = 10; // the tile keeps to the text, the image to the line
    editor.applyOptions(o);
    EXPECT_EQ(expectGlyphs("line spacing"), large + 10);
    EXPECT_EQ(editor.bookmarkGlyph(0).width(), largeWidth);

    editor.SendScintilla(Sci::SCI_SETZOOM, -6);
    EXPECT_LT(expectGlyphs("zoomed out"), large + 10);
}

// Switching the glyphs off hides the marks, not the bookmarks; switching them on shows them
// again. What the gutter paints is checked, line by line.
TEST(ScriptEditor, BookmarkGlyphsShowOnlyWhileSwitchedOn)
{
    using Sci = QsciScintillaBase;
    ScriptEditor editor;
    editor.resize(400, 300);
    editor.show();
    editor.setAllText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    editor.setBookmark(1, 1, 1);
    editor.setBookmark(7, 1, 2);
    QSignalSpy cleared(&editor, &ScriptEditor::bookmarkCleared);

    const QImage unmarked = paintedMargin(editor, 3);
    const QImage one = paintedMargin(editor, 1);
    const QImage seven = paintedMargin(editor, 2);
    EXPECT_NE(one, unmarked);
    EXPECT_NE(seven, unmarked);
    EXPECT_NE(one, seven);
    EXPECT_GT(lightPixels(one), 3);

    EditorOptions o = editor.options();
    o.bookmarkOptions.glyphsVisible = false;
    editor.applyOptions(o);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(editor.SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, n), Sci::SC_MARK_EMPTY) << n;
    EXPECT_EQ(paintedMargin(editor, 1), paintedMargin(editor, 3));
    EXPECT_EQ(paintedMargin(editor, 2), paintedMargin(editor, 3));
    EXPECT_EQ(bookmarkLine(editor, 1), 1);
    EXPECT_EQ(bookmarkLine(editor, 7), 2);
    EXPECT_EQ(editor.markersAtLine(1), 1 << 7);

    o.bookmarkOptions.glyphsVisible = true;
    editor.applyOptions(o);
    EXPECT_EQ(paintedMargin(editor, 1), one);
    EXPECT_EQ(paintedMargin(editor, 2), seven);
    deliverQueuedSignals();
    EXPECT_TRUE(cleared.isEmpty());
}

// A document may go while it is shown, and may outlive the editor that showed it.
TEST(ScriptEditor, DocumentLifetimes)
{
    auto outliving = std::make_unique<EditorDocument>();
    {
        ScriptEditor editor;
        {
            EditorDocument shortLived;
            editor.showDocument(shortLived);
            editor.setAllText(QStringLiteral("gone"));
        }
        EXPECT_EQ(editor.allText(), "gone"); // still shown until another document comes
        editor.showDocument(*outliving);
        editor.setAllText(QStringLiteral("kept"));
        EditorDocument other;
        editor.showDocument(other);
        editor.showDocument(*outliving);
        EXPECT_EQ(editor.allText(), "kept");
    }
    ScriptEditor next;
    next.showDocument(*outliving); // emptied with its editor
    EXPECT_EQ(next.allText(), "");
}

TEST(ScriptEditor, NothingButTheBindingTableBindsKeys)
{
    ScriptEditor editor;
    const QList<QsciCommand *> commands = editor.standardCommands()->commands();
    for (const QsciCommand *command : commands) {
        EXPECT_EQ(command->key(), 0) << command->description().toStdString();
        EXPECT_EQ(command->alternateKey(), 0) << command->description().toStdString();
    }
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::KeypadModifier}) {
        const int key = QKeyCombination(modifiers, Qt::Key_Slash).toCombined();
        EXPECT_EQ(editor.standardCommands()->boundTo(key), nullptr);
    }
    EXPECT_TRUE(editor.isUtf8());
}

// What is applied comes back unchanged, whether Scintilla can show it or not.
TEST(ScriptEditor, OptionsRoundTrip)
{
    ScriptEditor editor;
    EXPECT_EQ(editor.options(), builtInEditorOptions());

    EditorOptions o;
    o.hideSelection = true;
    o.wantTabs = false;
    o.maxUndo = 7;
    o.extraLineSpacing = 3;
    o.tabWidth = 5;
    o.maxScrollWidth = 300;
    o.rightEdge = 72;
    o.selectedColor = {0x00FF00, 0x800000};
    o.rightEdgeColor = 0x0000FF;
    o.font = {QStringLiteral("Monospace"), 0, 0x123456, 12, FontStyle::Bold | FontStyle::StrikeOut};
    o.bookmarkOptions = {false, false};
    o.overwriteCaret = CaretType::HalfBlock;
    o.insertCaret = CaretType::HorizontalLine;
    o.keyStrokes
        = KeyStrokeList {{0x41, KeyMod::Ctrl, 0x42, KeyMod::Ctrl, EditorCommand::SelectAll}};
    o.options = 0x07FFFFFF & ~EditorOption::NoCaret;
    o.gutter = {false,
                false,
                false,
                true,
                true,
                false,
                {QStringLiteral("Serif"), 2, 0xFF, 9, FontStyle::Italic},
                0x80000000 | 15};
    o.color = Color::None;
    editor.applyOptions(o);
    EXPECT_EQ(editor.options(), o);
    EXPECT_EQ(editor.keys().keyStrokes(), o.keyStrokes);

    using Sci = QsciScintillaBase;
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETTABWIDTH), 5);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETUSETABS), 0);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETEDGECOLUMN), 72);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETVIRTUALSPACEOPTIONS),
              Sci::SCVS_RECTANGULARSELECTION | Sci::SCVS_USERACCESSIBLE);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0), 0); // gutter hidden
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1), 0);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, 3), Sci::SC_MARK_EMPTY);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETEXTRAASCENT)
                  + editor.SendScintilla(Sci::SCI_GETEXTRADESCENT),
              3);

    editor.applyOptions(builtInEditorOptions());
    EXPECT_EQ(editor.options(), builtInEditorOptions());
    EXPECT_GT(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0), 0);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_MARKERSYMBOLDEFINED, 3), Sci::SC_MARK_RGBAIMAGE);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETUSETABS), 0);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETTABWIDTH), 2);

    // The tab settings belong to the document in Scintilla; a shown document gets them too.
    EditorDocument other;
    editor.showDocument(other);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETTABWIDTH), 2);
    EXPECT_TRUE(editor.isUtf8());
}

// The editor's font and colours reach its script lexer, also when the lexer comes later.
TEST(ScriptEditor, OptionsReachTheScriptLexer)
{
    ScriptEditor editor;
    EditorOptions o = editor.options();
    o.font = {QStringLiteral("Monospace"), 1, 0x0000FF, 13, 0};
    o.color = 0x00FFEE;
    editor.applyOptions(o);
    auto *lexer = new ScriptLexer(&editor);
    editor.setLexer(lexer);
    const int lineEnd = ScriptLexer::styleOfKind(TokenKind::Null);
    EXPECT_EQ(lexer->font(lineEnd).pointSize(), 13);
    EXPECT_EQ(lexer->paper(lineEnd), QColor(0xEE, 0xFF, 0x00));
    EXPECT_EQ(lexer->color(lineEnd), QColor(0xFF, 0x00, 0x00));

    o.font.size = 9;
    o.color = Color::None; // the palette's base colour
    editor.applyOptions(o);
    EXPECT_EQ(lexer->font(ScriptLexer::styleOfKind(TokenKind::Comment)).pointSize(), 9);
    EXPECT_EQ(lexer->paper(lineEnd), editor.palette().color(QPalette::Base));
}

TEST(ScriptEditor, CaretShapeFollowsMode)
{
    using Sci = QsciScintillaBase;
    ScriptEditor editor;
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETCARETSTYLE), Sci::CARETSTYLE_LINE);
    editor.setInsertMode(false);
    EXPECT_FALSE(editor.insertMode());
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETCARETSTYLE), Sci::CARETSTYLE_BLOCK);
    editor.setInsertMode(true);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETCARETSTYLE), Sci::CARETSTYLE_LINE);
}

TEST(ScriptEditor, DroppedFilesNeedDropFiles)
{
    // Drop events sent by hand do not pass the application's drag handling: call the handler.
    struct Editor : ScriptEditor
    {
        using ScriptEditor::dropEvent;
    } editor;
    QSignalSpy dropped(&editor, &ScriptEditor::filesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    auto drop = [&] {
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        editor.dropEvent(&event);
        return event.isAccepted();
    };
    EXPECT_TRUE(drop());
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList {"/tmp/a.txt"});

    EditorOptions o = editor.options();
    o.options &= ~EditorOption::DropFiles;
    editor.applyOptions(o);
    EXPECT_FALSE(drop());
    EXPECT_EQ(dropped.size(), 1);
    EXPECT_EQ(editor.allText(), "");
}

// Tab stays in the editor while it wants tabs; otherwise it moves the focus on.
TEST(ScriptEditor, WantTabs)
{
    struct Editor : ScriptEditor
    {
        using ScriptEditor::focusNextPrevChild;
    };
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new Editor;
    auto *next = new QLineEdit;
    layout->addWidget(editor);
    layout->addWidget(next);
    window.show();
    editor->setFocus();
    EXPECT_FALSE(editor->focusNextPrevChild(true));
    EXPECT_EQ(window.focusWidget(), editor);

    EditorOptions o = editor->options();
    o.wantTabs = false;
    editor->applyOptions(o);
    EXPECT_TRUE(editor->focusNextPrevChild(true));
    EXPECT_EQ(window.focusWidget(), next);
}

// Ctrl+/ and Ctrl with the keypad's divide key type nothing in the editor and reach the window's
// action that has them as its shortcut.
TEST(ScriptEditor, CtrlSlashGoesToTheWindow)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new ScriptEditor;
    layout->addWidget(editor);
    QAction toggle(&window);
    toggle.setShortcuts(QList<QKeySequence> {
        QKeySequence(Qt::CTRL | Qt::Key_Slash),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash))});
    window.addAction(&toggle);
    QSignalSpy triggered(&toggle, &QAction::triggered);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    editor->setAllText(QStringLiteral("mov"));

    QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor->allText(), "mov");
    EXPECT_EQ(triggered.size(), 2);
}

TEST(ScriptEditor, RightClickMovesTheCaretOnlyWithTheOption)
{
    using Sci = QsciScintillaBase;
    ScriptEditor editor;
    editor.resize(400, 200);
    editor.show();
    editor.setAllText(QStringLiteral("abc\r\ndef"));
    const long pos = editor.rowColToCharIndex({2, 2}); // ASCII and CR LF: bytes = indexes
    const QPoint at(int(editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                    int(editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, pos)) + 2);

    EXPECT_EQ(editor.rowColAtPoint(at), QPoint(2, 2));
    QTest::mouseClick(editor.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(editor.caretXY(), QPoint(2, 2));
    // Past the end of a line: virtual space, one column per character width.
    const long end = editor.rowColToCharIndex({4, 1});
    const int columnWidth = int(editor.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " "));
    const QPoint beyond(int(editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, end))
                            + 3 * columnWidth + 1,
                        int(editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, end)) + 2);
    EXPECT_EQ(editor.rowColAtPoint(beyond), QPoint(7, 1));

    EditorOptions o = editor.options();
    o.options &= ~EditorOption::RightMouseMovesCursor;
    editor.applyOptions(o);
    editor.setCaretXY({1, 1});
    QTest::mouseClick(editor.viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(editor.caretXY(), QPoint(1, 1));
}

// Program edits and key commands report the text change once, when they are over; the state kept
// from the per-edit notifications (line ends, bookmarks on deleted lines) is still right after.
TEST(ScriptEditor, BulkChangesReportOnceAndKeepTheirState)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    editor.setBookmark(4, 1, 3);
    QSignalSpy changed(&editor, &QsciScintilla::textChanged);

    editor.beginUndoBlock();
    for (int line = 0; line < 4; ++line)
        editor.replaceLine(line, QStringLiteral("//") + editor.lineAt(line));
    editor.beginUndoBlock(); // nested: still one report
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x\n"); // a lone LF
    editor.endUndoBlock();
    EXPECT_EQ(changed.count(), 0);
    editor.endUndoBlock();
    EXPECT_EQ(changed.count(), 1);
    // The lone LF is seen: indexes still count every line break as 2.
    EXPECT_EQ(editor.charIndexToRowCol(3), QPoint(1, 2));
    EXPECT_EQ(editor.rowColToCharIndex(QPoint(1, 3)), 8);

    // A key command is one report too, and deleting the bookmark's line clears the bookmark.
    changed.clear();
    editor.setCaretXY(QPoint(1, 4));
    editor.keys().keyDown(0x59, 4); // Ctrl+Y deletes the line
    EXPECT_EQ(changed.count(), 1);
    int column = 0, line = 0;
    EXPECT_FALSE(editor.bookmark(4, column, line));
    editor.keys().keyDown(0x5A, 4); // Ctrl+Z
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(editor.lineAt(3), QStringLiteral("//c"));
}

TEST(ScriptEditor, ModifiedFollowsTheShownDocument)
{
    ScriptEditor editor;
    EditorDocument first, second;
    editor.showDocument(first);
    editor.setAllText(QStringLiteral("one"));
    editor.replaceLine(0, QStringLiteral("changed"));
    EXPECT_TRUE(editor.isModified());
    editor.showDocument(second);
    EXPECT_FALSE(editor.isModified());
    editor.showDocument(first);
    EXPECT_TRUE(editor.isModified());
}

// The input method composes in the editor and learns about the text around the caret from the
// caret line alone, in UTF-16 units, however far down the script the caret is.
TEST(ScriptEditor, InputMethodComposesAndIsAnsweredFromTheCaretLine)
{
    ScriptEditor editor;
    QStringList lines;
    for (int i = 1; i <= 3000; ++i)
        lines << QStringLiteral("mov eax, %1 // \u00e9t\u00e9").arg(i);
    editor.setAllText(lines.join(QStringLiteral("\r\n")));
    editor.setCaretXY({5, 2500});

    // A dead key starts a composition; the composed character is committed in its place.
    QInputMethodEvent preedit(QStringLiteral("\u00b4"), {});
    QCoreApplication::sendEvent(&editor, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9"));
    QCoreApplication::sendEvent(&editor, &commit);
    const QString line = QStringLiteral("mov \u00e9eax, 2500 // \u00e9t\u00e9");
    EXPECT_EQ(editor.lineAt(2499), line);
    EXPECT_EQ(editor.caretXY(), QPoint(6, 2500));
    EXPECT_EQ(editor.lineAt(2498), lines.at(2498));

    // A character outside the BMP counts two units.
    QInputMethodEvent pair;
    pair.setCommitString(QStringLiteral("\U0001F600"));
    QCoreApplication::sendEvent(&editor, &pair);
    const QString after = QStringLiteral("mov \u00e9\U0001F600eax, 2500 // \u00e9t\u00e9");
    EXPECT_EQ(editor.lineAt(2499), after);

    const auto ask = [&](Qt::InputMethodQuery query) { return editor.inputMethodQuery(query); };
    EXPECT_EQ(ask(Qt::ImSurroundingText).toString(), after);
    EXPECT_EQ(ask(Qt::ImCursorPosition).toInt(), 7);
    EXPECT_EQ(ask(Qt::ImAnchorPosition).toInt(), 7);
    EXPECT_EQ(ask(Qt::ImTextBeforeCursor).toString(), after.left(7));
    EXPECT_EQ(ask(Qt::ImTextAfterCursor).toString(), after.mid(7));
    EXPECT_EQ(ask(Qt::ImAbsolutePosition).toInt(), editor.rowColToCharIndex({8, 2500}));

    // A selection within the line; an anchor on another line counts as that end of the line.
    editor.setSelection({2, 2500}, {5, 2500});
    EXPECT_EQ(ask(Qt::ImCursorPosition).toInt(), 4);
    EXPECT_EQ(ask(Qt::ImAnchorPosition).toInt(), 1);
    editor.setSelection({3, 2499}, {5, 2500});
    EXPECT_EQ(ask(Qt::ImAnchorPosition).toInt(), 0);
    editor.setSelection({3, 2501}, {5, 2500});
    EXPECT_EQ(ask(Qt::ImAnchorPosition).toInt(), int(after.size()));
}

// Assistive technology reads and edits the text in the program's character indexes, through
// the editor's own interface rather than QScintilla's.
TEST(ScriptEditor, AccessibleTextInTheProgramsIndexes)
{
    ScriptEditor editor;
    editor.setAllText(QStringLiteral("ab\r\n\u00e9\U0001F600x\r\n\r\nlast"));
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "z\n"); // a lone LF
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(dynamic_cast<EditorAccessible *>(accessible), nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().multiLine);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);

    const QString all = editor.allText();
    ASSERT_EQ(all, QStringLiteral("z\r\nab\r\n\u00e9\U0001F600x\r\n\r\nlast"));
    EXPECT_EQ(text->characterCount(), all.size());
    for (int from = 0; from <= all.size(); ++from) {
        for (int to = from; to <= all.size(); ++to)
            ASSERT_EQ(text->text(from, to), all.mid(from, to - from)) << from << ".." << to;
    }

    editor.setCaretXY({4, 3});
    EXPECT_EQ(text->cursorPosition(), 10);
    text->setSelection(0, 3, 8);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(3, 8));
    EXPECT_EQ(editor.selText(), all.mid(3, 5));
    text->setCursorPosition(1);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(editor.caretXY(), QPoint(2, 1));

    accessible->editableTextInterface()->replaceText(3, 5, QStringLiteral("AB"));
    EXPECT_EQ(editor.lineAt(1), "AB");
    accessible->editableTextInterface()->insertText(0, QStringLiteral("<"));
    EXPECT_EQ(editor.lineAt(0), "<z");
    EXPECT_FALSE(text->characterRect(2).isEmpty());
}

// A document left holds no bookmark markers: back in it, each bookmark has one marker, on its
// line, however often the documents were swapped.
TEST(ScriptEditor, DocumentsLeftKeepNoBookmarkMarkers)
{
    using Sci = QsciScintillaBase;
    ScriptEditor editor;
    EditorDocument first, second;
    editor.showDocument(first);
    editor.setAllText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    editor.showDocument(second);
    editor.setAllText(QStringLiteral("1\r\n2\r\n3"));
    editor.setBookmark(1, 1, 2);
    editor.setBookmark(2, 1, 3);
    for (int round = 0; round < 3; ++round) {
        editor.showDocument(round % 2 == 0 ? first : second);
        std::vector<std::pair<long, long>> marks; // line, marker bits
        for (long line = editor.SendScintilla(Sci::SCI_MARKERNEXT, 0UL, 0x3FFL); line >= 0;
             line = editor.SendScintilla(Sci::SCI_MARKERNEXT, line + 1, 0x3FFL))
            marks.emplace_back(line, editor.SendScintilla(Sci::SCI_MARKERGET, line) & 0x3FF);
        EXPECT_EQ(marks, (std::vector<std::pair<long, long>> {{1, 1 << 1}, {2, 1 << 2}}))
            << "round " << round;
    }
}

// A jump to the end of a long script moves both scroll bars; the window behind the editor is
// not painted again for that.
TEST(ScriptEditor, MovingScrollBarsRepaintNothingBehindTheEditor)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new ScriptEditor(&window);
    layout->addWidget(editor);
    window.resize(400, 300);
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("mov eax, %1 // a line long enough to need a horizontal scroll bar "
                               "in a window of this width\r\n")
                    .arg(i);
    editor->setAllText(text);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    PaintedRegion behind(window);
    PaintedRegion vertical(*editor->verticalScrollBar());
    editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor->SendScintilla(QsciScintillaBase::SCI_LINEEND);
    QCoreApplication::processEvents();
    EXPECT_FALSE(vertical.region.isEmpty()); // it did move
    EXPECT_TRUE(behind.region.isEmpty());
}

// Space past the end of a line shows the editor's background, or what the whole line is painted
// with (the active line's colour, a selection): never a token kind's paper, though the space of
// a last line has no character whose style it could take. Calls & Returns has a cyan paper by
// default, and a "ret" keeps it.
namespace {

// An editor as the painting tests use it: a size, the script lexer, a selection colour of its
// own (paintedSelection) and, if asked, a block caret.
constexpr Color32 paintedSelection = 0x804020;
ScriptLexer *prepareForPainting(ScriptEditor &editor, bool blockCaret = false)
{
    editor.resize(400, 200);
    auto *lexer = new ScriptLexer(&editor);
    editor.setLexer(lexer);
    EditorOptions o = editor.options();
    o.selectedColor.background = paintedSelection;
    if (blockCaret)
        o.insertCaret = CaretType::Block;
    editor.applyOptions(o);
    return lexer;
}

} // namespace

TEST(ScriptEditor, SpacePastALinesEndShowsTheEditorsBackground)
{
    enum class Shows { Paper, ActiveLine, Selection };
    struct Case
    {
        const char *name;
        QString text;
        std::vector<Press> keys;
        bool wrap;
        Color32 activeLine;
        Shows shows;
    };
    const Press toEnd {Qt::Key_End, Qt::ControlModifier};
    const Press fiveRight {Qt::Key_Right, Qt::NoModifier, 5};
    const Case cases[] = {
        {"the empty last line",
         QStringLiteral("mov eax, 1\r\n"),
         {toEnd, fiveRight},
         false,
         Color::None,
         Shows::Paper},
        {"an empty text", QString(), {toEnd, fiveRight}, false, Color::None, Shows::Paper},
        {"a line with a line break",
         QStringLiteral("ret\r\nmov eax, 1\r\n"),
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End}, fiveRight},
         false,
         Color::None,
         Shows::Paper},
        {"word wrap",
         QStringLiteral("ret\r\n"),
         {toEnd, fiveRight},
         true,
         Color::None,
         Shows::Paper},
        {"the active line",
         QStringLiteral("ret\r\n"),
         {toEnd, fiveRight},
         false,
         0xFFE0C0,
         Shows::ActiveLine},
        {"a selection",
         QStringLiteral("ret\r\n"),
         {toEnd, {Qt::Key_Right, Qt::ShiftModifier, 5}},
         false,
         Color::None,
         Shows::Selection},
        {"a last line without a line break",
         QStringLiteral("ret"),
         {toEnd, fiveRight},
         false,
         Color::None,
         Shows::Paper},
        {"word wrap, no line break",
         QStringLiteral("ret"),
         {toEnd, fiveRight},
         true,
         Color::None,
         Shows::Paper},
        {"the active line, no line break",
         QStringLiteral("ret"),
         {toEnd, fiveRight},
         false,
         0xFFE0C0,
         Shows::ActiveLine},
        {"a selection, no line break",
         QStringLiteral("ret"),
         {toEnd, {Qt::Key_Right, Qt::ShiftModifier, 5}},
         false,
         Color::None,
         Shows::Selection},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptEditor editor;
        prepareForPainting(editor);
        editor.setActiveLineColor(c.activeLine);
        editor.setWrapMode(c.wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        editor.setAllText(c.text);
        pressInFocusedEditor(editor, c.keys);
        ASSERT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L),
                  5);

        const std::string expected = c.shows == Shows::Paper ? editorPaper(editor)
            : c.shows == Shows::ActiveLine                   ? colorName(0xFFE0C0)
                                                             : colorName(paintedSelection);
        EXPECT_EQ(paintedColors(editor, spacePastLineEnd(editor)), std::set {expected});
        if (c.text.startsWith(u"ret") && c.shows == Shows::Paper) {
            EXPECT_TRUE(paintedColors(editor, spanOfText(editor, 0, 3)).contains("#00ffff"));
        }
    }
}

// The last word of a text that no line break ends is painted exactly as the same word with a
// line break after it, whatever lies on it: the space past it is all that may differ.
TEST(ScriptEditor, ALastWordWithoutALineBreakIsPaintedAsWithOne)
{
    struct Case
    {
        const char *name;
        std::vector<Press> keys;
        Color32 activeLine = Color::None;
        bool blockCaret = false;
        Color32 callRetBack = Color::None; // a background chosen after the keys
    };
    const Press toLineEnd[] = {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End}};
    const auto after = [&](std::vector<Press> keys) {
        keys.insert(keys.begin(), std::begin(toLineEnd), std::end(toLineEnd));
        return keys;
    };
    const Press fiveRight {Qt::Key_Right, Qt::NoModifier, 5};
    const Case cases[] = {
        {"the caret past the end", after({fiveRight})},
        {"`t` selected", after({{Qt::Key_Left, Qt::ShiftModifier}})},
        {"a selection into the space past the end",
         after({{Qt::Key_Left}, {Qt::Key_Right, Qt::ShiftModifier, 6}})},
        {"the active line", after({fiveRight}), 0xFFE0C0},
        {"a block caret on `t`", after({{Qt::Key_Left}}), Color::None, true},
        {"a block caret past the end", after({fiveRight}), Color::None, true},
        {"another background chosen", after({fiveRight}), Color::None, false, 0xFF00FF},
    };
    // What `ret` looks like at the start of the text.
    const auto painted = [](const QString &text, const Case &c) {
        ScriptEditor editor;
        ScriptLexer *lexer = prepareForPainting(editor, c.blockCaret);
        // The caret does not blink, so that it is always drawn.
        editor.SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L);
        editor.setActiveLineColor(c.activeLine);
        editor.setAllText(text);
        pressInFocusedEditor(editor, c.keys);
        if (c.callRetBack != Color::None)
            lexer->attributes()->setBackground(HighlighterAttributes::CallRetAttri, c.callRetBack);
        return paintedImage(editor, spanOfText(editor, 0, 3));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage last = painted(QStringLiteral("ret"), c);
        const QImage broken = painted(QStringLiteral("ret\r\n"), c);
        ASSERT_FALSE(last.isNull());
        EXPECT_TRUE(last == broken);
    }
}

// A line break typed after the last word: the word is an ordinary line's, the new last line is
// empty.
TEST(ScriptEditor, ALineBreakAfterTheLastWordLeavesItsLooks)
{
    ScriptEditor editor;
    prepareForPainting(editor);
    editor.setAllText(QStringLiteral("ret"));
    pressInFocusedEditor(editor,
                         {{Qt::Key_End, Qt::ControlModifier},
                          {Qt::Key_Right, Qt::NoModifier, 5},
                          {Qt::Key_Return},
                          {Qt::Key_Right, Qt::NoModifier, 5}});
    ASSERT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 2);
    EXPECT_EQ(paintedColors(editor, spacePastLineEnd(editor)), std::set {editorPaper(editor)});
    const std::set<std::string> ret = paintedColors(editor, spanOfText(editor, 0, 3));
    EXPECT_TRUE(ret.contains("#00ffff")) << testing::PrintToString(ret);
    EXPECT_FALSE(ret.contains(editorPaper(editor))) << testing::PrintToString(ret);
    // No longer the last character: its kind's own style again.
    EXPECT_EQ(int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 2L)),
              ScriptLexer::styleOfKind(TokenKind::CallRet));

    // Nothing of the last character's painting is left on `t`: selected, it shows the selection.
    pressInFocusedEditor(editor, {{Qt::Key_Up}, {Qt::Key_End}, {Qt::Key_Left, Qt::ShiftModifier}});
    const std::set<std::string> t = paintedColors(editor, spanOfText(editor, 2, 3));
    EXPECT_TRUE(t.contains(colorName(paintedSelection))) << testing::PrintToString(t);
    EXPECT_FALSE(t.contains("#00ffff")) << testing::PrintToString(t);
}

// The last word of a document not shown while its kind's background changed takes the new
// background when it is shown again, in the one view the documents share.
TEST(ScriptEditor, ALastWordShownAgainHasItsKindsBackgroundOfNow)
{
    ScriptEditor editor;
    ScriptLexer *lexer = prepareForPainting(editor);
    EditorDocument script, other;
    editor.showDocument(script);
    editor.setAllText(QStringLiteral("ret"));
    pressInFocusedEditor(editor,
                         {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Right, Qt::NoModifier, 5}});
    ASSERT_TRUE(paintedColors(editor, spanOfText(editor, 2, 3)).contains("#00ffff"));
    editor.showDocument(other);
    editor.setAllText(QStringLiteral("nop"));
    lexer->attributes()->setBackground(HighlighterAttributes::CallRetAttri, 0xFF00FF);
    editor.showDocument(script);
    const std::set<std::string> t = paintedColors(editor, spanOfText(editor, 2, 3));
    EXPECT_TRUE(t.contains("#ff00ff")) << testing::PrintToString(t);
    EXPECT_FALSE(t.contains("#00ffff")) << testing::PrintToString(t);
}
