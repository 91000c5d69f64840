/*
 * Checks the main window as a user sees it after start-up: its menus and their order, the actions'
 * shortcuts, hints and start states, the tool bar, the view switches, the info and items panes,
 * the no-document state, the snippet editor's part in closing, the error path of a command, the
 * about box and where shortcuts apply. Each test gets its own window from WindowFixture, shown
 * before the body runs. The helpers find parts by object name and actions by name. Tests that send
 * keys first make the window active, since window shortcuts only fire there. Tests whose checks
 * follow a layout or a hide wait with waitUntil or waitUntilEqual instead of checking at once.
 */
#include "support/WindowFixture.h"

#include "editor/ScriptEditor.h"
#include "main/AboutBox.h"
#include "main/DocumentTabs.h"
#include "main/ItemsPane.h"
#include "main/MainActions.h"
#include "tools/SnippetEditor.h"

#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// A menu's entries as text: captions, "-" for separators, "caption>" for sub-menus.
QStringList entries(const QMenu *menu)
{
    QStringList list;
    // The list follows menu->actions(), the order the entries were added in, so comparing it with
    // an expected list checks their order as well as their captions.
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            list << QStringLiteral("-");
        else if (a->menu())
            list << a->text() + QLatin1Char('>');
        else
            list << a->text();
    }
    return list;
}

// Finds a sub-menu by its caption as set, with its & marker ("&Show/Hide"); entries without a menu
// are skipped even when their caption matches, and null comes back when nothing matches.
QMenu *subMenu(const QMenu *menu, const QString &title)
{
    for (const QAction *a : menu->actions()) {
        if (a->menu() && a->text() == title)
            return a->menu();
    }
    return nullptr;
}

class MainWindowViews : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, so no test runs on a window that never got on
    // screen and whose parts would all read as hidden.
    void SetUp() override
    {
        MainWindow &w = fixture.make();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    MainWindow &window() { return *fixture.window; }
    QAction *act(const char *name) { return window().action(QLatin1String(name)); }
    // The call is qualified because this member of the same name would hide the free part() inside
    // the class; the default type serves checks that need only visibility or geometry.
    template<class T = QWidget>
    T &part(const char *name)
    {
        return quillon::part<T>(window(), name);
    }
    QSplitter &itemsSplitter() { return part<QSplitter>("ItemsSplitter"); }
    // The heights of the three item groups in splitter order: snippets, labels, commands.
    // QList::value gives 0 for an index past the end, so a missing group reads as height 0.
    QList<int> groupSizes() { return itemsSplitter().sizes(); }
    QToolBar &toolBar() { return part<QToolBar>("ActionToolBar1"); }
    // The tool bar's item holding the bookmark buttons, and the separator before it.
    QAction *bookmarkGroup()
    {
        // The group is told apart by the object name of the widget the bar shows for it; null
        // comes back when no item carries that name.
        for (QAction *a : toolBar().actions()) {
            if (toolBar().widgetForAction(a)->objectName() == QLatin1String("BookmarkButtons"))
                return a;
        }
        return nullptr;
    }
    QAction *bookmarkSeparator()
    {
        const QList<QAction *> items = toolBar().actions();
        // indexOf gives -1 when the group is missing and 0 when it leads the bar. Both give null,
        // as does an item before it that is not a separator, so only a separator directly left of
        // the group counts.
        const qsizetype at = items.indexOf(bookmarkGroup());
        return at > 0 && items[at - 1]->isSeparator() ? items[at - 1] : nullptr;
    }

    WindowFixture fixture;
};

} // namespace

