#include "main/DocumentTabs.h"

#include "language/ScriptLexer.h"

#include "base/ScriptFile.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentNames.h"
#include "support/ModalUser.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

using namespace quillon;
using Answer = Prompts::Answer;

namespace {

class DocumentTabsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tabs = std::make_unique<DocumentTabs>(prompts);
        tabs->resize(640, 480);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    static QByteArray readFile(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Opens a file holding text in a new tab.
    void open(const QString &name, const QByteArray &text)
    {
        ASSERT_TRUE(tabs->openFileInNewTab(writeFile(name, text)));
    }

    // An edit the way the user makes one: undoable, marks the document modified.
    void type(const QString &text) { tabs->editor()->replaceSelText(text); }

    // What the user does when clicking a tab.
    void clickTab(int index) { tabs->tabBar()->setCurrentIndex(index); }

    ScriptEditor &editor() const { return *tabs->editor(); }

    // The save point of the document the editor shows.
    bool modified() const { return editor().SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0; }

    QStringList captions() const { return tabs->documents().captions(); }

    // Each record's own text, read by showing every document in turn.
    QStringList textsByVisiting()
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) {
            clickTab(i);
            texts << editor().allText();
        }
        return texts;
    }

    // Records what the user sees while each prompt is open: the selected tab's caption and the
    // text the editor shows.
    void watchPrompts()
    {
        prompts.whileAsked = [this] {
            shownWhileAsked << tabs->currentCaption() + QStringLiteral(": ") + editor().allText();
        };
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<DocumentTabs> tabs;
    QStringList shownWhileAsked;
};

} // namespace

TEST(DocumentList, RecordsKeepTheirIdsThroughMovesAndRemovals)
{
    DocumentList docs;
    Document *a = docs.add();
    Document *b = docs.add();
    Document *c = docs.add();
    EXPECT_EQ(a->caption, "Untitled");
    EXPECT_EQ(QPoint(a->caretX, a->caretY), QPoint(1, 1));
    EXPECT_EQ(a->topLine, 1);
    EXPECT_FALSE(a->modified);
    EXPECT_TRUE(a->id < b->id && b->id < c->id);

    docs.move(2, 0);
    EXPECT_EQ(docs.indexOf(c), 0);
    EXPECT_EQ(docs.indexOf(a), 1);
    docs.move(0, 2);
    EXPECT_EQ(docs.indexOf(c), 2);
    EXPECT_EQ(docs.indexOf(b), 1);

    const quint64 removed = b->id;
    docs.remove(1);
    EXPECT_EQ(docs.indexOfId(removed), -1);
    Document *d = docs.add(); // may reuse b's memory, never its id
    EXPECT_GT(d->id, c->id);
    EXPECT_EQ(docs.indexOfId(removed), -1);
    EXPECT_EQ(docs.indexOfId(d->id), 2);
    EXPECT_EQ(docs.count(), 3);
}

TEST_F(DocumentTabsTest, StartsWithOneUntitledDocument)
{
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->currentCaption(), "Untitled1");
    EXPECT_EQ(tabs->currentFileName(), "");
    EXPECT_FALSE(tabs->saveEnabled());
    EXPECT_TRUE(tabs->tabBar()->isMovable());
}

TEST_F(DocumentTabsTest, NewTakesTheFirstFreeUntitledNumber)
{
    QSignalSpy titles(tabs.get(), &DocumentTabs::titleChanged);
    tabs->newFile();
    tabs->newFile();
    EXPECT_EQ(captions(), (QStringList {"Untitled1", "Untitled2", "Untitled3"}));
    EXPECT_EQ(tabs->currentIndex(), 2);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles.at(1).at(0).toString(), "Untitled3");

    clickTab(1);
    tabs->closeCurrent();
    tabs->newFile();
    EXPECT_EQ(captions(), (QStringList {"Untitled1", "Untitled3", "Untitled2"}));
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST(DocumentTitle, FileNamesShowAsWritten)
{
    QWidget window;
    window.setWindowTitle(documentWindowTitle("a[*]b[*][*].txt"));
    window.setWindowModified(true);
    window.show();
    ASSERT_TRUE(window.windowHandle());
    EXPECT_EQ(window.windowHandle()->title(), "a[*]b[*][*].txt - Quillon by Marvane");
}

