/*
 * Drives the main window's command pane through CommandsFixture. It checks how the pane lists the
 * database's commands, shows the focused command's description, looks up the caret line's first
 * word in the status bar, searches by typing, colours names, repaints on focus moves and inserts
 * commands on double click. Each test may first rewrite the database with writeDatabase, then
 * builds the window with make() and reaches its widgets through fixture.window. The helpers read
 * the shown names from the view's tree model, so they report what the pane shows rather than what
 * the database stores.
 */
#include "support/CommandsFixture.h"

#include "commands/CommandDatabase.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/TreeModel.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "language/TokenKinds.h"
#include "language/UserCommands.h"
#include "main/CommandInserter.h"
#include "main/CommandStatus.h"
#include "main/DocumentTabs.h"

#include "support/PaintedRegion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class CommandPane : public CommandsFixture
{
protected:
    CommandsView &view() { return *fixture.window->commandsView(); }
    const CommandTree &pane() { return view().pane(); }
    // Reads column 0 of each top-level row of the model, in shown order.
    QStringList paneNames()
    {
        QStringList names;
        const TreeModel &model = view().treeModel();
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data().toString();
        return names;
    }
    QString focusedName()
    {
        // An empty string stands for no focused command.
        const CommandTree::Node *node = view().focusedCommand();
        return node ? node->data.name : QString();
    }
    // Gives -1 when the name is not shown.
    int rowOf(const QString &name) { return int(paneNames().indexOf(name)); }
    QString descriptionOf(const QString &name)
    {
        // Uses the shown row as the tree's top-level index, so it relies on the pane and the tree
        // having the same order.
        return pane().topLevelNode(rowOf(name))->data.description;
    }
    QString infoText() { return part<ScriptEditor>(*fixture.window, "seInfo").text(); }
    ScriptEditor &editor() { return *fixture.window->editor(); }
    // Shows the line below an empty one and moves there with the Down key, as the user would.
    void goToLine(const QString &line)
    {
        // The leading empty line lets a real Down key move the caret onto the given line, so the
        // caret-move handling runs just as when the user types. Caret lines count from 1.
        editor().setAllText(QStringLiteral("\r\n") + line);
        QTest::keyClick(&editor(), Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(editor().caretY(), 2);
    }
    QAction *autoSelect() { return fixture.window->action(QStringLiteral("ViewAutoSelect1")); }
    QLabel &statusPanel(int index)
    {
        // Any index other than 0 selects the second panel.
        return part<QLabel>(*fixture.window, index == 0 ? "StatusPanel0" : "StatusPanel1");
    }
};

TEST_F(CommandPane, StartUpShowsTheBuiltInCommandsInTheirOrderWithTheFirstFocused)
{
    make();
    UserCommands users;
    CommandDatabase db(users);
    // An empty message means the database opened without error. It opens with an empty user
    // command set, separately from the window's own set.
    ASSERT_EQ(db.open(), QString());
    QStringList stored;
    for (int row = 0; row < db.tree().topLevelCount(); ++row)
        stored << db.tree().topLevelNode(row)->data.name;

    const QStringList names = paneNames();
    // The pane shows the stored top-level commands one for one and in the same order.
    ASSERT_EQ(names.size(), 147);
    EXPECT_EQ(names, stored);
    EXPECT_EQ(names.mid(0, 5), (QStringList {"#INC", "#LOG", "$RESULT", "$VERSION", "ADD"}));
    EXPECT_EQ(names.last(), QStringLiteral("XOR"));
    // Never sorted: the database keeps "BEGINSEARCH/ENDSEARCH" before "BP" as stored.
    EXPECT_LT(rowOf(QStringLiteral("BEGINSEARCH/ENDSEARCH")), rowOf(QStringLiteral("BP")));

    // At start the first row is both focused and selected, and the info pane shows its
    // description.
    EXPECT_EQ(focusedName(), QStringLiteral("#INC"));
    EXPECT_TRUE(view().selectionModel()->isRowSelected(0, {}));
    EXPECT_EQ(infoText(), descriptionOf(QStringLiteral("#INC")));
    // The completion names: every shown command but those starting with "$".
    EXPECT_EQ(fixture.window->commandReference().completionNames().size(), 145);
    EXPECT_FALSE(
        fixture.window->commandReference().completionNames().contains(QStringLiteral("$RESULT")));
    // A clean start shows no message to the user.
    EXPECT_TRUE(fixture.prompts.asked.isEmpty());
}

TEST_F(CommandPane, HiddenCommandsAreNotShownAndADamagedDatabaseLeavesThePaneEmpty)
{
    // The callback edits the database file before make() builds the window that reads it.
    writeDatabase([](CommandDatabase &db) {
        for (int row = 0; row < db.tree().topLevelCount(); ++row) {
            CommandTree::Node *node = db.tree().topLevelNode(row);
            if (node->data.name == QLatin1String("MOV") || node->data.name == QLatin1String("XOR"))
                CommandDatabase::setShown(node, false);
        }
    });
    make();
    // Two hidden commands leave 147 − 2 = 145 rows, and the completion list drops them too.
    EXPECT_EQ(paneNames().size(), 145);
    EXPECT_FALSE(paneNames().contains(QStringLiteral("MOV")));
    EXPECT_FALSE(paneNames().contains(QStringLiteral("XOR")));
    EXPECT_FALSE(
        fixture.window->commandReference().completionNames().contains(QStringLiteral("MOV")));
    // Destroys the window so that the database file can be damaged and a fresh window built from
    // it.
    fixture.window.reset();

    // A truncated file: the loader's message is told and start-up goes on with an empty pane.
    QFile file(CommandDatabase::fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Halving the file's size cuts its contents short, which the loader must report.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    make();
    // Exactly one message is shown, and it carries the loader's "error: " text.
    ASSERT_EQ(fixture.prompts.asked.size(), 1);
    EXPECT_TRUE(fixture.prompts.asked[0].startsWith(QStringLiteral("error: ")));
    EXPECT_EQ(paneNames(), QStringList());
    EXPECT_TRUE(fixture.window->commandReference().completionNames().isEmpty());
    EXPECT_TRUE(infoText().isEmpty());
    // Without commands the lookup leaves the panels as they are.
    statusPanel(0).setText(QStringLiteral("kept"));
    editor().setAllText(QStringLiteral("mov eax, 1"));
    fixture.window->commandStatus().update();
    // With no commands loaded the lookup finds nothing and must not clear the text set by hand.
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("kept"));
}

TEST_F(CommandPane, CommandInfoShowsTheFocusedCommandsDescription)
{
    make();
    for (const char *name : {"MOV", "EXEC/ENDE", "XOR"}) {
        // Moving the focus by row alone is enough to update the info pane.
        view().focusRow(rowOf(QLatin1String(name)));
        EXPECT_EQ(focusedName(), QLatin1String(name));
        EXPECT_EQ(infoText(), descriptionOf(QLatin1String(name))) << name;
    }
    // The info pane shows descriptions only and cannot be edited.
    EXPECT_TRUE(part<ScriptEditor>(*fixture.window, "seInfo").isReadOnly());
}

TEST_F(CommandPane, StatusBarNamesTheCommandsOfTheCaretLinesFirstWord)
{
    make();
    const QString bpSyntax = QStringLiteral("addr  //Breakpoint");
    const QString searchSyntax = QStringLiteral("[start]  //Search block");
    const QString execSyntax = QStringLiteral("//Execute code block");
    struct Case
    {
        const char *line;
        // The expected command names in the first status panel, separated by spaces.
        QString panel0;
        // The expected syntax in the second panel: the text after the name on the description's
        // first line.
        QString panel1;
        const char *selected; // with Auto Select on; null: the focus stays
    } cases[] = {
        {"  bp x", "BP", bpSyntax, "BP"},
        {"Bp", "BP", bpSyntax, "BP"},
        {"b",
         "BC BD BEGINSEARCH/ENDSEARCH BP BPCND BPD BPGOTO BPHWC BPHWCALL BPHWS BPL BPLCND "
         "BPMC BPRM BPWM BPX BUF",
         "", nullptr},
        {"bphw 1", "BPHWC BPHWCALL BPHWS", "", nullptr},
        {"findcmd eip, \"90\"", "FINDCMD", "addr, command  //Find command", "FINDCMD"},
        {"\tfindcmds", "FINDCMDS", "addr, commands  //Find sequence of commands", "FINDCMDS"},
        {"beginsearch 401000", "BEGINSEARCH/ENDSEARCH", searchSyntax, "BEGINSEARCH/ENDSEARCH"},
        {"  exec", "EXEC/ENDE", execSyntax, "EXEC/ENDE"},
        {"xo", "XOR", "dest, src  //Bitwise exclusive or", "XOR"},
        {"MOVX", "", "", nullptr},
        {"", "", "", nullptr},
        {"   \t ", "", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Resetting the focus to row 0 before each case lets a case that selects nothing be seen
        // as #INC staying focused.
        view().focusRow(0);
        goToLine(QLatin1String(c.line));
        QLabel *panel0 = &statusPanel(0);
        QLabel *panel1 = &statusPanel(1);
        EXPECT_EQ(panel0->text(), c.panel0);
        const QString expected1 = c.panel1;
        EXPECT_EQ(panel1->text(), expected1);
        // The first panel is sized to its text plus 5 pixels and the second to its text plus 2.
        // Either is 0 wide when empty.
        EXPECT_EQ(panel0->width(),
                  c.panel0.isEmpty() ? 0 : panel0->fontMetrics().horizontalAdvance(c.panel0) + 5);
        EXPECT_EQ(panel1->width(),
                  expected1.isEmpty() ? 0 : panel1->fontMetrics().horizontalAdvance(expected1) + 2);
        // A case without a selection expects the row 0 focus set just above.
        const QString selected = c.selected ? QLatin1String(c.selected) : QStringLiteral("#INC");
        EXPECT_EQ(focusedName(), selected);
        EXPECT_EQ(infoText(), descriptionOf(selected));
    }

    // Without Auto Select the panels still follow, the pane's focus does not.
    autoSelect()->trigger();
    ASSERT_FALSE(autoSelect()->isChecked());
    view().focusRow(0);
    goToLine(QStringLiteral("xor eax, eax"));
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("XOR"));
    EXPECT_EQ(focusedName(), QStringLiteral("#INC"));

    // With the status bar and the info pane both hidden the panels are left alone.
    fixture.window->action(QStringLiteral("ViewShowStatusBar1"))->trigger();
    fixture.window->action(QStringLiteral("ViewShowInfo1"))->trigger();
    goToLine(QStringLiteral("mov eax, 1"));
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("XOR"));
    // Showing the info pane again is enough for the lookup to run, so MOV appears.
    fixture.window->action(QStringLiteral("ViewShowInfo1"))->trigger();
    goToLine(QStringLiteral("mov eax, 1"));
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("MOV"));

    // A change of document runs the lookup too.
    fixture.window->action(QStringLiteral("FileNew1"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(statusPanel(0).text(), QString());
    // So does a click in the script.
    editor().setAllText(QStringLiteral("bpd 401000"));
    // The click at (40, 5) lands on the only line and moves the caret there, which runs the
    // lookup.
    QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("BPD"));
}