TEST_F(MainWindowViews, MenusHoldTheirEntriesInOrder)
{
    QStringList titles;
    QList<QMenu *> menus;
    // Captions keep their & markers, so the expected lists hold the text as set, not as drawn.
    for (QAction *a : window().menuBar()->actions()) {
        titles << a->text();
        menus << a->menu();
    }
    EXPECT_EQ(titles,
              QStringList({"&File", "&Edit", "For&mat", "&Search", "&View", "&Tools", "&Help"}));
    // Asserting seven menus keeps the indexed loop below within the list.
    ASSERT_EQ(menus.size(), 7);
    const QList<QStringList> expected = {
        {"&New", "&Open", "&Reopen>", "-", "&Save", "Save &As...", "Sa&ve All Files", "-", "&Close",
         "C&lose All", "-", "E&xit"},
        {"&Undo", "&Redo", "-", "&Cut", "C&opy", "&Paste", "Select &All", "&Delete"},
        {"&Indent Block", "U&nindent Block", "-", "To &LowerCase", "To &UpperCase", "-",
         "Toggle &Comment"},
        {"&Find", "Fin&d in Files", "&Replace", "Find &Next", "&Go to Line Number"},
        {"&Show/Hide>", "-", "&Auto Select Command Info", "&Wordwrap", "-", "&Highlighting"},
        {"&Code Snippet Editor", "Co&mmand Editor", "-", "&Find Command by Shortcut",
         "&Handle Finder", "-", "&Record Macro", "&Play Macro", "-", "&Options"},
        {"&About"},
    };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(entries(menus[i]), expected[i]) << titles[i].toStdString();
    // menus[4] is View; its Show/Hide sub-menu is checked entry by entry.
    EXPECT_EQ(entries(subMenu(menus[4], QStringLiteral("&Show/Hide"))),
              QStringList({"Toolbar &Bookmarks", "-", "&Toolbar", "&Status Bar", "&Info Pane",
                           "It&ems Pane", "-", "&Registers/Flags", "C&ode Snippets", "&Labels",
                           "&Commands"}));
    // The Reopen entry found by caption must be the same menu the window names mnuReopen.
    EXPECT_EQ(&part<QMenu>("mnuReopen"), subMenu(menus[0], QStringLiteral("&Reopen")));
}

TEST_F(MainWindowViews, ActionsCarryTheirShortcutsHintsAndStartStates)
{
    struct Row
    {
        const char *name;
        QKeySequence keys;
        bool enabled;
        int checked; // -1: not checkable
    };
    // An empty sequence: the action has no shortcut.
    const QKeySequence none;
    // FileToggleComment1's key carries KeypadModifier, so QKeySequence equality only holds for
    // Ctrl with the keypad "/", not the main one. FileSave1 starts disabled because the new
    // untitled document is unmodified.
    const Row rows[] = {
        {"FileNew1", QKeySequence("Ctrl+N"), true, -1},
        {"FileOpen1", QKeySequence("Ctrl+O"), true, -1},
        {"FileSave1", QKeySequence("Ctrl+S"), false, -1},
        {"FileSaveAs1", QKeySequence("Ctrl+Shift+S"), true, -1},
        {"FileSaveAll1", none, true, -1},
        {"FileClose1", QKeySequence("Ctrl+W"), true, -1},
        {"FileExit1", none, true, -1},
        {"EditUndo1", QKeySequence("Ctrl+Z"), true, -1},
        {"EditRedo1", QKeySequence("Ctrl+Shift+Z"), true, -1},
        {"EditDelete1", QKeySequence(Qt::Key_Delete), true, -1},
        {"FormatIndent1", QKeySequence("Ctrl+Shift+I"), true, -1},
        {"FormatUnindent1", QKeySequence("Ctrl+Shift+U"), true, -1},
        {"FormatLowerCase1", QKeySequence("Ctrl+F5"), true, -1},
        {"FormatUpperCase1", QKeySequence("Alt+F5"), true, -1},
        {"FormatToggleComment1",
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash)),
         true, -1},
        {"SearchFind1", QKeySequence("Ctrl+F"), true, -1},
        {"SearchFindInFiles1", QKeySequence("Ctrl+Shift+F"), true, -1},
        {"SearchReplace1", QKeySequence("Ctrl+R"), true, -1},
        {"SearchFindNext1", QKeySequence("F3"), true, -1},
        {"SearchGoto1", QKeySequence("Ctrl+G"), true, -1},
        {"ViewShowBookmarks1", none, true, 1},
        {"ViewShowKeyItems1", none, true, 1},
        {"ViewShowCommands1", none, true, 1},
        {"ViewAutoSelect1", none, true, 1},
        {"ViewWordWrap1", QKeySequence("Ctrl+Shift+W"), true, 0},
        {"ViewHighlighting1", none, true, -1},
        {"ToolsRecordMacro1", QKeySequence("Ctrl+Shift+R"), true, -1},
        {"ToolsPlayMacro1", QKeySequence("Ctrl+Shift+P"), true, -1},
        {"ToolsOptions1", QKeySequence("Alt+O"), true, -1},
        {"Bookmark7", none, true, 0},
        {"HelpAbout1", none, true, -1},
    };
    for (const Row &r : rows) {
        QAction *a = act(r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->shortcut(), r.keys) << r.name;
        EXPECT_EQ(a->isEnabled(), r.enabled) << r.name;
        // Folds the checkable state into one int, so -1, 0 and 1 compare with the row's field in
        // one expectation.
        EXPECT_EQ(a->isCheckable() ? int(a->isChecked()) : -1, r.checked) << r.name;
    }
    // The text puts the & marker before the digit; the tool tip has no marker.
    EXPECT_EQ(act("Bookmark7")->text(), QStringLiteral("Bookmark &7"));
    EXPECT_EQ(act("Bookmark7")->toolTip(), QStringLiteral("Bookmark 7"));
    EXPECT_EQ(act("FileSaveAs1")->toolTip(), QStringLiteral("Save File As"));
    // A two-part hint: the short part as tool tip, the long one in the status bar.
    EXPECT_EQ(act("FileExit1")->toolTip(), QStringLiteral("Exit"));
    EXPECT_EQ(act("FileExit1")->statusTip(), QStringLiteral("Quits the application"));
    EXPECT_EQ(act("ViewHighlighting1")->toolTip(), QStringLiteral("Change Highlighting"));
}