TEST_F(DocumentTabsTest, NewClearsTheBookmarksWhichTabChangesKeep)
{
    type("a\r\nb\r\nc");
    editor().setBookmark(3, 1, 2);
    tabs->newFile();
    int column = 0;
    int line = 0;
    EXPECT_FALSE(editor().bookmark(3, column, line));

    open("a.txt", "1\r\n2\r\n3\r\n");
    editor().setBookmark(4, 1, 3);
    clickTab(0);
    ASSERT_TRUE(editor().bookmark(4, column, line));
    EXPECT_EQ(line, 3);
}

TEST_F(DocumentTabsTest, TabTextsEscapeMnemonics)
{
    open("R&D.txt", "x");
    EXPECT_EQ(tabs->currentCaption(), "R&D.txt");
    EXPECT_EQ(tabs->tabBar()->tabText(1), "R&&D.txt");
}

TEST_F(DocumentTabsTest, OpenShowsTheFileAndReportsIt)
{
    QSignalSpy opened(tabs.get(), &DocumentTabs::fileOpened);
    QSignalSpy scans(tabs.get(), &DocumentTabs::scanRequested);
    const QString file = writeFile("s.vsc", "msg \"\xe9\"\r\nret\r\n");
    prompts.replies.push_back(file);
    tabs->openFile();
    EXPECT_EQ(prompts.asked, QStringList {"open dialog"});
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentCaption(), "s.vsc");
    EXPECT_EQ(tabs->currentFileName(), file);
    EXPECT_EQ(editor().allText(), QStringLiteral("msg \"\u00e9\"\r\nret\r\n"));
    EXPECT_FALSE(modified());
    EXPECT_FALSE(tabs->saveEnabled());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_GE(scans.size(), 1);

    // The same file again: a second tab, no check.
    ASSERT_TRUE(tabs->openFileInNewTab(file));
    EXPECT_EQ(captions(), (QStringList {"Untitled1", "s.vsc", "s.vsc"}));
}

TEST_F(DocumentTabsTest, FailedOpenChangesNothing)
{
    type("first");
    QSignalSpy opened(tabs.get(), &DocumentTabs::fileOpened);
    QSignalSpy titles(tabs.get(), &DocumentTabs::titleChanged);
    EXPECT_FALSE(tabs->openFileInNewTab(path("gone.txt")));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.at(0).startsWith("error: Cannot open file"));
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabBar()->count(), 1);
    EXPECT_EQ(editor().allText(), "first");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(titles.isEmpty());

    // A folder is no file either.
    EXPECT_FALSE(tabs->openFileInNewTab(dir.path()));
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(prompts.asked.size(), 2);

    // Switching away and back still finds the text where it belongs.
    tabs->newFile();
    EXPECT_EQ(textsByVisiting(), (QStringList {"first", ""}));
}

// A FIFO would block the program until somebody writes to it, a device would be read until
// memory runs out: every way a file comes in shows an error before reading, and the program goes
// on with the documents it has.
TEST_F(DocumentTabsTest, WhatIsNoRegularFileGetsAnErrorFromEveryWayIn)
{
    const QString fifo = path("fifo.vsc");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = QStringLiteral("/dev/zero");
    type("first");
    QSignalSpy opened(tabs.get(), &DocumentTabs::fileOpened);

    struct Way
    {
        const char *name;
        std::function<void(const QString &)> open;
    };
    const Way ways[] = {
        {"command line", [&](const QString &p) { EXPECT_FALSE(tabs->openFileInCurrentTab(p)); }},
        {"hand-off", [&](const QString &p) { EXPECT_FALSE(tabs->openFileInNewTab(p)); }},
        {"open dialog",
         [&](const QString &p) {
             prompts.replies.push_back(p);
             tabs->openFile();
         }},
        {"drop", [&](const QString &p) { emit editor().filesDropped({p}); }},
    };
    for (const Way &way : ways) {
        for (const QString &p : {fifo, zero}) {
            SCOPED_TRACE(std::string(way.name) + " " + p.toStdString());
            prompts.asked.clear();
            way.open(p);
            EXPECT_EQ(prompts.asked.filter("error: ").size(), 1)
                << prompts.asked.join('\n').toStdString();
            const QString expected
                = QStringLiteral("error: Cannot open file \"%1\". It is not a regular file.")
                      .arg(p);
            EXPECT_TRUE(prompts.asked.contains(expected)) << prompts.asked.join('\n').toStdString();
            EXPECT_EQ(captions(), QStringList {"Untitled1"});
            EXPECT_EQ(editor().allText(), "first");
        }
    }
    EXPECT_TRUE(opened.isEmpty());
    // The program goes on: a real file still opens.
    open("after.vsc", "after");
    EXPECT_EQ(captions(), (QStringList {"Untitled1", "after.vsc"}));
}