TEST_F(CommandPane, TheSyntaxPanelIsClearedWithoutADescriptionAndKeepsTwoPixelsForAnEmptySyntax)
{
    writeDatabase([](CommandDatabase &db) {
        // A command added with a name only, so it has no description.
        db.addCommand(QStringLiteral("BARE"));
        // The description's first line is the name alone, giving an empty syntax.
        db.addCommand(QStringLiteral("NAMEONLY"))->data.description
            = QStringLiteral("NAMEONLY\r\nTakes no arguments.");
    });
    make();
    struct Case
    {
        const char *line;
        int width1;
    } cases[] = {
        {"bare", 0}, // no description: the panel is cleared
        {"nameonly", 2}, // a first line with the name alone: an empty syntax, 2 wide
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Something shown before, so that a panel left alone would be seen.
        goToLine(QStringLiteral("bp"));
        // A syntax wider than 2 pixels is shown first, so the checks below can tell a panel that
        // was updated from one left alone.
        ASSERT_GT(statusPanel(1).width(), 2);
        goToLine(QLatin1String(c.line));
        // The first panel shows the command's name, which is stored in upper case.
        EXPECT_EQ(statusPanel(0).text(), QString::fromLatin1(c.line).toUpper());
        EXPECT_EQ(statusPanel(1).text(), QString());
        EXPECT_EQ(statusPanel(1).width(), c.width1);
    }
}

