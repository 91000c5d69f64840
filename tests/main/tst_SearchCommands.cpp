/*
 * Tests the search commands against a shown main window: the Find and Replace dialogs, Find in
 * Files over every open document, the results pane, Find Next, and Replace All with its prompts
 * and undo. The fixture builds the window, creates a SearchCommands from the window's setup and
 * routes its resultsShown signal to the window's results pane. It also replaces showModal with a
 * plain show, so each test can fill a dialog by its widgets' object names and press its buttons
 * while the event loop keeps running. Questions and messages go to the fixture's prompts, where
 * tests read prompts.asked and queue answers in prompts.replies. The later tests drive the dialogs
 * by key presses to the focused widget through the free helpers near the end of the file, so they
 * need the window to be active.
 */
#include "support/Wait.h"
#include "support/WindowFixture.h"

#include "dialogs/FindDialog.h"
#include "dialogs/ReplaceDialog.h"
#include "dialogs/SearchResultsView.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "main/SearchCommands.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace quillon;
using namespace quillon::search_option;
using RA = Prompts::ReplaceAnswer;

namespace {

// Fixture shared by every test. SetUp gives each test a fresh window and a fresh SearchCommands
// object.
class Search : public ::testing::Test, protected WindowFixture
{
protected:
    // Set in SetUp. Every helper and test reaches the dialogs and the search actions through it.
    SearchCommands *commands = nullptr;

    void SetUp() override
    {
        make();
        window->show();
        // The commands object is built after the window is shown and takes the editor, tabs and
        // prompts that the window hands out.
        commands = new SearchCommands(window->searchCommandsSetup());
        // Without this connection a Find in Files would fill the model but never raise the results
        // pane, which FindInAllDocumentsReadsThemWithoutSwitchingTabs checks.
        QObject::connect(commands, &SearchCommands::resultsShown, window.get(),
                         &MainWindow::showSearchResults);
        // Dialogs show without a nested loop; each test presses their buttons.
        commands->showModal = [](QDialog &dialog) { dialog.show(); };
    }

    ScriptEditor &editor() { return *window->editor(); }
    DocumentTabs &docs() { return *window->documents(); }
    SearchResultsView &results() { return *window->searchResults(); }
    // Looks up a child of the dialog by object name through part<T>. It keeps the many lookups in
    // the tests short.
    template<class T>
    T &in(QWidget &dialog, const char *name)
    {
        return part<T>(dialog, name);
    }
    FindDialog &find() { return commands->findDialog(); }
    ReplaceDialog &replace() { return commands->replaceDialog(); }

