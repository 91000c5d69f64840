/*
 * Checks that editor options change what the editor does, on a shown editor from ShownEditorTest
 * that gives `editor` and `setOptions`. One table-driven test runs each command with and without
 * its option. The others cover scroll bar visibility, gutter numbering and width, and the top-line
 * hint while the vertical thumb is dragged. Options are applied first, then events are processed
 * so the view catches up before scroll bars, margin text or the hint are read. The helper
 * marginText reads a line's gutter text straight from Scintilla, so each check sees exactly what
 * the margin holds.
 */
#include "editor/KeyDispatcher.h"
#include "editor/ScriptEditor.h"
#include "editor/ScrollHint.h"

#include "support/ShownEditor.h"

#include <QCursor>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

using Sci = QsciScintillaBase;

class OptionEffectsTest : public ShownEditorTest
{
protected:
    // Reads the margin text in two calls: one to learn its length, one to fill a buffer of that
    // size.
    QByteArray marginText(long line) const
    {
        // A null buffer makes Scintilla return only the byte length of the line's margin text.
        const long size = editor.SendScintilla(Sci::SCI_MARGINGETTEXT, line, 0L);
        QByteArray text(size, '\0');
        editor.SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<uintptr_t>(line), text.data());
        return text;
    }
};

// Each option that changes what a command does, with the option set and without it.
struct OptionCase
{
    const char *what;
    // The option bit under test; the rest of the options come from alsoSet only.
    quint32 option;
    QString text;
    QPoint caret;
    std::vector<quint16> commands;
    // Expected text and caret after the commands with the option set; the Without fields are for
    // the run without it.
    QString textWith;
    QPoint caretWith;
    QString textWithout;
    QPoint caretWithout;
    quint32 alsoSet = 0; // options set in both runs
};

} // namespace

TEST_F(OptionEffectsTest, CommandsFollowTheirOptions)
{
    const QString longShortLong = "abcdefgh\r\nab\r\nabcdefgh";
    const QString indented = "  if\r\n    go\r\n      x";
    const std::vector<OptionCase> cases = {
        {"keep caret column through a short line",
         EditorOption::KeepCaretX,
         longShortLong,
         {7, 1},
         {EditorCommand::Down, EditorCommand::Down},
         longShortLong,
         {7, 3},
         longShortLong,
         {3, 3}},
        {"keep caret column going up",
         EditorOption::KeepCaretX,
         longShortLong,
         {7, 3},
         {EditorCommand::Up, EditorCommand::Up},
         longShortLong,
         {7, 1},
         longShortLong,
         {3, 1}},
        {"keep caret column selecting",
         EditorOption::KeepCaretX,
         longShortLong,
         {7, 1},
         {EditorCommand::SelDown, EditorCommand::SelDown},
         longShortLong,
         {7, 3},
         longShortLong,
         {3, 3}},
        {"smart tab delete back to the indentation above",
         EditorOption::SmartTabDelete,
         indented,
         {7, 3},
         {EditorCommand::DeleteLastChar},
         "  if\r\n    go\r\n    x",
         {5, 3},
         "  if\r\n    go\r\n     x",
         {6, 3}},
        {"smart tab delete past a blank line and a deeper one",
         EditorOption::SmartTabDelete,
         "  if\r\n\r\n        y\r\n      x",
         {7, 4},
         {EditorCommand::DeleteLastChar},
         "  if\r\n\r\n        y\r\n  x",
         {3, 4},
         "  if\r\n\r\n        y\r\n     x",
         {6, 4}},
        {"smart tab delete with nothing above goes to the line start",
         EditorOption::SmartTabDelete,
         "    x",
         {5, 1},
         {EditorCommand::DeleteLastChar},
         "x",
         {1, 1},
         "   x",
         {4, 1}},
        {"smart tab delete after text is an ordinary backspace",
         EditorOption::SmartTabDelete,
         "a   x",
         {5, 1},
         {EditorCommand::DeleteLastChar},
         "a  x",
         {4, 1},
         "a  x",
         {4, 1}},
        {"trim trailing blanks at a line break",
         EditorOption::TrimTrailingSpaces,
         "abc \t ",
         {7, 1},
         {EditorCommand::LineBreak},
         "abc\r\n",
         {1, 2},
         "abc \t \r\n",
         {1, 2}},
        {"trim keeps the text after the caret",
         EditorOption::TrimTrailingSpaces,
         "ab  cd",
         {5, 1},
         {EditorCommand::LineBreak},
         "ab\r\ncd",
         {1, 2},
         "ab  \r\ncd",
         {1, 2}},
        {"trim a blank line, the new line still indented",
         EditorOption::TrimTrailingSpaces,
         "    ",
         {5, 1},
         {EditorCommand::LineBreak},
         "\r\n    ",
         {5, 2},
         "    \r\n    ",
         {5, 2},
         EditorOption::AutoIndent},
        {"group undo takes back a run of typing",
         EditorOption::GroupUndo,
         "",
         {1, 1},
         {EditorCommand::Char, EditorCommand::Char, EditorCommand::Undo},
         "",
         {1, 1},
         "x",
         {2, 1}},
    };
    // Each case runs twice, with and without its option, and SCOPED_TRACE names the failing run.
    for (const OptionCase &c : cases) {
        for (const bool with : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (with ? " (with)" : " (without)"));
            // alsoSet is ORed in for both runs, so an option the case relies on, such as
            // AutoIndent, is on either way.
            setOptions(c.alsoSet | (with ? c.option : 0));
            editor.setAllText(c.text);
            editor.setCaretXY(c.caret);
            for (const quint16 command : c.commands)
                editor.keys().execute(command, u'x');
            EXPECT_EQ(editor.allText(), with ? c.textWith : c.textWithout);
            EXPECT_EQ(editor.caretXY(), with ? c.caretWith : c.caretWithout);
        }
    }
}