TEST_F(CommandPane, TypingInThePaneSearchesTheNamesOverTheShorterLength)
{
    make();
    view().setFocus();
    // Each call adds to the typed text while the keyboard input interval has not passed: "g", then
    // "gm", then "gmem", matched without regard to case.
    view().keyboardSearch(QStringLiteral("g"));
    EXPECT_EQ(focusedName(), QStringLiteral("GAPI"));
    view().keyboardSearch(QStringLiteral("m"));
    EXPECT_EQ(focusedName(), QStringLiteral("GMA"));
    view().keyboardSearch(QStringLiteral("Em"));
    EXPECT_EQ(focusedName(), QStringLiteral("GMEMI"));
    // After a pause the typing starts anew; a name that is the start of the typed text
    // matches as well, so BP is found before BPCND.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    // The names are compared over the shorter of the two lengths, so "bp" matches "bpc" and BP,
    // which comes earlier, wins over BPCND.
    view().keyboardSearch(QStringLiteral("bpc"));
    EXPECT_EQ(focusedName(), QStringLiteral("BP"));
    // A focus reached by search updates the info pane as well.
    EXPECT_EQ(infoText(), descriptionOf(QStringLiteral("BP")));
}

TEST_F(CommandPane, UserCommandsAreColouredAsCommandsInTheScriptAndInThePane)
{
    // A command added to the database this way is a user command, which the script lexer colours.
    writeDatabase([](CommandDatabase &db) { db.addCommand(QStringLiteral("MYCMD")); });
    make();
    ASSERT_TRUE(paneNames().contains(QStringLiteral("MYCMD")));
    editor().setAllText(QStringLiteral("mycmd 1\r\nothercmd 1"));
    // Styles the whole document now, from position 0 to the end (-1), so the styles below are
    // final.
    editor().SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    EXPECT_EQ(int(editor().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L)),
              ScriptLexer::styleOfKind(TokenKind::Commands));
    const long second = long(editor().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L));
    // A word that is in neither the built-in nor the user list stays an identifier.
    EXPECT_EQ(int(editor().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, second)),
              ScriptLexer::styleOfKind(TokenKind::Identifier));

    // In the pane each name takes the attribute of its class of script word.
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("MYCMD")),
              int(HighlighterAttributes::CommandsAttri));
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("JMP")),
              int(HighlighterAttributes::UnCondJumpsAttri));
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("BEGINSEARCH/ENDSEARCH")),
              int(HighlighterAttributes::ContainersAttri));
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("$RESULT")),
              int(HighlighterAttributes::DeclaredVarsAttri));
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("NOSUCH")),
              int(HighlighterAttributes::IdentifierAttri));
}