TEST_F(DocumentTabsTest, SwitchingKeepsEachDocumentsUndoModifiedAndCaret)
{
    open("a.txt", "alpha\r\n");
    type("X");
    open("b.txt", "beta\r\n");
    QSignalSpy save(tabs.get(), &DocumentTabs::saveEnabledChanged);
    editor().setCaretXY(QPoint(3, 2));

    clickTab(1); // modified a.txt
    EXPECT_TRUE(tabs->saveEnabled());
    EXPECT_EQ(editor().allText(), "Xalpha\r\n");
    clickTab(2); // unmodified b.txt, caret where it was
    EXPECT_FALSE(tabs->saveEnabled());
    EXPECT_EQ(editor().caretXY(), QPoint(3, 2));
    EXPECT_EQ(save.size(), 2);

    clickTab(1);
    editor().undo();
    EXPECT_EQ(editor().allText(), "alpha\r\n");
    EXPECT_FALSE(tabs->saveEnabled()); // back at the save point
    clickTab(2);
    editor().undo(); // nothing to undo in b.txt: its file load is not undoable
    EXPECT_EQ(editor().allText(), "beta\r\n");

    // The records' snapshots hold each document's own text.
    tabs->storeEditorState(tabs->currentIndex());
    const DocumentList &docs = tabs->documents();
    EXPECT_EQ(docs.at(1)->lines(), (QStringList {"alpha", ""}));
    EXPECT_EQ(docs.at(2)->lines(), (QStringList {"beta", ""}));
    EXPECT_EQ(docs.at(0)->lines(), QStringList());
}

TEST_F(DocumentTabsTest, EveryDocumentIsColouredByTheEditorsLexer)
{
    editor().setLexer(new ScriptLexer(&editor()));
    open("a.txt", "msg \"a\" ; note\r\n");
    open("b.txt", "msg \"a\" ; note\r\n");
    clickTab(1);
    clickTab(2);
    auto styles = [this] {
        editor().SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        QList<long> result;
        for (long pos : {0L, 4L, 10L})
            result << editor().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos);
        return result;
    };
    const QList<long> shown = styles();
    clickTab(1);
    EXPECT_EQ(styles(), shown);
    EXPECT_NE(shown.at(0), shown.at(1)); // a keyword and a string differ
}