TEST_F(MainWindowViews, ToolBarShowsItsItemsAndHidesTheBookmarkGroupByItsEntry)
{
    QStringList items;
    ASSERT_NE(bookmarkGroup(), nullptr);
    ASSERT_NE(bookmarkSeparator(), nullptr);
    // The group is listed by a fixed word instead of its object name; every other item is listed
    // by object name, separators as "-".
    for (QAction *a : toolBar().actions()) {
        if (a == bookmarkGroup())
            items << QStringLiteral("bookmarks");
        else
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    }
    EXPECT_EQ(items,
              QStringList({"FileNew1", "FileOpen1", "FileSave1", "FileSaveAll1", "FileClose1", "-",
                           "EditUndo1", "EditRedo1", "-", "SearchFind1", "SearchReplace1", "-",
                           "ToolsCodeSnippets1", "ToolsCommandEditor1", "ToolsRecordMacro1",
                           "ToolsPlayMacro1", "-", "bookmarks"}));
    // Every item except the group must have an icon; the group's item is a widget holding buttons
    // of its own.
    for (QAction *a : toolBar().actions()) {
        if (!a->isSeparator() && a != bookmarkGroup()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }

    QWidget *buttons = toolBar().widgetForAction(bookmarkGroup());
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->isVisible());
    // The test waits for the hide instead of checking at once. The separator before the group must
    // hide with it, so the bar ends without a stray separator.
    act("ViewShowBookmarks1")->trigger();
    EXPECT_FALSE(act("ViewShowBookmarks1")->isChecked());
    ASSERT_TRUE(waitUntil([&] { return !buttons->isVisible(); }));
    EXPECT_FALSE(bookmarkSeparator()->isVisible());
    // The bookmark actions themselves stay usable elsewhere (the editor's popup menu).
    EXPECT_TRUE(act("Bookmark3")->isVisible());
    act("ViewShowBookmarks1")->trigger();
    ASSERT_TRUE(waitUntil([&] { return buttons->isVisible(); }));
    EXPECT_TRUE(bookmarkSeparator()->isVisible());
}

// The menu entries that have an image, each its own: the search entries and the case changes
// too, not only those of the tool bar.
TEST_F(MainWindowViews, MenuEntriesShowTheirImages)
{
    const QStringList withImages {"SearchFind1",      "SearchFindInFiles1", "SearchReplace1",
                                  "SearchFindNext1",  "SearchGoto1",        "FormatUpperCase1",
                                  "FormatLowerCase1", "ToolsRecordMacro1",  "ToolsPlayMacro1",
                                  "FileNew1",         "FileOpen1",          "FileSave1"};
    QList<QImage> images;
    for (const QString &name : withImages) {
        const QIcon icon = act(name.toLatin1().constData())->icon();
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        // Each icon is drawn at 16 pixels and compared with the ones before it. QImage equality
        // compares size, format and pixels, so two entries sharing one picture fail here.
        const QImage image = icon.pixmap(16).toImage();
        EXPECT_FALSE(images.contains(image)) << name.toStdString() << " looks like another entry";
        images << image;
    }
}