TEST_F(CommandPane, TheScriptsThePaneAndTheCompletionFollowTheCommandReference)
{
    make();
    CommandReference &reference = fixture.window->commandReference();
    ScriptEditor &info = part<ScriptEditor>(*fixture.window, "seInfo");
    editor().setAllText(QStringLiteral("mine 1\r\nours 1"));
    // The info pane holds the same text, so it shows whether the user commands reach every script
    // widget.
    info.setText(QStringLiteral("ours 1"));
    // The kinds shown once the events that follow a change have run; nothing asks for styling
    // here, so a word changes its style only when the window restyles after the change.
    const auto shownKinds = [&] {
        QCoreApplication::processEvents();
        const auto kindAt = [](ScriptEditor &e, long position) {
            return ScriptLexer::kindOfStyle(
                int(e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position)));
        };
        const long second
            = long(editor().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L));
        return std::vector<int> {kindAt(editor(), 0), kindAt(editor(), second), kindAt(info, 0)};
    };
    const std::vector<int> none {TokenKind::Identifier, TokenKind::Identifier,
                                 TokenKind::Identifier};
    // Before any change neither word is a command in either editor.
    ASSERT_EQ(shownKinds(), none);
    const auto own = [&] {
        QStringList names = paneNames();
        // Keeps only the two test names, in pane order.
        names.removeIf([](const QString &n) { return n != u"MINE" && n != u"OURS"; });
        return names;
    };
    const auto offered = [&](const char *name) {
        return reference.completionNames().contains(QLatin1String(name));
    };

    // The user commands change the scripts at once; the pane and the completion at publishing.
    CommandTree::Node *node = reference.appendCommand(QStringLiteral("MINE"));
    EXPECT_EQ(
        shownKinds(),
        (std::vector<int> {TokenKind::Commands, TokenKind::Identifier, TokenKind::Identifier}));
    EXPECT_EQ(own(), QStringList());
    EXPECT_FALSE(offered("MINE"));
    reference.sortCommands();
    reference.publish();
    EXPECT_EQ(own(), QStringList {"MINE"});
    EXPECT_TRUE(offered("MINE"));
    // The attribute lookup already treats MINE as a user command.
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("MINE")),
              int(HighlighterAttributes::CommandsAttri));

    // The rename recolours at once: MINE goes back to being an identifier, while OURS becomes a
    // command in both the editor and the info pane. The pane keeps the old name until the next
    // publish().
    ASSERT_TRUE(reference.renameCommand(node, QStringLiteral("OURS")));
    EXPECT_EQ(shownKinds(),
              (std::vector<int> {TokenKind::Identifier, TokenKind::Commands, TokenKind::Commands}));
    EXPECT_EQ(own(), QStringList {"MINE"});
    reference.publish();
    EXPECT_EQ(own(), QStringList {"OURS"});
    EXPECT_TRUE(offered("OURS"));
    EXPECT_FALSE(offered("MINE"));

    // The deletion makes both words identifiers again, and attributeIndexOf follows at once,
    // before any publish().
    ASSERT_TRUE(reference.deleteCommand(node));
    EXPECT_EQ(shownKinds(), none);
    EXPECT_EQ(view().attributeIndexOf(QStringLiteral("OURS")),
              int(HighlighterAttributes::IdentifierAttri));
    reference.publish();
    EXPECT_EQ(own(), QStringList());
    EXPECT_FALSE(offered("OURS"));
}