// "short" fits the view, so with HideShowScrollbars the vertical bar must hide, and without the
// option it stays.
TEST_F(OptionEffectsTest, ScrollBarsShowOnlyWhenNeededWithTheOption)
{
    editor.setAllText("short");
    for (const bool with : {true, false}) {
        SCOPED_TRACE(with ? "with" : "without");
        setOptions(with ? quint32(EditorOption::HideShowScrollbars) : 0);
        // Bar visibility is checked only after pending events have been handled.
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.verticalScrollBar()->isVisible(), !with);
    }
    // A text longer than the view brings the vertical bar back.
    setOptions(EditorOption::HideShowScrollbars);
    // 200 lines are more than the view holds, so the vertical bar is needed even with the option.
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += "line\r\n";
    editor.setAllText(lines);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.verticalScrollBar()->isVisible());

    // A bar switched off in the editor itself stays off when options are applied again.
    editor.SendScintilla(Sci::SCI_SETHSCROLLBAR, 0UL);
    // Both option values are tried; the horizontal bar Scintilla switched off stays hidden, and
    // the long text keeps the vertical bar.
    for (const quint32 options : {0u, quint32(EditorOption::HideShowScrollbars)}) {
        setOptions(options);
        QCoreApplication::processEvents();
        EXPECT_FALSE(editor.horizontalScrollBar()->isVisible());
        EXPECT_TRUE(editor.verticalScrollBar()->isVisible());
    }
}

TEST_F(OptionEffectsTest, GutterNumbersFromZeroAndWithLeadingZeros)
{
    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += "line\r\n";
    editor.setAllText(lines); // 301 lines: three digits
    struct Case
    {
        bool zeroStart, leadingZeros;
        QByteArray first, tenth;
    };
    const Case cases[] = {
        {true, false, "0", "9"},
        {false, true, "001", "010"},
        {true, true, "000", "009"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.constData());
        EditorOptions o = editor.options();
        o.gutter.zeroStart = c.zeroStart;
        o.gutter.leadingZeros = c.leadingZeros;
        editor.applyOptions(o);
        editor.setTopLine(1);
        QCoreApplication::processEvents();
        // Either gutter option turns margin 0 into a right-aligned text margin; with both off it
        // is a number margin again.
        EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETMARGINTYPEN, 0UL), Sci::SC_MARGIN_RTEXT);
        EXPECT_EQ(marginText(0), c.first);
        EXPECT_EQ(marginText(9), c.tenth);
        // Lines scrolled into view are numbered as well.
        editor.setTopLine(250);
        QCoreApplication::processEvents();
        EXPECT_EQ(marginText(259).right(2), c.zeroStart ? "59" : "60");
        EXPECT_EQ(marginText(259).size(), 3);
        // A line inserted above renumbers the lines on screen.
        editor.replaceText({1, 1}, {1, 1}, "new\r\n");
        QCoreApplication::processEvents();
        EXPECT_EQ(marginText(259).right(2), c.zeroStart ? "59" : "60");
        EXPECT_EQ(marginText(260).right(2), c.zeroStart ? "60" : "61");
    }
    EditorOptions o = editor.options();
    o.gutter.zeroStart = false;
    o.gutter.leadingZeros = false;
    editor.applyOptions(o);
    EXPECT_EQ(editor.SendScintilla(Sci::SCI_GETMARGINTYPEN, 0UL), Sci::SC_MARGIN_NUMBER);
}