TEST_F(MainWindowViews, ViewSwitchesShowAndHideTheirParts)
{
    // "Toolbar" inverts the tool bar's visibility; nothing else can hide it.
    const std::pair<const char *, QWidget *> switches[] = {
        {"ViewShowStatusBar1", window().statusBar()}, {"ViewShowInfo1", &part("pcInfo")},
        {"ViewShowKeyItems1", &part("pnlKeyItems")},  {"ViewShowToolbar1", &toolBar()},
        {"ViewShowRegisters1", &part("pnlRegFlag")},
    };
    // Each switch is triggered twice, first hiding its part and then showing it again; this relies
    // on every part starting visible.
    for (const auto &[name, part] : switches) {
        act(name)->trigger();
        EXPECT_FALSE(part->isVisible()) << name;
        act(name)->trigger();
        EXPECT_TRUE(part->isVisible()) << name;
    }
    // A null popup menu leaves the window without Qt's default right-click menu over its bars and
    // docks.
    EXPECT_EQ(window().createPopupMenu(), nullptr);
    // Both status panels have a fixed width of 50 pixels.
    EXPECT_EQ(part("StatusPanel0").width(), 50);
    EXPECT_EQ(part("StatusPanel1").width(), 50);

    EXPECT_EQ(window().editor()->wrapMode(), QsciScintilla::WrapNone);
    act("ViewWordWrap1")->trigger();
    EXPECT_EQ(window().editor()->wrapMode(), QsciScintilla::WrapWord);
    act("ViewWordWrap1")->trigger();
    EXPECT_EQ(window().editor()->wrapMode(), QsciScintilla::WrapNone);
}

// Switching word wrap on and off with its shortcut, the caret at the end of a long line stays
// in view, also once the editor has laid the lines out again.
TEST_F(MainWindowViews, SwitchingWordWrapKeepsTheCaretInView)
{
    // Key clicks reach the window's shortcuts only while it is the active window, so the test
    // waits for that first.
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ScriptEditor &editor = *window().editor();
    editor.setFocus();
    QStringList lines;
    // 40 short lines, then a log line of 600 times "word " that must wrap, then "ret". Example:
    // lines.size() is 42, so longLine is 41 counted from 1, and lines[40] is the log line of 4 + 1
    // + 3000 + 1 = 3006 characters. The caret goes to column 3007, just past its end.
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("mov eax, %1").arg(i);
    lines << QStringLiteral("log \"%1\"").arg(QStringLiteral("word ").repeated(600));
    lines << QStringLiteral("ret");
    editor.setAllText(lines.join(QStringLiteral("\r\n")));
    const int longLine = int(lines.size()) - 1; // from 1
    editor.setCaretXY({int(lines[longLine - 1].size()) + 1, longLine});
    const auto caretInView = [&editor] {
        // Turns the caret's text position into pixel coordinates in the viewport; contains() fails
        // when the editor has scrolled the caret out of sight horizontally or vertically.
        const long pos = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const QPoint at(
            int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
            int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)));
        return editor.viewport()->rect().contains(at);
    };
    ASSERT_TRUE(waitUntil(caretInView, 2000));
    // Wrap starts off (WrapNone), so the first Ctrl+Shift+W switches it on and the second off
    // again.
    for (const auto wrap : {QsciScintilla::WrapWord, QsciScintilla::WrapNone}) {
        SCOPED_TRACE(wrap == QsciScintilla::WrapWord ? "wrap on" : "wrap off");
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, &editor);
        QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(editor.wrapMode(), wrap);
        EXPECT_TRUE(waitUntil(caretInView, 2000));
        settle(300); // the editor wraps and paints the lines
        // Checking again after the pause catches a later relayout that scrolls the caret away
        // after it was once in view.
        EXPECT_TRUE(caretInView());
        // The toggle must leave the caret where it was: the end of the long line.
        EXPECT_EQ(editor.caretXY(), QPoint(int(lines[longLine - 1].size()) + 1, longLine));
    }
}