TEST_F(DocumentTabsTest, MiddleClickLeftOfTheSelectedTabStoresNothingIntoTheWrongRecord)
{
    tabs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
    type("zero");
    tabs->storeEditorState(0);
    tabs->editor()->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    tabs->newFile();
    type("one");
    tabs->newFile();
    type("two");
    ASSERT_EQ(tabs->currentIndex(), 2);
    const quint64 shownId = tabs->documents().at(2)->id;

    // Tab 0 is not modified: closed without a question, the visible document stays.
    QTest::mouseClick(tabs->tabBar(), Qt::MiddleButton, {}, tabs->tabBar()->tabRect(0).center());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(captions(), (QStringList {"Untitled2", "Untitled3"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->documents().indexOfId(shownId), 1);
    EXPECT_EQ(editor().allText(), "two");
    EXPECT_EQ(textsByVisiting(), (QStringList {"one", "two"}));

    // A modified tab that is not selected is shown before the question; Cancel keeps it.
    clickTab(1);
    QTest::mouseClick(tabs->tabBar(), Qt::MiddleButton, {}, tabs->tabBar()->tabRect(0).center());
    EXPECT_EQ(prompts.asked, QStringList {"Save changes to Untitled2?"});
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(editor().allText(), "one");
    EXPECT_EQ(textsByVisiting(), (QStringList {"one", "two"}));

    // Past the last tab: nothing.
    QTest::mouseClick(tabs->tabBar(), Qt::MiddleButton, {}, QPoint(630, 5));
    EXPECT_EQ(tabs->count(), 2);
}

TEST_F(DocumentTabsTest, CloseChoosesTheNeighbourAndEndsInTheNoDocumentState)
{
    QSignalSpy state(tabs.get(), &DocumentTabs::documentStateChanged);
    tabs->newFile();
    tabs->newFile(); // Untitled1..3, the third selected
    tabs->closeCurrent();
    EXPECT_EQ(tabs->currentCaption(), "Untitled2");
    clickTab(0);
    tabs->closeCurrent();
    EXPECT_EQ(tabs->currentCaption(), "Untitled2");
    EXPECT_TRUE(state.isEmpty());

    editor().setBookmark(1, 1, 1);
    tabs->closeCurrent();
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_EQ(tabs->currentIndex(), -1);
    ASSERT_EQ(state.size(), 1);
    EXPECT_FALSE(state.at(0).at(0).toBool());
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_TRUE(editor().isHidden());
    int column = 0;
    int line = 0;
    EXPECT_FALSE(editor().bookmark(1, column, line));
    EXPECT_EQ(editor().allText(), "");
    tabs->closeCurrent(); // nothing to close
    tabs->save();
    EXPECT_TRUE(prompts.asked.isEmpty());

    // Typing into the hidden editor changes no document and enables nothing.
    type("stray");
    EXPECT_FALSE(tabs->saveEnabled());

    QSignalSpy save(tabs.get(), &DocumentTabs::saveEnabledChanged);
    tabs->newFile();
    ASSERT_EQ(save.size(), 1); // after the window enabled every document action
    EXPECT_FALSE(save.at(0).at(0).toBool());
    ASSERT_EQ(state.size(), 2);
    EXPECT_TRUE(state.at(1).at(0).toBool());
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    EXPECT_EQ(tabs->currentCaption(), "Untitled1");
    EXPECT_EQ(editor().allText(), "");
}

TEST_F(DocumentTabsTest, CloseYesSavesAndKeepsTheTabCloseAllYesSavesAndCloses)
{
    open("a.txt", "a\r\n");
    type("1");
    prompts.replies.push_back(Answer::Yes);
    tabs->closeCurrent();
    EXPECT_EQ(prompts.asked, QStringList {"Save changes to a.txt?"});
    EXPECT_EQ(readFile(path("a.txt")), "1a\r\n");
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentCaption(), "a.txt");
    EXPECT_FALSE(tabs->saveEnabled());
    tabs->closeCurrent(); // saved: closes without a question
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(captions(), QStringList {"Untitled1"});

    open("b.txt", "b\r\n");
    type("2");
    open("c.txt", "c\r\n");
    type("3");
    prompts.asked.clear();
    prompts.replies = {Answer::Yes, Answer::Yes};
    tabs->closeAll();
    EXPECT_EQ(prompts.asked, (QStringList {"Save changes to b.txt?", "Save changes to c.txt?"}));
    EXPECT_EQ(readFile(path("b.txt")), "2b\r\n");
    EXPECT_EQ(readFile(path("c.txt")), "3c\r\n");
    EXPECT_EQ(tabs->count(), 0);
}

TEST_F(DocumentTabsTest, CloseAllStopsWhereTheUserStops)
{
    open("a.txt", "a\r\n");
    type("1");
    tabs->newFile();
    type("untitled");
    clickTab(0);

    // Cancel on the first modified document (a.txt): the unmodified first tab is already gone.
    prompts.replies = {Answer::Cancel};
    tabs->closeAll();
    EXPECT_EQ(captions(), (QStringList {"a.txt", "Untitled2"}));
    EXPECT_EQ(tabs->currentIndex(), 0);

    // No closes a.txt unsaved; Yes on the untitled one opens Save As, whose cancel stops.
    prompts.replies = {Answer::No, Answer::Yes};
    prompts.asked.clear();
    tabs->closeAll();
    EXPECT_EQ(
        prompts.asked,
        (QStringList {"Save changes to a.txt?", "Save changes to Untitled2?", "save dialog"}));
    EXPECT_EQ(readFile(path("a.txt")), "a\r\n");
    EXPECT_EQ(captions(), QStringList {"Untitled2"});
    EXPECT_TRUE(modified());
    EXPECT_EQ(editor().allText(), "untitled");
}

// Each document asked about is shown (tab selected, text in the editor) while its question and
// its Save As dialog are open; after Cancel it stays shown.
TEST_F(DocumentTabsTest, CloseQuestionOfTheWindowShowsTheDocumentItAsksAbout)
{
    open("a.txt", "a\r\n");
    type("1");
    open("a.txt", "a\r\n"); // the same file again: only the tab shown tells them apart
    type("2");
    tabs->newFile();
    watchPrompts();

    // No to the first, Cancel to the second: the window stays open on the second.
    QSignalSpy titles(tabs.get(), &DocumentTabs::titleChanged);
    prompts.replies = {Answer::No, Answer::Cancel};
    EXPECT_FALSE(tabs->closeQuery());
    EXPECT_EQ(prompts.asked, (QStringList {"Save changes to a.txt?", "Save changes to a.txt?"}));
    EXPECT_EQ(shownWhileAsked, (QStringList {"a.txt: 1a\r\n", "a.txt: 2a\r\n"}));
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(editor().allText(), "2a\r\n");
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), "a.txt");
    EXPECT_EQ(tabs->count(), 4);
    EXPECT_EQ(readFile(path("a.txt")), "a\r\n");

    // Yes saves and goes on; No to the rest lets the window close.
    prompts.replies = {Answer::Yes, Answer::No};
    prompts.asked.clear();
    shownWhileAsked.clear();
    EXPECT_TRUE(tabs->closeQuery());
    EXPECT_EQ(readFile(path("a.txt")), "1a\r\n");
    EXPECT_EQ(shownWhileAsked, (QStringList {"a.txt: 1a\r\n", "a.txt: 2a\r\n"}));
    clickTab(1);
    EXPECT_FALSE(modified());

    // An untitled document: Yes with Save As cancelled cancels the close; the dialog is opened
    // over the document it saves, which stays shown.
    tabs->newFile();
    type("new");
    clickTab(0);
    prompts.replies = {Answer::No, Answer::Yes};
    prompts.asked.clear();
    shownWhileAsked.clear();
    EXPECT_FALSE(tabs->closeQuery());
    EXPECT_EQ(
        prompts.asked,
        (QStringList {"Save changes to a.txt?", "Save changes to Untitled3?", "save dialog"}));
    EXPECT_EQ(shownWhileAsked, (QStringList {"a.txt: 2a\r\n", "Untitled3: new", "Untitled3: new"}));
    EXPECT_EQ(tabs->currentCaption(), "Untitled3");
    EXPECT_EQ(editor().allText(), "new");
    EXPECT_TRUE(tabs->saveEnabled());
}