// Whether any pixel of the row shows the colour.
bool rowShows(const QImage &image, const QRect &row, const QColor &color)
{
    // Checks every pixel of the row with its bounds included, and stops at the first match.
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST_F(CommandPane, NamesTakeTheirClassColoursExceptOnTheFocusedRow)
{
    make();
    HighlighterAttributes &attributes = fixture.window->attributes();
    // Gives user commands a foreground colour and unconditional jumps a background colour, so each
    // can be found in the grabbed image.
    attributes.setForeground(HighlighterAttributes::CommandsAttri, 0x00123456);
    attributes.setBackground(HighlighterAttributes::UnCondJumpsAttri, 0x00654321);
    // The expected pixel takes the set value's low byte as red and its third byte as blue.
    const QColor commandColour(0x56, 0x34, 0x12);
    const QColor jumpBox(0x21, 0x43, 0x65);
    auto shows = [&](const char *name, const QColor &color) {
        const QModelIndex index = view().treeModel().index(rowOf(QLatin1String(name)), 0);
        // Scrolls the row into view first, because only the visible part of the viewport is
        // grabbed.
        view().scrollTo(index);
        const QImage image = view().viewport()->grab().toImage();
        // Clips the row's rectangle to the image, so a row outside it shows up as empty.
        const QRect row = view().visualRect(index) & image.rect();
        EXPECT_FALSE(row.isEmpty()) << name;
        return rowShows(image, row, color);
    };
    view().focusRow(rowOf(QStringLiteral("MOV")));
    // MUL, a command row that is not focused, shows the command colour, but the focused MOV row
    // does not.
    EXPECT_TRUE(shows("MUL", commandColour));
    EXPECT_FALSE(shows("MOV", commandColour));
    // JMP's row shows the jump background, while a command row such as MUL does not.
    EXPECT_TRUE(shows("JMP", jumpBox));
    EXPECT_FALSE(shows("MUL", jumpBox));
}

TEST_F(CommandPane, MovingTheFocusRepaintsTheRowsItLeftAndReachedAcrossThePane)
{
    make();
    QWidget &viewport = *view().viewport();
    // The full-width band of a row in the viewport.
    auto band = [&](int row) {
        // Uses the row's cell for its top and height and the viewport for its width.
        const QRect cell = view().visualRect(view().treeModel().index(row, 0));
        return QRect(0, cell.top(), viewport.width(), cell.height());
    };
    struct Move
    {
        int from, to;
    };
    // Down, up and onto a row further away, all within the shown rows so nothing scrolls.
    for (const Move move : {Move {0, 1}, Move {3, 2}, Move {1, 5}}) {
        // Settles the starting focus and its paints before the painted area is recorded.
        view().focusRow(move.from);
        QApplication::processEvents();
        ASSERT_TRUE(viewport.rect().contains(band(move.to))) << move.to;
        PaintedRegion painted(viewport);
        view().focusRow(move.to);
        QApplication::processEvents();
        // Both the row that was left and the row that was reached must be repainted across their
        // full width.
        EXPECT_TRUE((QRegion(band(move.from)) - painted.region).isEmpty())
            << move.from << " " << move.to;
        EXPECT_TRUE((QRegion(band(move.to)) - painted.region).isEmpty())
            << move.from << " " << move.to;
        // The rows between and around them keep what they showed.
        const int untouched = std::max(move.from, move.to) + 1;
        EXPECT_FALSE(painted.region.intersects(band(untouched))) << move.from << " " << move.to;
    }
}

TEST_F(CommandPane, TheHoveredRowFollowsAScrollOnlyUnderThePointer)
{
    make();
    QWidget &viewport = *view().viewport();
    QScrollBar &bar = *view().verticalScrollBar();
    // The pane must scroll by at least two steps, one for each part of the test.
    ASSERT_GT(bar.maximum(), 2);
    QSignalSpy entered(&view(), &QAbstractItemView::entered);
    // The pointer sits 20 pixels in, on the middle of the first row.
    const QPoint point(20, view().visualRect(view().treeModel().index(0, 0)).center().y());

    // Over the pane: a scroll by one row brings the next row under the pointer.
    QWindow &window = *fixture.window->windowHandle();
    const auto moveTo = [&](const QWidget &widget, const QPoint &at) {
        // Moves the real cursor and also sends a move event to the window in window coordinates,
        // so both underMouse() and the hover tracking agree.
        QCursor::setPos(widget.mapToGlobal(at));
        QTest::mouseMove(&window, widget.mapTo(fixture.window.get(), at));
        QApplication::processEvents();
    };
    moveTo(*editor().viewport(), QPoint(40, 40)); // the window learns where the pointer is
    moveTo(viewport, point);
    ASSERT_TRUE(viewport.underMouse());
    entered.clear();
    bar.setValue(bar.value() + 1);
    // One scroll step under a still pointer reports exactly one entered row: the one now under the
    // pointer.
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.first().first().toModelIndex(), view().indexAt(point));

    // Over the editor: the pane scrolls without anything hovered in it.
    moveTo(*editor().viewport(), QPoint(40, 40));
    ASSERT_FALSE(viewport.underMouse());
    entered.clear();
    bar.setValue(bar.value() + 1);
    // With the pointer over the editor, scrolling the pane reports no hovered row.
    EXPECT_EQ(entered.count(), 0);
}