TEST_F(MainWindowViews, InfoPaneShowsItsPagesCheckBoxesAndCloseGlyph)
{
    QTabWidget *pane = &part<QTabWidget>("pcInfo");
    auto &sortVariables = part<QCheckBox>("cbSortVariables");
    auto &onlyDeclared = part<QCheckBox>("cbOnlyDeclared");
    ASSERT_EQ(pane->count(), 3);
    EXPECT_EQ(pane->tabText(0), QStringLiteral("Command Info"));
    EXPECT_EQ(pane->tabText(1), QStringLiteral("Search Results"));
    EXPECT_EQ(pane->tabText(2), QStringLiteral("Variables"));
    EXPECT_EQ(pane->currentIndex(), 0);
    EXPECT_TRUE(part<ScriptEditor>("seInfo").isReadOnly());
    EXPECT_EQ(part<ScriptEditor>("seInfo").wrapMode(), QsciScintilla::WrapWord);
    EXPECT_EQ(onlyDeclared.text(), QStringLiteral("Only Show Declared Variables"));

    // The two boxes belong to the Variables page (index 2) only and hide on the other pages.
    EXPECT_FALSE(sortVariables.isVisible());
    EXPECT_FALSE(onlyDeclared.isVisible());
    pane->setCurrentIndex(2);
    EXPECT_TRUE(sortVariables.isVisible());
    EXPECT_TRUE(onlyDeclared.isVisible());
    pane->setCurrentIndex(1);
    EXPECT_FALSE(sortVariables.isVisible());
    EXPECT_FALSE(onlyDeclared.isVisible());

    // The boxes stand in the tab row at its left, one after the other just after the tabs; the
    // close glyph stays at the right end.
    pane->setCurrentIndex(2);
    const QTabBar *tabs = pane->tabBar();
    // The right edge of the third tab, mapped into the pane's coordinates, which the boxes'
    // geometry uses too, since both are direct children of the pane (asserted just below).
    const int tabsEnd = tabs->mapTo(pane, tabs->tabRect(2).topRight()).x();
    const QRect sortAt = sortVariables.geometry();
    const QRect onlyAt = onlyDeclared.geometry();
    ASSERT_EQ(sortVariables.parentWidget(), pane);
    ASSERT_EQ(onlyDeclared.parentWidget(), pane);
    EXPECT_GT(sortAt.left(), tabsEnd);
    EXPECT_LT(sortAt.left(), tabsEnd + 20);
    EXPECT_GT(onlyAt.left(), sortAt.right());
    EXPECT_LT(onlyAt.left(), sortAt.right() + 20);
    const QRect row = tabs->geometry();
    for (const QRect &box : {sortAt, onlyAt}) {
        // One pixel of tolerance either way keeps each box within the height of the tab row.
        EXPECT_GE(box.top(), row.top() - 1);
        EXPECT_LE(box.bottom(), row.bottom() + 1);
    }
    EXPECT_LT(onlyAt.right(), part("InfoCloseImage").mapTo(pane, QPoint(0, 0)).x());
    pane->setCurrentIndex(1);

    QWidget *glyph = &part("InfoCloseImage");
    ASSERT_TRUE(glyph->isVisible());
    // Clicking the close glyph hides the pane and unchecks ViewShowInfo1, so the View entry and
    // the pane agree; triggering the entry brings both back.
    QTest::mouseClick(glyph, Qt::LeftButton);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(act("ViewShowInfo1")->isChecked());
    act("ViewShowInfo1")->trigger();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(act("ViewShowInfo1")->isChecked());
}