TEST_F(DocumentTabsTest, ReorderMovesTheRecordAndKeepsTheVisibleDocument)
{
    open("a.txt", "a");
    open("b.txt", "b");
    QSignalSpy scans(tabs.get(), &DocumentTabs::scanRequested);
    QSignalSpy titles(tabs.get(), &DocumentTabs::titleChanged);
    type("edited ");

    tabs->tabBar()->moveTab(2, 0); // what dragging the third tab onto the first does
    EXPECT_EQ(captions(), (QStringList {"b.txt", "Untitled1", "a.txt"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->currentCaption(), "b.txt");
    EXPECT_EQ(editor().allText(), "edited b");
    EXPECT_TRUE(scans.isEmpty());
    EXPECT_TRUE(titles.isEmpty());

    tabs->tabBar()->moveTab(1, 2); // another tab moved: still nothing loaded
    EXPECT_EQ(captions(), (QStringList {"b.txt", "a.txt", "Untitled1"}));
    EXPECT_EQ(editor().allText(), "edited b");
    EXPECT_EQ(textsByVisiting(), (QStringList {"edited b", "a", ""}));
}

TEST_F(DocumentTabsTest, DraggingATabWithTheMouseKeepsTextsWithTheirRecords)
{
    tabs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
    type("zero");
    open("a.txt", "a");
    open("b.txt", "b");
    clickTab(0);
    QTabBar *bar = tabs->tabBar();

    // The press selects the third tab (a user's tab change), the move drags it onto the first.
    const QPoint from = bar->tabRect(2).center();
    const QPoint to = bar->tabRect(0).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    EXPECT_EQ(editor().allText(), "b");
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(bar, from + (to - from) * step / 10);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    // The tab slides into place.
    ASSERT_TRUE(
        waitUntilEqual([&] { return captions(); }, QStringList {"b.txt", "Untitled1", "a.txt"}));
    EXPECT_EQ(tabs->currentCaption(), "b.txt");
    EXPECT_EQ(editor().allText(), "b");
    EXPECT_EQ(textsByVisiting(), (QStringList {"b", "zero", "a"}));
}

TEST_F(DocumentTabsTest, DroppedFilesOpenInOrderPastOneThatCannotBeRead)
{
    const QString a = writeFile("a.txt", "a");
    const QString c = writeFile("c.txt", "c");
    QSignalSpy opened(tabs.get(), &DocumentTabs::fileOpened);
    // What the editor reports for files dropped on it (its own tests cover the drop itself).
    emit editor().filesDropped({a, path("missing.txt"), c});

    EXPECT_EQ(captions(), (QStringList {"Untitled1", "a.txt", "c.txt"}));
    EXPECT_EQ(tabs->currentCaption(), "c.txt");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), c);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.at(0).contains("missing.txt"));

    // A drop in the no-document state brings the document state back.
    tabs->closeAll();
    ASSERT_EQ(tabs->count(), 0);
    QSignalSpy state(tabs.get(), &DocumentTabs::documentStateChanged);
    tabs->openDroppedFiles({a});
    ASSERT_EQ(state.size(), 1);
    EXPECT_TRUE(state.at(0).at(0).toBool());
    EXPECT_EQ(editor().allText(), "a");
    EXPECT_FALSE(editor().isHidden());
}