// Following a command far down the list moves the scroll bar; what lies behind the pane (its
// frame and the group around it) is not painted again for that.
TEST_F(CommandPane, ScrollingToACommandRepaintsNothingBehindThePane)
{
    make();
    QWidget &behind = *view().parentWidget();
    view().focusRow(0);
    QApplication::processEvents();
    // The last row lies far enough down that focusing it must scroll.
    const int far = view().treeModel().rowCount() - 1;
    ASSERT_GT(far, 50);
    PaintedRegion painted(behind);
    // The scroll bar is recorded on its own to prove that the scroll happened.
    PaintedRegion scrollBar(*view().verticalScrollBar());
    view().focusRow(far);
    QApplication::processEvents();
    EXPECT_FALSE(scrollBar.region.isEmpty()); // it did move
    // Nothing is repainted in the widget around the pane, such as its frame and group. The painted
    // area's corner is printed on failure.
    EXPECT_TRUE(painted.region.isEmpty())
        << painted.region.boundingRect().x() << "," << painted.region.boundingRect().y();
}

TEST_F(CommandPane, DoubleClickInsertsTheCommandAndTheBoxesInsertTheirItems)
{
    MainWindow &w = make();
    EditorOptions options = editor().options();
    // A tab width of 2 makes the indent of the block's inner line visible in the caret column.
    options.tabWidth = 2;
    editor().applyOptions(options);
    auto insert = [&](const char *name) {
        view().focusRow(rowOf(QLatin1String(name)));
        const QRect row = view().visualRect(view().currentIndex());
        QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, row.center());
    };

    editor().setAllText(QString());
    editor().setCaretXY({5, 1});
    insert("EXEC/ENDE");
    EXPECT_EQ(editor().allText(), QStringLiteral("    EXEC\r\n\r\n    ENDE"));
    EXPECT_EQ(editor().caretXY(), QPoint(7, 2));

    // With lowercase completion the names are inserted in lower case. The closing line takes the
    // 1-space indent of the caret at column 2, while the opening name joins "x".
    w.commandInserter().setCompleteInLowercase(true);
    editor().setAllText(QStringLiteral("x"));
    editor().setCaretXY({2, 1});
    insert("BEGINSEARCH/ENDSEARCH");
    EXPECT_EQ(editor().allText(), QStringLiteral("xbeginsearch\r\n\r\n endsearch"));

    // A selection is replaced, and one Undo takes the insertion back.
    w.commandInserter().setCompleteInLowercase(false);
    editor().setAllText(QStringLiteral("add eax, 1"));
    editor().setSelection({1, 1}, {4, 1});
    insert("MOV");
    EXPECT_EQ(editor().allText(), QStringLiteral("MOV eax, 1"));
    EXPECT_EQ(editor().caretXY(), QPoint(4, 1));
    // A single undo must restore the text as it was, selection replacement included.
    editor().undo();
    EXPECT_EQ(editor().allText(), QStringLiteral("add eax, 1"));

    editor().setAllText(QStringLiteral("mov , 1"));
    editor().setCaretXY({5, 1});
    auto &registers = part<QComboBox>(w, "comboRegisters");
    auto &flags = part<QComboBox>(w, "comboFlags");
    // activated is emitted directly with the item's index, as the box would emit it. The register
    // goes in at the caret, column 5, in lower case.
    registers.activated(registers.findText(QStringLiteral("ESP")));
    editor().setCaretXY({1, 1});
    // The flag goes in as listed, at column 1 in front of the line.
    flags.activated(flags.findText(QStringLiteral("!ZF")));
    EXPECT_EQ(editor().allText(), QStringLiteral("!ZFmov esp, 1"));
    // The boxes hold 7 flags and 9 registers.
    EXPECT_EQ(flags.count(), 7);
    EXPECT_EQ(registers.count(), 9);
}