TEST_F(MainWindowViews, ItemsPaneHoldsItsGroupsAndTheSortCaptionTogglesItsBox)
{
    EXPECT_EQ(part<QGroupBox>("gbCodeSnippets").title(), QStringLiteral("Code Snippets"));
    EXPECT_EQ(part<QGroupBox>("gbLabels").title(), QStringLiteral("Labels"));
    EXPECT_EQ(part<QGroupBox>("gbCommands").title(), QStringLiteral("Commands"));
    for (const char *tree : {"vstFind", "vstVariables", "vstSnippets", "vstLabels", "vstCommands"})
        EXPECT_NO_THROW(part<QTreeView>(tree)) << tree;
    auto &sortLabels = part<QCheckBox>("cbSortLabels");
    auto &sortCaption = part<QLabel>("Label1");

    // The check box has no text; clicking the caption label beside it toggles it. Counting toggled
    // shows each click toggles it once, no more.
    int toggles = 0;
    QObject::connect(&sortLabels, &QCheckBox::toggled, [&] { ++toggles; });
    EXPECT_TRUE(sortLabels.text().isEmpty());
    QTest::mouseClick(&sortCaption, Qt::LeftButton);
    EXPECT_TRUE(sortLabels.isChecked());
    QTest::mouseClick(&sortCaption, Qt::LeftButton);
    EXPECT_FALSE(sortLabels.isChecked());
    EXPECT_EQ(toggles, 2);
}

// Hiding the labels and then the commands leaves the snippets filling the pane, with their
// entry disabled; showing the labels again gives every shown group a third.
TEST_F(MainWindowViews, HidingGroupsKeepsOneShownAndShowingSharesThePane)
{
    QSplitter *splitter = &itemsSplitter();
    // The splitter's full height, which the snippets alone must fill once the other two groups are
    // hidden.
    const int room = splitter->height();
    act("ViewShowLabels1")->trigger();
    EXPECT_FALSE(part("gbLabels").isVisible());
    EXPECT_TRUE(act("ViewShowSnippets1")->isEnabled());
    act("ViewShowCommands1")->trigger();
    EXPECT_FALSE(part("gbCommands").isVisible());
    // With labels and commands hidden, the snippets are the last group shown, so their switch is
    // disabled while it stays checked; this keeps at least one group visible.
    EXPECT_FALSE(act("ViewShowSnippets1")->isEnabled());
    EXPECT_TRUE(act("ViewShowSnippets1")->isChecked());
    // The splitter hands out the sizes after events are processed, hence the wait.
    ASSERT_TRUE(waitUntilEqual([&] { return groupSizes().value(0); }, room));

    act("ViewShowLabels1")->trigger();
    EXPECT_TRUE(act("ViewShowSnippets1")->isEnabled());
    EXPECT_TRUE(act("ViewShowCommands1")->isEnabled());
    // The snippets take the model's third; the labels take the rest less the 3-pixel handle
    // between the two groups shown, and the hidden commands get 0. Example: with room 600 and a
    // third of 200, the labels get 600 - 200 - 3 = 397.
    const int third = window().itemsPane().model().third();
    EXPECT_EQ(groupSizes().value(0), third);
    ASSERT_TRUE(waitUntilEqual([&] { return groupSizes().value(1); }, room - third - 3));
    EXPECT_EQ(groupSizes().value(2), 0);
}

// A taller window gives the snippets and the commands a third of the change each.
TEST_F(MainWindowViews, AHeightChangeIsSpreadOverTheGroups)
{
    const QList<int> before = groupSizes();
    window().resize(window().width(), window().height() + 30);
    // The splitter grows by the window's 30 pixels; 6 is the two 3-pixel handles between three
    // groups. The growth is spread evenly: 10 pixels each.
    ASSERT_TRUE(waitUntilEqual([&] { return itemsSplitter().height(); },
                               before.value(0) + before.value(1) + before.value(2) + 6 + 30));
    const QList<int> after = groupSizes();
    EXPECT_EQ(after.value(0), before.value(0) + 10);
    EXPECT_EQ(after.value(2), before.value(2) + 10);
    EXPECT_EQ(after.value(1), before.value(1) + 10);
}