TEST_F(DocumentTabsTest, SaveWritesTheScriptFileFormAndSaveAsRenames)
{
    open("a.txt", "x\r\n");
    editor().selectAll();
    type(QStringLiteral("\u20ac caf\u00e9  \nline\r\n\r\n  \t"));
    ASSERT_TRUE(tabs->saveEnabled());
    tabs->save();
    EXPECT_EQ(readFile(path("a.txt")), encodeScriptText(editor().allText()));
    EXPECT_EQ(readFile(path("a.txt")), "\x80 caf\xe9  \r\nline\r\n");
    EXPECT_FALSE(tabs->saveEnabled());
    EXPECT_FALSE(modified());
    EXPECT_TRUE(prompts.asked.isEmpty());

    // Untitled: Save goes to Save As; the tab, the title and the recent files follow.
    tabs->newFile();
    type("new");
    QSignalSpy savedAs(tabs.get(), &DocumentTabs::fileSavedAs);
    QSignalSpy titles(tabs.get(), &DocumentTabs::titleChanged);
    prompts.replies.push_back(path("R&D.vsc"));
    tabs->save();
    EXPECT_EQ(prompts.asked, QStringList {"save dialog"});
    EXPECT_EQ(readFile(path("R&D.vsc")), "new\r\n");
    EXPECT_EQ(tabs->currentFileName(), path("R&D.vsc"));
    EXPECT_EQ(tabs->tabBar()->tabText(2), "R&&D.vsc");
    ASSERT_EQ(savedAs.size(), 1);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), "R&D.vsc");

    // Save As cancelled changes nothing.
    type("more ");
    tabs->saveAs();
    EXPECT_TRUE(tabs->saveEnabled());
    EXPECT_EQ(tabs->currentCaption(), "R&D.vsc");
    EXPECT_EQ(readFile(path("R&D.vsc")), "new\r\n");
}

// The question names the file. After Yes the document holds what the file holds: '?' for each
// character it cannot (one for a character outside the Basic Multilingual Plane), unmodified;
// one Undo brings the characters back, and the document is modified again.
TEST_F(DocumentTabsTest, CharactersTheFileCannotHoldAreAskedAboutAndReplaced)
{
    const QString kQuestion = "a.txt contains characters that cannot be saved in this format. "
                              "Save anyway and replace them with '?'?";
    open("a.txt", "old\r\nline two\r\n");
    const QString face = QString::fromUcs4(U"\U0001F600");
    type(QStringLiteral("\u6f22x") + face + QStringLiteral("\u00e9\u0100"));
    editor().setCaretXY({5, 2});
    type(QStringLiteral("\u0100"));
    const QString typed = QStringLiteral("\u6f22x") + face
        + QStringLiteral("\u00e9\u0100old\r\nline\u0100 two\r\n");
    ASSERT_EQ(editor().allText(), typed);

    prompts.replies.push_back(false);
    tabs->save();
    EXPECT_EQ(prompts.asked, QStringList {kQuestion});
    EXPECT_EQ(readFile(path("a.txt")), "old\r\nline two\r\n");
    EXPECT_EQ(editor().allText(), typed);
    EXPECT_TRUE(modified());
    EXPECT_TRUE(tabs->saveEnabled());

    prompts.replies.push_back(true);
    tabs->save();
    EXPECT_EQ(readFile(path("a.txt")), "?x?\xE9?old\r\nline? two\r\n");
    EXPECT_EQ(editor().allText(), QStringLiteral("?x?\u00e9?old\r\nline? two\r\n"));
    EXPECT_FALSE(modified());
    EXPECT_FALSE(tabs->saveEnabled());

    editor().undo();
    EXPECT_EQ(editor().allText(), typed);
    EXPECT_TRUE(modified());
    EXPECT_TRUE(tabs->saveEnabled());

    // Save All asks as well, naming each file.
    prompts.asked.clear();
    prompts.replies.push_back(false);
    tabs->saveAll(); // Untitled1 opens Save As (unscripted: cancelled), a.txt asks
    EXPECT_EQ(prompts.asked, (QStringList {"save dialog", kQuestion}));
    EXPECT_EQ(readFile(path("a.txt")), "?x?\xE9?old\r\nline? two\r\n");

    // Yes for a document that was not visible: it is shown while asked about, takes the '?' and
    // is saved; then the visible document comes back as it was, caret and all.
    tabs->newFile();
    type(QStringLiteral("visible"));
    editor().setCaretXY({3, 1});
    prompts.asked.clear();
    prompts.replies = {QString(), true, QString()}; // the two Save As dialogs are cancelled
    watchPrompts();
    tabs->saveAll();
    EXPECT_EQ(prompts.asked, (QStringList {"save dialog", kQuestion, "save dialog"}));
    EXPECT_EQ(shownWhileAsked,
              (QStringList {"Untitled1: ", "a.txt: " + typed, "Untitled2: visible"}));
    EXPECT_EQ(readFile(path("a.txt")), "?x?\xE9?old\r\nline? two\r\n");
    EXPECT_EQ(tabs->currentCaption(), "Untitled2");
    EXPECT_EQ(editor().allText(), "visible");
    EXPECT_EQ(editor().caretXY(), QPoint(3, 1));
    clickTab(1);
    EXPECT_EQ(editor().allText(), QStringLiteral("?x?\u00e9?old\r\nline? two\r\n"));
    EXPECT_FALSE(modified());
}