    // Untitled1 and Untitled2 behind the shown Untitled3, whose edit is not stored yet.
    void openThree()
    {
        // Positions in these tests are one-based columns and lines. The later insertion at {5, 1}
        // lands after the fourth character of "last", which gives "last mov".
        editor().setAllText(QStringLiteral("mov eax\r\n  mov ebx"));
        docs().newFile();
        editor().setAllText(QStringLiteral("nothing\r\nx mov"));
        docs().newFile();
        editor().setAllText(QStringLiteral("last"));
        editor().replaceText({5, 1}, {5, 1}, QStringLiteral(" mov"));
    }
    // Opens the dialog on its Find in Files page, sets the text and grouping, and presses OK. On
    // success the dialog closes, which the tests then check.
    void findInFiles(const QString &text, bool grouped = true)
    {
        commands->findInFiles();
        in<QComboBox>(find(), "comboFindInFiles").setEditText(text);
        in<QCheckBox>(find(), "cbGroupResults").setChecked(grouped);
        in<QPushButton>(find(), "btnOK").click();
    }
    // Flattens the results model into strings. Each top-level row becomes "[" + fileName + prefix
    // + "]", and each child row becomes prefix + lineText. Grouped rows carry both parts empty, so
    // they read "[]", with the hits as children such as "(1): mov eax". Ungrouped rows carry both
    // parts and have no children, for example "[Untitled1(1): ]".
    QStringList rowTexts()
    {
        QStringList rows;
        const FindResultsModel &model = results().results();
        for (int g = 0; g < model.rowCount(); ++g) {
            const QModelIndex group = model.index(g, 0);
            rows << QStringLiteral("[") + model.record(group)->fileName
                    + model.record(group)->prefix + QStringLiteral("]");
            for (int r = 0; r < model.rowCount(group); ++r) {
                const FindResult *row = model.record(model.index(r, 0, group));
                rows << row->prefix + row->lineText;
            }
        }
        return rows;
    }
};

TEST_F(Search, SeedsTheDialogsFromTheSelectionOrTheWordAtTheCaret)
{
    editor().setAllText(QStringLiteral("  LOOP x\r\nnext line"));
    const struct
    {
        QPoint anchor, caret;
        QString text;
        int scope;
    } cases[] = {
        {{4, 1}, {4, 1}, QStringLiteral("LOOP"), 0},
        {{7, 1}, {7, 1}, QStringLiteral("LOOP"), 0}, // just after the word
        {{1, 1}, {1, 1}, QString(), 0}, // on blanks
        {{3, 1}, {5, 2}, QStringLiteral("LOOP x\r\nnext"), 1},
    };
    // Each case is run through both dialogs. The same seed text is expected from each, and the
    // scope button is expected to be "Selected text" only when there is a real selection.
    for (const auto &c : cases) {
        editor().setSelection(c.anchor, c.caret);
        commands->find();
        EXPECT_EQ(in<QComboBox>(find(), "comboFind").currentText(), c.text);
        EXPECT_EQ(in<QRadioButton>(find(), "rgScope11").isChecked(), c.scope == 1);
        EXPECT_EQ(in<QTabWidget>(find(), "PageControl1").currentIndex(), 0);
        // Each dialog is rejected before the next one opens, so nothing carries over between cases
        // except what the dialogs themselves keep.
        find().reject();
        commands->replace();
        EXPECT_EQ(in<QComboBox>(replace(), "comboFind").currentText(), c.text);
        EXPECT_EQ(in<QRadioButton>(replace(), "rgScope1").isChecked(), c.scope == 1);
        replace().reject();
    }
    // The selection of the last case is still set, so the Find in Files page is seeded with it and
    // opens as page 1.
    commands->findInFiles();
    EXPECT_EQ(in<QTabWidget>(find(), "PageControl1").currentIndex(), 1);
    EXPECT_EQ(in<QComboBox>(find(), "comboFindInFiles").currentText(),
              QStringLiteral("LOOP x\r\nnext"));
    find().reject();
}

TEST_F(Search, FindInAllDocumentsReadsThemWithoutSwitchingTabs)
{
    openThree();
    int switches = 0;
    // Counts tab switches. Reading the documents behind the shown one must not bring them to the
    // front.
    QObject::connect(&docs(), &DocumentTabs::currentDocumentChanged, [&] { ++switches; });
    findInFiles(QStringLiteral("mov"));
    EXPECT_FALSE(find().isVisible());
    EXPECT_EQ(switches, 0);
    // Untitled3 stays current, and its unsaved insertion is still in the editor and shows up as a
    // hit.
    EXPECT_EQ(docs().currentIndex(), 2);
    EXPECT_EQ(editor().allText(), QStringLiteral("last mov"));
    EXPECT_EQ(rowTexts(),
              (QStringList {"[]", "(1): mov eax", "(2): mov ebx", "[]", "(2): x mov", "[]",
                            "(1): last mov"}));
    // The results land in the info pane, which is made visible, switched to the results view and
    // reflected in the checked View action. The first group becomes current.
    auto &pane = part<QTabWidget>(*window, "pcInfo");
    EXPECT_TRUE(pane.isVisible());
    EXPECT_EQ(pane.currentWidget(), &results());
    EXPECT_TRUE(window->action(QStringLiteral("ViewShowInfo1"))->isChecked());
    EXPECT_EQ(results().currentIndex(), results().results().index(0, 0));

    // Ungrouped, each hit becomes a top-level row named by file and line, with no children.
    findInFiles(QStringLiteral("mov"), false);
    EXPECT_EQ(rowTexts(),
              (QStringList {"[Untitled1(1): ]", "[Untitled1(2): ]", "[Untitled2(2): ]",
                            "[Untitled3(1): ]"}));
    // A Find in Files with no hit leaves an empty model and shows no message. Find Next, by
    // contrast, tells the user when nothing is found.
    findInFiles(QStringLiteral("zzz"));
    EXPECT_EQ(results().results().rowCount(), 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(Search, DoubleClickGoesToTheHitInItsDocument)
{
    openThree();
    // "MOV" in upper case still finds "mov", so the search here does not match case.
    findInFiles(QStringLiteral("MOV"));
    const QModelIndex group = results().results().index(0, 0);
    const QModelIndex hit = results().results().index(1, 0, group); // Untitled1, line 2
    results().scrollTo(hit);
    // The row must be scrolled into view to have a valid rectangle to click.
    const QRect rect = results().visualRect(hit);
    ASSERT_TRUE(rect.isValid());
    // A single click first makes the row current, then the double click opens the hit.
    QTest::mouseClick(results().viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(results().viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(docs().currentIndex(), 0);
    EXPECT_EQ(editor().caretY(), 2);
    EXPECT_EQ(editor().selText(), QStringLiteral("mov"));
    EXPECT_EQ(editor().caretX(), 6);
    // The edit of the document left is kept in its tab.
    docs().selectDocument(2);
    EXPECT_EQ(editor().allText(), QStringLiteral("last mov"));

    // A double click on a group row does nothing.
    docs().selectDocument(1);
    // The signal is emitted directly on the group row, as a double click would emit it.
    emit results().doubleClicked(group);
    EXPECT_EQ(docs().currentIndex(), 1);
}

TEST_F(Search, RowsOfAClosedDocumentLeadNowhere)
{
    openThree();
    findInFiles(QStringLiteral("mov"));
    // A copy of the row is kept, so it outlives any change to the model.
    const FindResult row = results().results().results()[1].children[0]; // Untitled2
    docs().selectDocument(1);
    docs().closeCurrent();
    // The new document may take the closed one's place in the tabs. The old row must not lead to
    // it even if the line it names exists there.
    docs().newFile(); // a new document in the freed place
    editor().setAllText(QStringLiteral("a\r\nb\r\nmov mov"));
    const int current = docs().currentIndex();
    // Nothing moves: no tab switch, the caret stays at 1,1 and nothing is selected. The three
    // groups stay in the model.
    commands->goToResult(row);
    EXPECT_EQ(docs().currentIndex(), current);
    EXPECT_EQ(editor().caretXY(), QPoint(1, 1));
    EXPECT_FALSE(editor().hasSelectedText());
    EXPECT_EQ(results().results().rowCount(), 3) << "the rows stay";
}

TEST_F(Search, ReplaceAllCountsAndIsOneUndoStep)
{
    editor().setAllText(QStringLiteral("a a a\r\na"));
    EXPECT_EQ(commands->searchReplace(QStringLiteral("a"), QStringLiteral("bb"),
                                      Replace | ReplaceAll | EntireScope),
              4);
    EXPECT_EQ(editor().allText(), QStringLiteral("bb bb bb\r\nbb"));
    editor().undo();
    EXPECT_EQ(editor().allText(), QStringLiteral("a a a\r\na"));

    // Through the dialog, without prompting, in a second document.
    docs().newFile();
    editor().setAllText(QStringLiteral("x-y-z"));
    commands->replace();
    in<QComboBox>(replace(), "comboFind").setEditText(QStringLiteral("-"));
    // The empty replacement deletes each hit. With cbPrompt off, no question is asked.
    in<QComboBox>(replace(), "comboReplace").setEditText(QString());
    in<QCheckBox>(replace(), "cbPrompt").setChecked(false);
    in<QPushButton>(replace(), "btnReplaceAll").click();
    EXPECT_EQ(editor().allText(), QStringLiteral("xyz"));
    EXPECT_TRUE(prompts.asked.isEmpty());
    editor().undo();
    EXPECT_EQ(editor().allText(), QStringLiteral("x-y-z"));
}

// A replace-all of thousands of hits in a large script is taken back and made again in one go
// whichever way the user asks: the Edit menu (whose entries the editor's context menu shares),
// the keys, or a call of the editor's own undo() and redo(). Edit by edit, with the editor's
// change notices for each, taking back 11,000 replacements takes minutes.
TEST_F(Search, UndoAndRedoOfALargeReplaceAllAreOneQuickStepEveryWay)
{
    QString script;
    // A line with "esp" is written when i is a multiple of 9. Of 0 to 99999 these are 0, 9, … up
    // to 99999, which is 11112 lines, so 11112 replacements.
    for (int i = 0; i < 100000; ++i)
        script += i % 9 == 0 ? QStringLiteral("    push esp ; %1\r\n").arg(i)
                             : QStringLiteral("    add eax, %1\r\n").arg(i);
    editor().setAllText(script);
    // The "keys" way below sends Ctrl+Z to the editor, so the editor is given the focus first.
    editor().setFocus();
    ASSERT_EQ(commands->searchReplace(QStringLiteral("esp"), QStringLiteral("rsp"),
                                      Replace | ReplaceAll | EntireScope),
              11112);
    const QString replaced = editor().allText();
    ASSERT_NE(replaced, script);

    int changes = 0;
    // Counts change notices. One undo or redo of the whole replace-all must give exactly one.
    QObject::connect(&editor(), &ScriptEditor::textChanged, [&] { ++changes; });
    const struct
    {
        const char *way;
        std::function<void()> undo, redo;
    } ways[] = {
        {"Edit menu", [&] { window->action(QStringLiteral("EditUndo1"))->trigger(); },
         [&] { window->action(QStringLiteral("EditRedo1"))->trigger(); }},
        {"keys", [&] { QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier); },
         [&] { QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"call", [&] { editor().undo(); }, [&] { editor().redo(); }},
    };
    // Each way undoes and then redoes, so it starts from and returns to the replaced text, and the
    // next way finds the same state.
    for (const auto &w : ways) {
        for (const bool undoing : {true, false}) {
            changes = 0;
            QElapsedTimer timer;
            timer.start();
            (undoing ? w.undo : w.redo)();
            const qint64 ms = timer.elapsed();
            const char *what = undoing ? "undo" : "redo";
            ASSERT_EQ(editor().allText(), undoing ? script : replaced) << w.way << ' ' << what;
            EXPECT_EQ(changes, 1) << w.way << ' ' << what << ": told of every edit";
            // Far above what the one step takes even with sanitizers; edit by edit it is
            // minutes.
            EXPECT_LT(ms, 10000) << w.way << ' ' << what;
        }
    }
}

// A two-line text copied elsewhere and pasted into "Replace with:" keeps its CR LF. Replace All
// then replaces every hit of the script as it was, once, as one undo step, and leaves the caret
// behind the last replacement; a hit that the new text brings along is not replaced again.
TEST_F(Search, ReplaceAllWithAPastedTwoLineReplacementReplacesEveryHitOnce)
{
    const QString script = QStringLiteral("X\r\nY\r\na1\r\na2 a\r\na3\r\na4\r\na5\r\na6");
    // The second replacement contains the search text itself. A hit brought in by the new text
    // must not be replaced a second time.
    for (const QString &pasted : {QStringLiteral("X\r\nY"), QStringLiteral("a\r\na")}) {
        editor().setAllText(script);
        commands->replace();
        QComboBox &replaceWith = in<QComboBox>(replace(), "comboReplace");
        // The dialog moves the focus into the search box a moment after it shows, so keys are sent
        // only once it has the focus.
        ASSERT_TRUE(waitUntil(
            [&] { return QApplication::focusWidget() == &in<QComboBox>(replace(), "comboFind"); }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &replaceWith);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(replaceWith.currentText(), pasted);
        // A button's mnemonic clicks it a moment later, as a click on it would. The box keeps
        // its state from the last confirmed replace.
        if (in<QCheckBox>(replace(), "cbPrompt").isChecked())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        // Alt+P toggles the box only when it was checked. The wait covers both cases before Alt+E
        // and Alt+A (Replace All) are pressed.
        ASSERT_TRUE(waitUntil([&] { return !in<QCheckBox>(replace(), "cbPrompt").isChecked(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(
            waitUntil([&] { return in<QRadioButton>(replace(), "rgOrigin1").isChecked(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([&] { return !replace().isVisible(); }));

        // Each "a" of the script is replaced exactly once, for example "a1" becomes "X\r\nY1" with
        // the first replacement.
        const QString expected = QString(script).replace(u'a', pasted);
        EXPECT_EQ(editor().allText(), expected) << pasted.toStdString();
        EXPECT_TRUE(prompts.asked.isEmpty());
        // After the last replacement: behind the new text, on the last line.
        EXPECT_EQ(editor().caretXY(),
                  QPoint(pasted.size() - pasted.indexOf(u'\n'),
                         int(expected.count(QStringLiteral("\r\n"))) + 1))
            << pasted.toStdString();
        EXPECT_EQ(editor().selLength(), 0);
        editor().undo();
        EXPECT_EQ(editor().allText(), script);
    }
}

// An expression with a look-ahead, typed into the dialog: the replacement's group is the one
// matched in the line, so the text the look-ahead needed stays.
TEST_F(Search, ReplaceAllWithALookAheadKeepsTheGroups)
{
    editor().setAllText(QStringLiteral("w 12px 3px\r\n$5 6"));
    commands->replace();
    ASSERT_TRUE(waitUntil(
        [&] { return QApplication::focusWidget() == &in<QComboBox>(replace(), "comboFind"); }));
    // Either group 1 before "px", or group 2 after "$". The look-around text is never part of the
    // match, so "px" and "$" stay in the line.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("(\\d+)(?=px)|(?<=\\$)(\\d)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Only one group is set in each match, so "12px" gives "<12em>px", "$5" gives "$<5em>", and
    // the plain "6" is no hit at all.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("<\\1\\2em>"));
    QCheckBox &regex = in<QCheckBox>(replace(), "cbRegEx");
    // The checkbox is clicked with the mouse. The keys that follow go to whatever widget then has
    // the focus.
    QTest::mouseClick(&regex, Qt::LeftButton);
    ASSERT_TRUE(regex.isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return !in<QCheckBox>(replace(), "cbPrompt").isChecked(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return in<QRadioButton>(replace(), "rgOrigin1").isChecked(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return !replace().isVisible(); }));
    EXPECT_EQ(editor().allText(), QStringLiteral("w <12em>px <3em>px\r\n$<5em> 6"));
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(Search, ThePromptAsksBeforeEachReplacement)
{
    editor().setAllText(QStringLiteral("a a a a"));
    // Yes replaces the first "a" and No skips the second. All at the third question replaces the
    // third and fourth without asking again, so 3 questions and 3 replacements.
    prompts.replies = {RA::Yes, RA::No, RA::All};
    EXPECT_EQ(commands->searchReplace(QStringLiteral("a"), QStringLiteral("b"),
                                      Replace | ReplaceAll | Prompt),
              3);
    EXPECT_EQ(editor().allText(), QStringLiteral("b a b b"));
    EXPECT_EQ(prompts.asked, QStringList(3, QStringLiteral("Replace this occurrence of 'a'?")));

    editor().setAllText(QStringLiteral("a a"));
    prompts.asked.clear();
    // Cancel at the first question leaves the text as it was, with the hit still selected, and the
    // call returns 1.
    prompts.replies = {RA::Cancel};
    EXPECT_EQ(commands->searchReplace(QStringLiteral("a"), QStringLiteral("b"),
                                      Replace | ReplaceAll | Prompt),
              1);
    EXPECT_EQ(editor().allText(), QStringLiteral("a a"));
    EXPECT_EQ(editor().selText(), QStringLiteral("a"));
}

TEST_F(Search, FindNextRepeatsTheLastFind)
{
    editor().setAllText(QStringLiteral("mov\r\nx mov\r\nmov"));
    commands->find();
    in<QComboBox>(find(), "comboFind").setEditText(QStringLiteral("mov"));
    in<QPushButton>(find(), "btnOK").click();
    EXPECT_EQ(editor().caretXY(), QPoint(4, 1));
    commands->findNext();
    EXPECT_EQ(editor().caretXY(), QPoint(6, 2));
    commands->findNext();
    commands->findNext();
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string 'mov' not found."});
}

// A hit far down the script is selected and scrolled into view, with a replace as well.
TEST_F(Search, AHitIsScrolledIntoView)
{
    QString script;
    for (int i = 1; i <= 600; ++i)
        script += i == 400 || i == 550 ? QStringLiteral("mov far\r\n") : QStringLiteral("nop\r\n");
    editor().setAllText(script);
    // True when the given line is between the editor's top line and the number of lines Scintilla
    // reports on screen.
    const auto shown = [&](int line) {
        const int top = editor().topLine();
        const long rows = editor().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        return top <= line && line < top + rows;
    };
    ASSERT_FALSE(shown(400));
    // Options 0: a plain find from the caret, with no replace and no entire scope.
    EXPECT_EQ(commands->searchReplace(QStringLiteral("far"), {}, 0), 1);
    EXPECT_EQ(editor().selText(), QStringLiteral("far"));
    EXPECT_EQ(editor().caretY(), 400);
    EXPECT_TRUE(shown(400)) << editor().topLine();
    EXPECT_EQ(commands->searchReplace(QStringLiteral("far"), QStringLiteral("near"), Replace), 1);
    EXPECT_EQ(editor().lineAt(549), QStringLiteral("mov near"));
    EXPECT_TRUE(shown(550)) << editor().topLine();
}

TEST_F(Search, FindNextAfterARegexReplaceRepeatsIt)
{
    editor().setAllText(QStringLiteral("a1 a2 a3"));
    commands->replace();
    in<QComboBox>(replace(), "comboFind").setEditText(QStringLiteral("a(\\d)"));
    in<QComboBox>(replace(), "comboReplace").setEditText(QStringLiteral("<\\1>"));
    in<QCheckBox>(replace(), "cbRegEx").setChecked(true);
    in<QCheckBox>(replace(), "cbPrompt").setChecked(false);
    // OK replaces only the first hit. Here "a1" becomes "<1>" through group 1.
    in<QPushButton>(replace(), "btnOK").click();
    EXPECT_EQ(editor().allText(), QStringLiteral("<1> a2 a3"));
    // Find Next after a regex replace repeats the replacement, group included, on the next hit.
    commands->findNext();
    EXPECT_EQ(editor().allText(), QStringLiteral("<1> <2> a3"));
    // The replacement box's current text is used, even from a cancelled showing.
    commands->replace();
    in<QComboBox>(replace(), "comboReplace").setEditText(QStringLiteral("[\\1]"));
    in<QPushButton>(replace(), "btnCancel").click();
    EXPECT_EQ(replace().replaceText(), QStringLiteral("[\\1]"));
    // Showing the replace dialog dropped the replace flag: F3 now finds.
    commands->findNext();
    EXPECT_EQ(editor().allText(), QStringLiteral("<1> <2> a3"));
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string '' not found."});
}

// Each failing attempt, whether from the dialog or from Find Next, shows the message again and
// changes no text.
TEST_F(Search, FindNextInReplaceModeTellsWhatWasNotFound)
{
    editor().setAllText(QStringLiteral("abc"));
    commands->replace();
    in<QComboBox>(replace(), "comboFind").setEditText(QStringLiteral("xyz"));
    in<QPushButton>(replace(), "btnOK").click();
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string 'xyz' not found."});
    commands->findNext();
    EXPECT_EQ(prompts.asked,
              QStringList(2, QStringLiteral("info: Search string 'xyz' not found.")));
    EXPECT_EQ(editor().allText(), QStringLiteral("abc"));
}

TEST_F(Search, AnInvalidExpressionLeavesTheResultsAlone)
{
    openThree();
    findInFiles(QStringLiteral("mov"));
    const int rows = results().results().rowCount();
    commands->findInFiles();
    in<QCheckBox>(find(), "cbRegEx2").setChecked(true);
    // An unbalanced parenthesis. The error leaves the dialog open for a fix and keeps the previous
    // rows.
    in<QComboBox>(find(), "comboFindInFiles").setEditText(QStringLiteral("(mov"));
    in<QPushButton>(find(), "btnOK").click();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].startsWith(QStringLiteral("error: Invalid regular expression")));
    EXPECT_TRUE(find().isVisible());
    EXPECT_EQ(results().results().rowCount(), rows);
    // "m.v\s+e" matches "mov e" in both lines of Untitled1 only, so there is one group and each
    // hit is 5 characters long.
    in<QComboBox>(find(), "comboFindInFiles").setEditText(QStringLiteral("m.v\\s+e"));
    in<QPushButton>(find(), "btnOK").click();
    EXPECT_EQ(rowTexts(), (QStringList {"[]", "(1): mov eax", "(2): mov ebx"}));
    EXPECT_EQ(results().results().results()[0].children[0].hitLength, 5);
}

// Keys, as a user's arrive, to whatever has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Sent to the focused widget, so a key reaches whatever a user's key would reach at that
    // moment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// The window active and the editor focused, as after a click into it.
void focusEditor(QWidget &window, ScriptEditor &editor)
{
    window.activateWindow();
    // The editor can be given the focus only once the window is active. Each step waits, and a
    // failure aborts the calling test through ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor.setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &editor; }));
}

// Ctrl and a letter in the editor open a search dialog, which takes the focus into its box.
void openWithKeys(Qt::Key letter, QDialog &dialog)
{
    // The shortcut works only with the editor focused. The wait then covers the delay before the
    // dialog focuses its search box.
    press(letter, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil(
        [&] { return QApplication::focusWidget() == &part<QComboBox>(dialog, "comboFind"); }));
}

// Types over the text of the focused box.
void typeOver(const QString &text)
{
    // Ctrl+A selects the box's seeded text, so the typed text replaces it instead of adding to it.
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Lines selected with the keys, then Ctrl+F: the dialog opens on "Selected text" and "From
// cursor", and Enter finds the first hit in the selection, Backward its last one. F3 then goes on
// from the caret over the whole document.
TEST_F(Search, FindInASelectionFindsItsHits)
{
    for (const bool backward : {false, true}) {
        editor().setAllText(QStringLiteral("mov eax, 1\r\nmov eax, 2\r\nmov eax, 3"));
        ASSERT_NO_FATAL_FAILURE(focusEditor(*window, editor()));
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_Down, Qt::ShiftModifier);
        press(Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_NO_FATAL_FAILURE(openWithKeys(Qt::Key_F, find()));
        EXPECT_TRUE(in<QRadioButton>(find(), "rgScope11").isChecked());
        EXPECT_TRUE(in<QRadioButton>(find(), "rgOrigin10").isChecked());
        typeOver(QStringLiteral("mov"));
        // The direction button keeps its state between showings of the dialog, so it is switched
        // only when it differs, with Alt+B or Alt+D.
        if (backward != in<QRadioButton>(find(), "rgDirection11").isChecked()) {
            press(backward ? Qt::Key_B : Qt::Key_D, Qt::AltModifier);
            ASSERT_TRUE(waitUntil(
                [&] { return in<QRadioButton>(find(), "rgDirection11").isChecked() == backward; }));
        }
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !find().isVisible(); }));
        EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'|').toStdString();
        EXPECT_EQ(editor().selText(), QStringLiteral("mov"));
        EXPECT_EQ(editor().caretXY(), backward ? QPoint(1, 2) : QPoint(4, 1));

        // Back in the editor, as the closed dialog leaves a user.
        ASSERT_NO_FATAL_FAILURE(focusEditor(*window, editor()));
        press(Qt::Key_F3);
        if (backward) {
            EXPECT_EQ(editor().caretXY(), QPoint(1, 1));
        } else {
            EXPECT_EQ(editor().caretXY(), QPoint(4, 2));
            press(Qt::Key_F3);
            EXPECT_EQ(editor().caretXY(), QPoint(4, 3)) << "F3 leaves the selection behind";
        }
        EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'|').toStdString();
    }
}

// Replace All over lines 3 to 5 selected with the keys, asking before each replacement: the
// questions and the replacements stay within the selection.
TEST_F(Search, ReplaceAllInASelectionStaysInIt)
{
    const QString script = QStringLiteral("a 1\r\na 2\r\na 3\r\na 4\r\na 5\r\na 6");
    for (const bool allAtTheFirst : {false, true}) {
        editor().setAllText(script);
        ASSERT_NO_FATAL_FAILURE(focusEditor(*window, editor()));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_NO_FATAL_FAILURE(openWithKeys(Qt::Key_R, replace()));
        EXPECT_TRUE(in<QRadioButton>(replace(), "rgScope1").isChecked());
        EXPECT_TRUE(in<QRadioButton>(replace(), "rgOrigin0").isChecked());
        EXPECT_TRUE(in<QCheckBox>(replace(), "cbPrompt").isChecked());
        typeOver(QStringLiteral("a"));
        press(Qt::Key_Tab);
        typeOver(QStringLiteral("b"));
        prompts.asked.clear();
        if (allAtTheFirst)
            prompts.replies = {RA::All};
        else
            prompts.replies = {RA::Yes, RA::No, RA::Yes};
        press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([&] { return !replace().isVisible(); }));
        EXPECT_EQ(editor().allText(),
                  allAtTheFirst ? QStringLiteral("a 1\r\na 2\r\nb 3\r\nb 4\r\nb 5\r\na 6")
                                : QStringLiteral("a 1\r\na 2\r\nb 3\r\na 4\r\nb 5\r\na 6"));
        EXPECT_EQ(prompts.asked.size(), allAtTheFirst ? 1 : 3);
        EXPECT_TRUE(prompts.replies.empty());
    }
}

// With regular expressions, a match of no length at the caret counts in the first search: the
// first line is commented too.
TEST_F(Search, ReplaceAllOfEmptyMatchesFromTheStart)
{
    const struct
    {
        QString text, search, replacement, expected;
    } cases[] = {
        {QStringLiteral("mov a\r\nret\r\n"), QStringLiteral("^"), QStringLiteral("// "),
         QStringLiteral("// mov a\r\n// ret\r\n// ")},
        {QStringLiteral("axb"), QStringLiteral("x*"), QStringLiteral("-"),
         QStringLiteral("-a--b-")},
    };
    // "^" matches at the start of each of the three lines, the empty last one included. In "axb",
    // "x*" matches empty before "a", then "x", then empty before "b" and at the end, which gives
    // "-a--b-".
    for (const auto &c : cases) {
        editor().setAllText(c.text);
        ASSERT_NO_FATAL_FAILURE(focusEditor(*window, editor()));
        ASSERT_NO_FATAL_FAILURE(openWithKeys(Qt::Key_R, replace()));
        typeOver(c.search);
        press(Qt::Key_Tab);
        typeOver(c.replacement);
        QCheckBox &regex = in<QCheckBox>(replace(), "cbRegEx");
        // The regex box keeps its state between showings of the dialog, so it is clicked only when
        // it is off.
        if (!regex.isChecked())
            QTest::mouseClick(&regex, Qt::LeftButton);
        ASSERT_TRUE(regex.isChecked());
        if (in<QCheckBox>(replace(), "cbPrompt").isChecked())
            press(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([&] { return !in<QCheckBox>(replace(), "cbPrompt").isChecked(); }));
        press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([&] { return !replace().isVisible(); }));
        EXPECT_EQ(editor().allText(), c.expected);
        EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'|').toStdString();
    }
}

// Find Next steps over matches of no length one at a time, and ends.
TEST_F(Search, FindNextStepsOverEmptyMatches)
{
    editor().setAllText(QStringLiteral("ab\r\ncd"));
    commands->find();
    in<QComboBox>(find(), "comboFind").setEditText(QStringLiteral("^"));
    in<QCheckBox>(find(), "cbRegEx1").setChecked(true);
    in<QPushButton>(find(), "btnOK").click();
    EXPECT_EQ(editor().caretXY(), QPoint(1, 1));
    commands->findNext();
    EXPECT_EQ(editor().caretXY(), QPoint(1, 2));
    EXPECT_TRUE(prompts.asked.isEmpty());
    commands->findNext();
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string '^' not found."});
}

} // namespace