// The gutter follows the shown document: its count of digits, and its own numbers in the margin.
TEST_F(OptionEffectsTest, GutterFitsEachShownDocument)
{
    EditorOptions o = editor.options();
    o.gutter.leadingZeros = true;
    editor.applyOptions(o);
    // Adds count - 1 line breaks, giving count lines, the last one empty.
    const auto linesOf = [](int count) {
        QString text;
        for (int i = 1; i < count; ++i)
            text += "line\r\n";
        return text;
    };
    struct Shown
    {
        int lines;
        QByteArray first, last;
    };
    // First and last gutter text expected for each document with leading zeros on.
    const Shown shown[] = {{301, "001", "301"}, {5, "01", "05"}, {250, "001", "250"}};
    // Each document keeps its own text while another is shown.
    EditorDocument documents[std::size(shown)];
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        editor.showDocument(documents[i]);
        editor.setAllText(linesOf(shown[i].lines));
    }
    // Taken with the 250-line document shown last: the width of a three-digit gutter.
    const long threeDigits = editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL);
    // Going 0, 1, 2, 1, 0 makes the gutter shrink and grow again between shown documents.
    for (const std::size_t i : {0, 1, 2, 1, 0}) {
        SCOPED_TRACE(i);
        editor.showDocument(documents[i]);
        editor.setTopLine(1);
        QCoreApplication::processEvents();
        ASSERT_EQ(editor.lineCount(), shown[i].lines);
        EXPECT_EQ(marginText(0), shown[i].first);
        editor.setTopLine(shown[i].lines);
        QCoreApplication::processEvents();
        EXPECT_EQ(marginText(shown[i].lines - 1), shown[i].last);
        const long width = editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0UL);
        // Documents with three-digit numbers share the reference width; a two-digit gutter is
        // narrower.
        if (shown[i].first.size() == 3)
            EXPECT_EQ(width, threeDigits);
        else
            EXPECT_LT(width, threeDigits);
    }
}

// Dragging the vertical thumb shows the line that will be at the top, beside the scroll bar: at
// the top of the editor, or at the pointer's height when it follows the pointer; nothing
// without the option, and the note goes when the thumb is let go. A wrapped line counts once.
TEST_F(OptionEffectsTest, ScrollHintNamesTheTopLineWhileTheThumbIsDragged)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << (i == 2 ? QStringLiteral("word ").repeated(100)
                         : QStringLiteral("line %1").arg(i));
    editor.setAllText(lines.join(QLatin1String("\r\n")));
    // Wrapped as shown: the second line is in view.
    const auto wrap = [&] {
        editor.setWrapMode(QsciScintilla::WrapWord);
        editor.viewport()->repaint();
        QCoreApplication::processEvents();
    };
    wrap();
    QScrollBar *bar = editor.verticalScrollBar();
    // shown() gives null while no hint is on screen.
    const auto hint = [&] { return editor.findChild<ScrollHint *>()->shown(); };
    // The slider position counts display rows, so a wrapped line shifts every later line's row.
    const auto drag = [&](int firstShownRow) {
        bar->setSliderDown(true);
        bar->setSliderPosition(firstShownRow);
    };
    // The rows the wrapped second line takes.
    const long rowsOfLine2 = editor.SendScintilla(Sci::SCI_WRAPCOUNT, 1UL);
    ASSERT_GT(rowsOfLine2, 1);
    const int rowOfLine50 = int(editor.SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, 49UL));
    ASSERT_EQ(rowOfLine50, 49 + rowsOfLine2 - 1);

    setOptions(builtInEditorOptions().options | EditorOption::ShowScrollHint);
    // Word wrap is set and painted again after each setOptions, so rows are counted on the wrapped
    // layout.
    wrap();
    drag(rowOfLine50);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->text(), QStringLiteral("Top Line: 50"));
    const QPoint areaTopRight
        = editor.viewport()->mapToGlobal(QPoint(editor.viewport()->width(), 0));
    // Without ScrollHintFollows the hint sits 5 pixels left of the text area's right edge and 10
    // pixels below its top.
    EXPECT_EQ(hint()->geometry().right(), areaTopRight.x() - 5);
    EXPECT_EQ(hint()->y(), areaTopRight.y() + 10);
    bar->setSliderDown(false);
    // Releasing the thumb removes the hint.
    EXPECT_EQ(hint(), nullptr);

    setOptions(builtInEditorOptions().options | EditorOption::ShowScrollHint
               | EditorOption::ScrollHintFollows);
    wrap();
    // The pointer goes 120 pixels below the area's top; a following hint is centred on its height.
    QCursor::setPos(areaTopRight + QPoint(-5, 120));
    drag(0);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->text(), QStringLiteral("Top Line: 1"));
    EXPECT_EQ(hint()->y() + hint()->height() / 2, QCursor::pos().y());
    bar->setSliderDown(false);

    // With ShowScrollHint cleared, dragging shows no hint at all.
    setOptions(builtInEditorOptions().options & ~EditorOption::ShowScrollHint);
    wrap();
    drag(rowOfLine50);
    EXPECT_EQ(hint(), nullptr);
    bar->setSliderDown(false);
}