// The question in its real box: Enter, as a stray key would, answers No, and neither the file
// nor the document changes.
TEST(DocumentTabsQuestion, EnterOnTheLossySaveQuestionKeepsTheText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    WidgetPrompts prompts;
    DocumentTabs tabs(prompts);
    tabs.resize(640, 480);
    tabs.show();
    ASSERT_TRUE(tabs.openFileInNewTab(file));
    tabs.editor()->replaceSelText(QStringLiteral("\u6f22"));
    QStringList asked;
    ModalUser user([&asked](QWidget *modal, QWidget *focus) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            asked << box->text();
        QTest::keyClick(focus, Qt::Key_Return);
    });
    tabs.save();
    EXPECT_FALSE(user.timedOut());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.at(0).contains(QStringLiteral("replace them with '?'")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old\r\n");
    EXPECT_EQ(tabs.editor()->allText(), QStringLiteral("\u6f22old\r\n"));
    EXPECT_TRUE(tabs.saveEnabled());
}

// Every document is saved, modified or not. One whose save asks (here the Save As dialog of an
// untitled one) is shown while it asks; one saved without a word is not, and is left unmodified
// all the same. The document that was visible is shown again at the end.
TEST_F(DocumentTabsTest, SaveAllSavesEveryDocumentAndComesBack)
{
    open("a.txt", "a  \r\n\r\n");
    type("1");
    open("b.txt", "b");
    type("2");
    tabs->newFile();
    type("u");
    clickTab(2);
    watchPrompts();
    prompts.replies.push_back(path("u.txt"));
    tabs->saveAll();
    // The second Save As is cancelled and skipped.
    EXPECT_EQ(prompts.asked, (QStringList {"save dialog", "save dialog"})); // Untitled1, Untitled2
    EXPECT_EQ(shownWhileAsked, (QStringList {"Untitled1: ", "Untitled2: u"}));
    EXPECT_EQ(readFile(path("u.txt")), "");
    EXPECT_EQ(readFile(path("a.txt")), "1a\r\n");
    EXPECT_EQ(readFile(path("b.txt")), "2b\r\n");
    EXPECT_EQ(captions(), (QStringList {"u.txt", "a.txt", "b.txt", "Untitled2"}));
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(editor().allText(), "2b");
    EXPECT_FALSE(tabs->saveEnabled());
    EXPECT_EQ(textsByVisiting(), (QStringList {"", "1a  \r\n\r\n", "2b", "u"}));
    EXPECT_EQ(tabs->saveEnabled(), true); // Untitled2 is still modified

    // a.txt was saved while another document was shown: it is not modified, and closing asks
    // only about Untitled2.
    clickTab(1);
    EXPECT_FALSE(modified());
    EXPECT_FALSE(tabs->saveEnabled());
    prompts.asked.clear();
    prompts.replies = {Answer::No};
    EXPECT_TRUE(tabs->closeQuery());
    EXPECT_EQ(prompts.asked, QStringList {"Save changes to Untitled2?"});
}