TEST_F(MainWindowViews, NoDocumentStateDisablesTheDocumentActions)
{
    act("FileCloseAll1")->trigger();
    ASSERT_EQ(window().documents()->count(), 0);
    // Pins the number of document actions at 35, the list both loops below walk over.
    EXPECT_EQ(mainActions::documentActions().size(), 35u);
    for (ActionName name : mainActions::documentActions())
        EXPECT_FALSE(window().actionTable()[name].isEnabled()) << name.data();
    // The key items switch stays checked while its panel hides with no document open, so the panel
    // comes back once a document opens.
    EXPECT_TRUE(act("ViewShowKeyItems1")->isChecked());
    EXPECT_FALSE(part("pnlKeyItems").isVisible());
    EXPECT_TRUE(act("FileNew1")->isEnabled());
    EXPECT_TRUE(act("FileOpen1")->isEnabled());
    EXPECT_TRUE(act("ViewShowInfo1")->isEnabled());

    act("FileNew1")->trigger();
    ASSERT_EQ(window().documents()->count(), 1);
    for (ActionName name : mainActions::documentActions()) {
        // Save is left out because the new document is unmodified, which the next line checks on
        // its own.
        if (name != mainActions::fileSave) {
            EXPECT_TRUE(window().actionTable()[name].isEnabled()) << name.data();
        }
    }
    EXPECT_FALSE(act("FileSave1")->isEnabled());
    EXPECT_TRUE(part("pnlKeyItems").isVisible());
    // The new document after Close All is named Untitled1 again.
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Untitled1 - Quillon by Marvane"));
}

// The snippet editor inserts into the script only while one is open, and only the document
// editor takes snippets dragged from the Snippets pane.
TEST_F(MainWindowViews, SnippetsGoIntoTheScriptOnlyWhileADocumentIsOpen)
{
    QPushButton *insert = window().toolWindow<SnippetEditor>()->insertButton();
    EXPECT_TRUE(insert->isEnabled());
    // Only the document editor takes snippets; Command Info, though also a ScriptEditor, does not.
    EXPECT_TRUE(window().editor()->takesSnippets());
    EXPECT_FALSE(part<ScriptEditor>("seInfo").takesSnippets());
    act("FileCloseAll1")->trigger();
    EXPECT_FALSE(insert->isEnabled());
    act("FileNew1")->trigger();
    EXPECT_TRUE(insert->isEnabled());
}

// Ending the program with the snippet editor open runs its close first: Cancel at its question
// about unsaved code keeps the program running, Yes stores the code and writes the file.
TEST_F(MainWindowViews, EndingTheProgramClosesAnOpenSnippetEditorFirst)
{
    const QString previous = QDir::currentPath();
    // The test runs with the fixture's directory as current, so the existence checks of the
    // snippet file look there; the previous directory is set back at the end.
    ASSERT_TRUE(QDir::setCurrent(fixture.dir.path()));
    SnippetEditor &snippets = *window().toolWindow<SnippetEditor>();
    SnippetNode *s = insertSnippet(snippets.tree(), {}, {QStringLiteral("s"), {}, 0});
    snippets.treeView()->reset();
    snippets.showEditor();
    ASSERT_TRUE(snippets.focusNode(s));
    // Adding one character makes the snippet's code unsaved, so closing asks about it.
    snippets.codeEditor()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1, "x");
    fixture.prompts.replies = {Prompts::Answer::Cancel};
    // close() returns false when the close is refused; the editor stays open and no snippet file
    // is written.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(snippets.isVisible());
    EXPECT_EQ(fixture.prompts.asked.last(), QStringLiteral("Save changes to 's'?"));
    EXPECT_FALSE(QFileInfo::exists(SnippetLibrary::fileName()));

    // Two replies are queued: Yes for the snippet's question, No for the next question the window
    // asks while closing.
    fixture.prompts.replies = {Prompts::Answer::Yes, Prompts::Answer::No};
    window().close();
    EXPECT_EQ(s->data.code, QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo::exists(SnippetLibrary::fileName()));
    QDir::setCurrent(previous);
}

// Save follows the document's modified state.
TEST_F(MainWindowViews, SaveIsEnabledWhileTheDocumentIsModified)
{
    window().editor()->replaceLine(0, QStringLiteral("log eax"));
    EXPECT_TRUE(act("FileSave1")->isEnabled());
    // Undo back to the saved state makes the document unmodified again, and Save follows.
    window().editor()->undo();
    EXPECT_FALSE(act("FileSave1")->isEnabled());
}

// The editing actions carry no editing code: they replay their shortcut into the focused editor.
TEST_F(MainWindowViews, EditActionsReplayTheirShortcutIntoTheFocusedEditor)
{
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ScriptEditor &editor = *window().editor();
    editor.setAllText(QStringLiteral("mov eax, 1"));
    // The actions replay their key into whatever editor has the focus, so the script editor must
    // hold it.
    editor.setFocus();
    act("EditSelectAll1")->trigger();
    EXPECT_EQ(editor.selText(), QStringLiteral("mov eax, 1"));
    act("EditDelete1")->trigger();
    EXPECT_EQ(editor.allText(), QString());
    act("EditUndo1")->trigger();
    EXPECT_EQ(editor.allText(), QStringLiteral("mov eax, 1"));
}