TEST_F(CommandPane, ADoubleClickOnEmptySpaceInsertsTheFocusedCommand)
{
    // Few rows, so that the pane has room below them.
    writeDatabase([](CommandDatabase &db) {
        for (int row = 0; row < db.tree().topLevelCount(); ++row) {
            CommandTree::Node *node = db.tree().topLevelNode(row);
            const QString &name = node->data.name;
            // Shows MOV and XOR only, leaving empty space below the last row.
            CommandDatabase::setShown(node, name == u"MOV" || name == u"XOR");
        }
    });
    make();
    ASSERT_EQ(paneNames(), (QStringList {"MOV", "XOR"}));
    view().focusRow(rowOf(QStringLiteral("XOR")));
    const QRect last = view().visualRect(view().treeModel().index(1, 0));
    // A point 20 pixels below the last row must still be inside the viewport but on no row.
    const QPoint below(last.center().x(), last.bottom() + 20);
    ASSERT_LT(below.y(), view().viewport()->height());
    ASSERT_FALSE(view().indexAt(below).isValid());

    editor().setAllText(QString());
    // A double click on empty space inserts the focused command, and the focus stays where it was.
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(editor().allText(), QStringLiteral("XOR"));
    EXPECT_EQ(focusedName(), QStringLiteral("XOR"));
    // Other buttons insert nothing.
    QTest::mouseDClick(view().viewport(), Qt::RightButton, {}, below);
    EXPECT_EQ(editor().allText(), QStringLiteral("XOR"));
}

} // namespace