// A document Save All writes without showing it is no longer modified, though it is never shown
// again: closing then asks about nothing.
TEST_F(DocumentTabsTest, SaveAllLeavesADocumentItNeverShowedUnmodified)
{
    tabs->closeCurrent(); // Untitled1, whose Save As dialog would show it
    open("a.txt", "a\r\n");
    type("1");
    open("b.txt", "b\r\n");
    type("2");
    watchPrompts();
    tabs->saveAll();
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(readFile(path("a.txt")), "1a\r\n");
    EXPECT_EQ(tabs->currentCaption(), "b.txt");
    EXPECT_FALSE(tabs->saveEnabled());

    // Nothing is asked, so nothing is shown: a question about a.txt would show it.
    EXPECT_TRUE(tabs->closeQuery());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(shownWhileAsked.isEmpty());
    EXPECT_EQ(tabs->currentCaption(), "b.txt");
}

// The Open and Save As dialogs start in the shown document's folder when it has a file (Save As
// on its file), otherwise in the folder of the file last chosen in one of them.
TEST_F(DocumentTabsTest, FileDialogsStartInTheDocumentsFolderOrTheOneLastUsed)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub") && QDir(dir.path()).mkpath("other"));
    writeFile("sub/a.txt", "a\r\n");
    writeFile("b.txt", "b\r\n");

    tabs->openFile(); // nothing chosen yet: where the toolkit starts (the working folder)
    prompts.replies = {path("sub/a.txt")};
    tabs->openFile();
    ASSERT_EQ(tabs->currentFileName(), path("sub/a.txt"));
    tabs->openFile(); // the shown document's folder
    tabs->newFile();
    tabs->openFile(); // untitled: the folder last used
    tabs->saveAs();
    open("b.txt", "b\r\n"); // not through a dialog
    tabs->openFile();
    tabs->saveAs();
    clickTab(2); // the untitled one again
    prompts.replies = {path("other/u.txt")};
    tabs->saveAs();
    tabs->newFile();
    tabs->openFile();
    EXPECT_EQ(prompts.dialogPaths,
              (QStringList {"", "", path("sub"), path("sub"), path("sub"), dir.path(),
                            path("b.txt"), path("sub"), path("other")}));
    EXPECT_EQ(readFile(path("other/u.txt")), "");
}

TEST_F(DocumentTabsTest, FailedWriteKeepsTheOldFileAndTheDocumentModified)
{
    const QString blocker = writeFile("plain", "not a folder");
    open("a.txt", "old\r\n");
    type("new ");
    prompts.replies.push_back(QString(blocker + "/sub.txt"));
    tabs->saveAs();
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(prompts.asked.at(1).startsWith("error: Cannot create file"));
    EXPECT_TRUE(modified());
    EXPECT_TRUE(tabs->saveEnabled());
    EXPECT_EQ(tabs->currentCaption(), "a.txt");
    EXPECT_EQ(tabs->currentFileName(), path("a.txt"));
    EXPECT_EQ(readFile(path("a.txt")), "old\r\n");
    EXPECT_EQ(readFile(blocker), "not a folder");

    // The close question with Yes and a failing save keeps the window open.
    tabs->newFile();
    clickTab(1);
    prompts.asked.clear();
    prompts.replies = {Answer::Yes, QString(blocker + "/sub.txt")};
    QFile::remove(path("a.txt")); // its file is gone: Save goes to Save As
    EXPECT_FALSE(tabs->closeQuery());
    EXPECT_EQ(prompts.asked.size(), 3); // the question, the save dialog, the error
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentCaption(), "a.txt");
}

TEST_F(DocumentTabsTest, EditsWakeTheScannersOnceAfterAPause)
{
    QSignalSpy scans(tabs.get(), &DocumentTabs::scanRequested);
    QSignalSpy save(tabs.get(), &DocumentTabs::saveEnabledChanged);
    type("a");
    type("b");
    EXPECT_TRUE(scans.isEmpty());
    ASSERT_EQ(save.size(), 1);
    EXPECT_TRUE(save.at(0).at(0).toBool());
    EXPECT_TRUE(scans.wait(1000));
    settle(20);
    EXPECT_EQ(scans.size(), 1);

    editor().undo();
    editor().undo();
    EXPECT_FALSE(tabs->saveEnabled());
}