// A part's command that fails is shown and the window carries on.
TEST_F(MainWindowViews, AnErrorInACommandIsShownAndTheProgramCarriesOn)
{
    const ActionTable &actions = window().actionTable();
    QStringList ran;
    // The throwing handler stands for a failing command; the window must catch the error and show
    // its message through the prompts, prefixed "error: ".
    actions.bind(mainActions::searchFindInFiles,
                 [] { throw Error(QStringLiteral("It went wrong.")); });
    actions.bind(mainActions::searchFind, [&] { ran << "find"; });
    act("SearchFindInFiles1")->trigger();
    EXPECT_EQ(fixture.prompts.asked, QStringList({"error: It went wrong."}));
    // A later action still runs, so the failure left the window and its actions working.
    act("SearchFind1")->trigger();
    EXPECT_EQ(ran, QStringList({"find"}));
    EXPECT_TRUE(window().isVisible());
}

TEST_F(MainWindowViews, AboutBoxShowsTheProgramAndClosesWithOk)
{
    bool checked = false;
    // trigger() below runs the box's modal loop and only returns when it closes; a zero timer
    // fires inside that loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<AboutBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(box->size(), QSize(306, 374));
        EXPECT_EQ(box->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
                  QStringLiteral("Quillon Version 1.4.1"));
        EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblCreated"))->text(),
                  QStringLiteral("Created by Marvane"));
        EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblEnjoy"))->text(),
                  QStringLiteral("Enjoy!"));
        EXPECT_EQ(box->findChild<QWidget *>(QStringLiteral("pnlText"))->geometry(),
                  QRect(32, 262, 241, 67));
        EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("imgPicture"))->geometry(),
                  QRect(0, 48, 306, 208));
        EXPECT_EQ(box->okButton()->geometry(), QRect(115, 339, 75, 25));
        EXPECT_TRUE(box->okButton()->isDefault());
        checked = true;
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    });
    act("HelpAbout1")->trigger();
    // checked shows the timer ran inside the box's loop; no active modal widget afterwards shows
    // the OK click closed it.
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(AboutBox::markImage().size(), QSize(48, 48));
    EXPECT_EQ(AboutBox::pictureImage().size(), QSize(306, 306));
}

// While another window of the program is active, the main window's shortcuts do nothing; back in
// the main window they work again.
TEST_F(MainWindowViews, ShortcutsRestWhileAnotherWindowIsActive)
{
    // Changing a line makes the document modified so Save is enabled and its shortcut can fire.
    window().editor()->replaceLine(0, QStringLiteral("log eax"));
    ASSERT_TRUE(act("FileSave1")->isEnabled());
    int saves = 0;
    QObject::connect(act("FileSave1"), &QAction::triggered, [&] { ++saves; });

    QWidget tool;
    tool.resize(200, 100);
    tool.show();
    QApplication::setActiveWindow(&tool);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    // Ctrl+S goes to another top-level window of the program while it is active; the main window's
    // Save must not run.
    QTest::keyClick(&tool, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);

    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    // Saving an untitled document asks for a file name first, recorded by the fixture's prompts as
    // "save dialog".
    EXPECT_EQ(fixture.prompts.asked, QStringList({"save dialog"})); // an untitled document
}

// The window alone handles every action but those of the parts the program makes beside it
// (their own tests bind them: tst_Search, tst_SettingsDialogs, tst_Program); the tool windows
// are its own, made with the rest of its start-up.
TEST_F(MainWindowViews, TheWindowHandlesAllButTheCommandsOfThePartsBesideIt)
{
    // unhandled() lists the actions that have no handler bound; here only those the parts made
    // beside the window handle.
    EXPECT_EQ(window().actionTable().unhandled(),
              QStringList({"SearchFind1", "SearchFindInFiles1", "SearchReplace1", "SearchFindNext1",
                           "ViewHighlighting1", "ToolsOptions1"}));
}
