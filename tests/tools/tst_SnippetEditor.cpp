#include "base/IniFile.h"
#include "commands/TreeModel.h"
#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "tools/SnippetEditor.h"
#include "tools/SnippetsPane.h"
#include "widgets/ActionIcons.h"

#include "support/Deadline.h"
#include "support/FreshCurrentDir.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// A snippet editor over a fresh current directory, mirroring into a pane that inserts into a
// script editor through the one insertion routine.
class SnippetEditorTest : public FreshCurrentDirTest
{
protected:
    void SetUp() override
    {
        FreshCurrentDirTest::SetUp();
        if (HasFatalFailure())
            return;
        QObject::connect(&pane, &SnippetsPane::insertRequested,
                         [this](const QString &code) { insertTextAtCaret(script, code); });
    }
    void TearDown() override
    {
        editor.reset();
        FreshCurrentDirTest::TearDown();
    }

    void make()
    {
        editor = std::make_unique<SnippetEditor>(
            SnippetEditorSetup {
                .prompts = prompts,
                .attributes = attributes,
                .loadSorted = [this](bool current) { return storedSort.value_or(current); },
                .saveSorted = [this](bool sorted) { storedSort = sorted; },
                .mainEditor = [this] { return &script; },
                .insertText = [this](const QString &text) { insertTextAtCaret(script, text); },
                .mirror = [this](SnippetTree &tree, bool startUp) { pane.mirror(tree, startUp); }},
            &owner);
    }

    ScriptedPrompts prompts;
    std::optional<bool> storedSort; // the sort switch the settings keep, once written
    HighlighterAttributes attributes;
    QWidget owner;
    ScriptEditor script;
    SnippetsPane pane;
    std::unique_ptr<SnippetEditor> editor;
};

QString shape(const SnippetTree &tree)
{
    QStringList names;
    for (TreeNode *n = tree.nextNode(nullptr); n; n = tree.nextNode(n))
        names << QString(n->level(), u'-') + SnippetTree::node(n)->data.name;
    return names.join(u',');
}

} // namespace

TEST_F(SnippetEditorTest, WithoutAFileAGroupAndASnippetAreWrittenAtCloseAndMirrored)
{
    make();
    EXPECT_TRUE(editor->tree().isEmpty());
    EXPECT_TRUE(editor->codeEditor()->isEnabled());
    editor->showEditor();
    editor->addGroup();
    editor->treeView()->closePersistentEditor(editor->treeView()->currentIndex());
    editor->addSnippet(); // the group is focused: its first child
    EXPECT_EQ(shape(editor->tree()), u"New Group,-New Item"_s);
    editor->codeEditor()->setAllText(u"MOV eax, 1\n\n  "_s);
    editor->saveSnippet();
    EXPECT_EQ(editor->focusedNode()->data.code, u"MOV eax, 1"_s);

    ASSERT_TRUE(editor->close());
    EXPECT_TRUE(QFileInfo::exists(SnippetLibrary::fileName()));
    EXPECT_EQ(shape(pane.tree()), u"New Group,-New Item"_s);
}

TEST_F(SnippetEditorTest, CancelledQuestionKeepsTheFocusAndYesStoresIntoTheOldSnippet)
{
    make();
    editor->showEditor();
    SnippetNode *a = insertSnippet(editor->tree(), {}, {u"a"_s, u"1"_s, 0});
    ASSERT_TRUE(editor->focusNode(nullptr));
    ASSERT_TRUE(editor->focusNode(a));
    editor->addSnippet(); // placed after a; focusing it asks nothing (a is unchanged)
    SnippetNode *b = editor->focusedNode();
    ASSERT_NE(b, a);
    ASSERT_TRUE(editor->focusNode(a));
    editor->codeEditor()->setAllText(u"changed"_s);
    editor->codeEditor()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1, "!");
    ASSERT_TRUE(editor->codeModified());

    prompts.replies = {Prompts::Answer::Cancel};
    EXPECT_FALSE(editor->focusNode(b));
    EXPECT_EQ(editor->focusedNode(), a);
    EXPECT_EQ(prompts.asked.last(), u"Save changes to 'a'?"_s);

    prompts.replies = {Prompts::Answer::Yes};
    EXPECT_TRUE(editor->focusNode(b));
    EXPECT_EQ(a->data.code, u"!changed"_s);
    EXPECT_FALSE(editor->codeModified());
}

TEST_F(SnippetEditorTest, CtrlSStoresWithAnyModifiersWhileSaveIsDisabled)
{
    make();
    editor->showEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->autoSaveBox()->click();
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    SnippetNode *a = insertSnippet(editor->tree(), {}, {u"a"_s, {}, 0});
    editor->focusNode(nullptr);
    ASSERT_TRUE(editor->focusNode(a));
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        editor->codeEditor()->setAllText(u"x"_s + QString::number(int(mods)));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, mods);
        QCoreApplication::sendEvent(editor->windowHandle(), &press);
        EXPECT_EQ(a->data.code, u"x"_s + QString::number(int(mods)));
    }
}

TEST_F(SnippetEditorTest, PaneInsertsASnippetAsOneUndoStepAndNothingForAGroupOrEmptyCode)
{
    SnippetTree source;
    setUpSnippetTree(source);
    SnippetNode *g = insertSnippet(source, {}, {u"g"_s, {}, 1});
    insertSnippet(source, {nullptr, 1}, {u"s"_s, u"NEW"_s, 0});
    insertSnippet(source, {nullptr, 2}, {u"empty"_s, {}, 0});
    insertSnippet(source, {g, 0}, {u"inside"_s, u"x"_s, 0});
    g->setState(NodeState::Expanded, true);
    pane.mirror(source, true);
    // At start-up the top-level groups are collapsed and the first row focused.
    EXPECT_FALSE(pane.isExpanded(pane.model()->index(0, 0)));
    EXPECT_EQ(pane.currentIndex(), pane.model()->index(0, 0));

    script.setAllText(u"keep old text  "_s);
    script.setSelection({6, 1}, {9, 1});
    for (int row : {0, 2}) {
        pane.setCurrentIndex(pane.model()->index(row, 0));
        pane.insertFocused();
        EXPECT_EQ(script.allText(), u"keep old text  "_s) << row;
    }
    pane.setCurrentIndex(pane.model()->index(1, 0));
    pane.insertFocused();
    EXPECT_TRUE(script.allText().startsWith(u"keep NEW text"_s)) << script.allText().toStdString();
    script.undo();
    EXPECT_TRUE(script.allText().startsWith(u"keep old text"_s));

    // The drag payload carries the code under the pane's own type only.
    QMimeData mine;
    mine.setData(SnippetsPane::snippetMimeType(), "A\r\nB");
    QMimeData other;
    other.setText(u"plain"_s);
    EXPECT_EQ(SnippetsPane::snippetCodeOf(&mine), u"A\r\nB"_s);
    EXPECT_EQ(SnippetsPane::snippetCodeOf(&other), QString());
}

namespace {

// A drag event of kind at point of the script editor's viewport, carrying data.
template<class Event>
bool sendDrag(ScriptEditor &target, QPoint at, QMimeData &data)
{
    Event event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.viewport(), &event);
    return event.isAccepted();
}

QMimeData *snippetPayload(const QString &code)
{
    auto *data = new QMimeData;
    data->setData(ScriptEditor::snippetMimeType(), code.toUtf8());
    return data;
}

} // namespace

TEST_F(SnippetEditorTest, ScriptEditorTakesThePanesSnippetAtThePointerAsOneUndoStep)
{
    script.setTakesSnippets(true);
    script.resize(500, 300);
    script.show();
    script.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&script));
    const QString before = u"first line\r\nsecond line"_s;
    script.setAllText(before);
    script.setSelection({1, 1}, {6, 1});
    script.clearFocus();
    const auto pointAt
        = [this](QPoint rowCol) { return script.characterBox(rowCol).topLeft() + QPoint(1, 2); };

    std::unique_ptr<QMimeData> data(snippetPayload(u"NEW"_s));
    EXPECT_TRUE(sendDrag<QDragEnterEvent>(script, pointAt({5, 1}), *data));
    EXPECT_TRUE(script.hasFocus());
    EXPECT_EQ(script.caretXY(), QPoint(5, 1));
    // The caret follows the pointer; the selection goes, its text stays.
    EXPECT_TRUE(sendDrag<QDragMoveEvent>(script, pointAt({3, 2}), *data));
    EXPECT_EQ(script.caretXY(), QPoint(3, 2));
    EXPECT_EQ(script.selLength(), 0);
    EXPECT_TRUE(sendDrag<QDropEvent>(script, pointAt({3, 2}), *data));
    EXPECT_EQ(script.allText(), u"first line\r\nseNEWcond line"_s);
    script.undo();
    EXPECT_EQ(script.allText(), before);

    // An empty payload (the pane drags no group and no snippet without code) inserts nothing.
    std::unique_ptr<QMimeData> empty(new QMimeData);
    empty->setData(ScriptEditor::snippetMimeType(), QByteArray(""));
    EXPECT_TRUE(sendDrag<QDragEnterEvent>(script, pointAt({3, 2}), *empty));
    EXPECT_TRUE(sendDrag<QDropEvent>(script, pointAt({3, 2}), *empty));
    EXPECT_EQ(script.allText(), before);

    // Nothing else is taken: another program's payload, nor the snippet in an editor that does
    // not take snippets. The caret stays.
    QMimeData other;
    other.setData(u"application/x-other"_s, "NEW");
    script.setCaretXY({1, 1});
    EXPECT_FALSE(sendDrag<QDragEnterEvent>(script, pointAt({3, 2}), other));
    EXPECT_EQ(script.caretXY(), QPoint(1, 1));
    script.setTakesSnippets(false);
    EXPECT_FALSE(sendDrag<QDragEnterEvent>(script, pointAt({3, 2}), *data));
    EXPECT_EQ(script.caretXY(), QPoint(1, 1));
    EXPECT_EQ(script.allText(), before);
}

TEST_F(SnippetEditorTest, PaneDragsOnlyASnippetWithCodeUnderItsOwnType)
{
    SnippetTree source;
    setUpSnippetTree(source);
    insertSnippet(source, {}, {u"g"_s, {}, 1});
    insertSnippet(source, {nullptr, 1}, {u"s"_s, u"A\r\nB"_s, 0});
    insertSnippet(source, {nullptr, 2}, {u"empty"_s, {}, 0});
    pane.mirror(source, false);
    for (const auto &[row, code] :
         std::vector<std::pair<int, QString>> {{0, QString()}, {1, u"A\r\nB"_s}, {2, QString()}}) {
        pane.setCurrentIndex(pane.model()->index(row, 0));
        std::unique_ptr<QMimeData> data(pane.focusedPayload());
        if (code.isEmpty()) {
            EXPECT_EQ(data, nullptr) << row;
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->formats(), QStringList {ScriptEditor::snippetMimeType()});
        EXPECT_EQ(SnippetsPane::snippetCodeOf(data.get()), code);
    }
}

TEST_F(SnippetEditorTest, ADoubleClickOpensAndClosesAGroupWithoutChildren)
{
    SnippetTree source;
    setUpSnippetTree(source);
    insertSnippet(source, {}, {u"empty group"_s, {}, 1});
    SnippetLibrary library;
    insertSnippet(library.tree(), {}, {u"empty group"_s, {}, 1});
    ASSERT_NO_THROW(library.store());
    make();
    editor->showEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    pane.mirror(source, false);
    pane.resize(200, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

    for (QTreeView *view :
         {static_cast<QTreeView *>(editor->treeView()), static_cast<QTreeView *>(&pane)}) {
        const QModelIndex group = view->model()->index(0, 0);
        auto *model = static_cast<TreeModel *>(view->model());
        const TreeNode *node = model->nodeAt(group);
        ASSERT_NE(node, nullptr);
        const QPoint at = view->visualRect(group).center();
        for (const bool open : {true, false}) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(view->isExpanded(group), open) << view->objectName().toStdString();
            EXPECT_EQ(node->hasState(NodeState::Expanded), open);
            EXPECT_EQ(group.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
                      actionIcon(open ? u"FileOpen1"_s : u"FileClose1"_s).pixmap(16).toImage());
        }
        // Not a rename: the double click is no click on the focused row.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_EQ(view->indexWidget(group), nullptr);
    }
}

TEST_F(SnippetEditorTest, AConfirmedNameSortsTheTreeAndEscapeLeavesTheNodeWhereItWasAdded)
{
    for (const bool confirm : {true, false}) {
        make();
        editor->showEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        ASSERT_TRUE(editor->sortBox()->isChecked());
        insertSnippet(editor->tree(), {}, {u"b"_s, {}, 0});
        SnippetNode *c = insertSnippet(editor->tree(), {nullptr, 1}, {u"c"_s, {}, 0});
        editor->treeView()->reset();
        ASSERT_TRUE(editor->focusNode(c));
        editor->addSnippet(); // right after c, its name being edited
        ASSERT_EQ(shape(editor->tree()), u"b,c,New Item"_s);
        QWidget *nameBox = editor->treeView()->indexWidget(editor->treeView()->currentIndex());
        ASSERT_NE(nameBox, nullptr);
        QTest::keyClick(nameBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nameBox, u"a"_s);
        QTest::keyClick(nameBox, confirm ? Qt::Key_Return : Qt::Key_Escape);
        ASSERT_TRUE(waitUntil(
            [&] { return !editor->treeView()->indexWidget(editor->treeView()->currentIndex()); }));
        // A confirmed name sorts the tree once the name box is gone, Escape leaves it as it is:
        // wait for the sort, and deliver what the key posted before looking.
        if (confirm) {
            EXPECT_TRUE(waitUntilEqual([&] { return shape(editor->tree()); }, u"a,b,c"_s));
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(shape(editor->tree()), confirm ? u"a,b,c"_s : u"b,c,New Item"_s) << confirm;
        EXPECT_EQ(editor->focusedNode()->data.name, confirm ? u"a"_s : u"New Item"_s);
        editor->close();
        editor.reset();
        QFile::remove(SnippetLibrary::fileName());
    }
}

TEST_F(SnippetEditorTest, DeleteButtonAsksAndTheDelKeyInTheTreeDeletesNothing)
{
    make();
    editor->showEditor();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    SnippetNode *g = insertSnippet(editor->tree(), {}, {u"g"_s, {}, 1});
    insertSnippet(editor->tree(), {g, 0}, {u"inside"_s, u"x"_s, 0});
    SnippetNode *s = insertSnippet(editor->tree(), {nullptr, 1}, {u"s"_s, u"y"_s, 0});
    editor->treeView()->reset();
    ASSERT_TRUE(editor->focusNode(s));
    // Unsaved code of the snippet being deleted goes with it, without a question.
    editor->codeEditor()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1, "!");
    ASSERT_TRUE(editor->codeModified());

    editor->treeView()->setFocus();
    QTest::keyClick(editor->treeView(), Qt::Key_Delete);
    EXPECT_EQ(shape(editor->tree()), u"g,-inside,s"_s);

    auto *button = editor->findChild<QPushButton *>(u"btnDelete"_s);
    ASSERT_NE(button, nullptr);
    prompts.replies = {false};
    button->click();
    EXPECT_EQ(prompts.asked.last(), u"Are you sure you want to delete 's'?"_s);
    EXPECT_EQ(shape(editor->tree()), u"g,-inside,s"_s);
    prompts.replies = {true};
    button->click();
    // The previous node in tree order takes the focus, though its group is collapsed.
    EXPECT_EQ(shape(editor->tree()), u"g,-inside"_s);
    ASSERT_NE(editor->focusedNode(), nullptr);
    EXPECT_EQ(editor->focusedNode()->data.name, u"inside"_s);
    EXPECT_EQ(editor->codeEditor()->allText(), u"x"_s);
    EXPECT_FALSE(editor->codeModified());
    EXPECT_FALSE(prompts.asked.contains(u"Save changes to 's'?"_s));

    prompts.replies = {true};
    ASSERT_TRUE(editor->focusNode(g));
    button->click();
    EXPECT_EQ(prompts.asked.last(), u"Are you sure you want to delete 'g' and all sub items?"_s);
    EXPECT_TRUE(editor->tree().isEmpty());
    EXPECT_EQ(editor->focusedNode(), nullptr);
    EXPECT_FALSE(editor->codeEditor()->isEnabled());
}

TEST_F(SnippetEditorTest, FileMenuSavesAndLoadsAndADamagedFileLeavesTheTreeAsItWas)
{
    make();
    editor->showEditor();
    SnippetNode *g = insertSnippet(editor->tree(), {}, {u"g"_s, {}, 1});
    insertSnippet(editor->tree(), {g, 0}, {u"s"_s, u"x"_s, 0});
    editor->treeView()->reset();
    ASSERT_TRUE(editor->focusNode(g));
    const QString saved = path(u"saved.dat"_s);
    prompts.replies = {saved};
    editor->action(u"FileSaveSnippets"_s)->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));

    const QString damaged = path(u"damaged.dat"_s);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QFile in(saved);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        file.write(in.readAll().chopped(7));
    }
    // A loaded file goes to the tree only when all of it loaded; the program's own file was
    // written before the dialog.
    editor->codeEditor()->setAllText(u"typed"_s);
    prompts.asked.clear();
    prompts.replies = {damaged};
    editor->action(u"FileLoadSnippets"_s)->trigger();
    EXPECT_TRUE(QFileInfo::exists(SnippetLibrary::fileName()));
    ASSERT_EQ(prompts.asked.size(), 2) << prompts.asked.join(u" | ").toStdString();
    EXPECT_TRUE(prompts.asked[1].startsWith(u"error: "_s)) << prompts.asked[1].toStdString();
    EXPECT_EQ(shape(editor->tree()), u"g,-s"_s);
    EXPECT_EQ(editor->focusedNode(), g);

    // A sound file replaces the tree; nothing is focused and the code editor keeps its text.
    editor->tree().topLevelNode(0)->setState(NodeState::Expanded, false);
    SnippetLibrary other;
    insertSnippet(other.tree(), {}, {u"other"_s, u"z"_s, 0});
    const QString sound = path(u"other.dat"_s);
    ASSERT_NO_THROW(other.saveFile(sound));
    prompts.replies = {sound};
    editor->action(u"FileLoadSnippets"_s)->trigger();
    EXPECT_EQ(shape(editor->tree()), u"other"_s);
    EXPECT_EQ(editor->focusedNode(), nullptr);
    EXPECT_EQ(editor->codeEditor()->allText(), u"typed"_s);
    // The pane changes only when the window closes.
    EXPECT_TRUE(pane.tree().isEmpty());
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(shape(pane.tree()), u"other"_s);
}

// A damaged file read at start-up is set aside at the close under the first free backup name, a
// backup of the user's own staying as it was; the box at start-up and the notice name that one.
TEST_F(SnippetEditorTest, ADamagedFileIsKeptUnderAFreeNameBesideTheUsersBackup)
{
    SnippetLibrary sound;
    insertSnippet(sound.tree(), {}, {u"one"_s, u"1"_s, 0});
    insertSnippet(sound.tree(), {}, {u"two"_s, u"2"_s, 0});
    ASSERT_NO_THROW(sound.saveFile(SnippetLibrary::fileName()));
    QByteArray damaged;
    {
        QFile file(SnippetLibrary::fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 10));
        damaged = (file.seek(0), file.readAll());
    }
    writeRaw(u"CodeSnippets.dat.bak"_s, "the user's own copy");

    make();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].startsWith(u"error: "_s)) << prompts.asked[0].toStdString();
    EXPECT_TRUE(prompts.asked[0].endsWith(u"\n\nThe damaged file will be kept as "
                                          "\"CodeSnippets.dat.bak1\" when the code snippets are "
                                          "next saved."_s))
        << prompts.asked[0].toStdString();

    editor->showEditor();
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(prompts.asked.last(),
              u"info: The file \"CodeSnippets.dat\" could not be read when the program started; "
              "it was kept as \"CodeSnippets.dat.bak1\"."_s);
    EXPECT_EQ(readRaw(u"CodeSnippets.dat.bak1"_s), damaged);
    EXPECT_EQ(readRaw(u"CodeSnippets.dat.bak"_s), "the user's own copy");
}

// Load Code Snippets from File on a FIFO (no writer) or a link to /dev/zero answers at once,
// says why and leaves the tree and the focus; Save Code Snippets to File over a FIFO refuses
// and leaves the FIFO a FIFO.
TEST_F(SnippetEditorTest, FilesThatAreNoRegularFilesAreRefusedAndSaySo)
{
    make();
    editor->showEditor();
    SnippetNode *g = insertSnippet(editor->tree(), {}, {u"g"_s, {}, 1});
    editor->treeView()->reset();
    ASSERT_TRUE(editor->focusNode(g));
    const QString fifo = path(u"fifo.dat"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path(u"zero.dat"_s);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, zero));
    for (const QString &file : {fifo, zero}) {
        SCOPED_TRACE(file.toStdString());
        const Deadline deadline(5);
        prompts.asked.clear();
        prompts.replies = {file};
        editor->action(u"FileLoadSnippets"_s)->trigger();
        EXPECT_EQ(prompts.asked.value(1),
                  u"error: Cannot open file \"%1\". It is not a regular file."_s.arg(file));
        EXPECT_EQ(shape(editor->tree()), u"g"_s);
        EXPECT_EQ(editor->focusedNode(), g);
    }
    {
        const Deadline deadline(5);
        prompts.asked.clear();
        prompts.replies = {fifo};
        editor->action(u"FileSaveSnippets"_s)->trigger();
        EXPECT_EQ(prompts.asked.value(1),
                  u"error: Cannot create file \"%1\". It is not a regular file."_s.arg(fifo));
    }
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(SnippetEditorTest, CtrlSlashInTheCodeBoxTogglesTheCommentOnce)
{
    make();
    editor->showEditor();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ScriptEditor *code = editor->codeEditor();
    code->setAllText(u"MOV eax, 1"_s);
    code->setCaretXY({5, 1});
    code->setFocus();
    ASSERT_TRUE(code->hasFocus());
    // A toggle puts the caret two columns on, whichever way it went; a move by a word part
    // would put it elsewhere.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        QString text;
        int caret;
    } cases[] = {
        {Qt::ControlModifier, u"//MOV eax, 1"_s, 7},
        {Qt::ControlModifier | Qt::KeypadModifier, u"MOV eax, 1"_s, 9},
        {Qt::ControlModifier | Qt::ShiftModifier, u"MOV eax, 1"_s, 9},
        {Qt::ControlModifier, u"//MOV eax, 1"_s, 11},
    };
    for (const auto &c : cases) {
        QTest::keyClick(editor->windowHandle(), Qt::Key_Slash, c.modifiers);
        EXPECT_EQ(code->allText(), c.text) << int(c.modifiers);
        EXPECT_EQ(code->caretX(), c.caret) << int(c.modifiers);
    }
}

TEST_F(SnippetEditorTest, AFileThatCannotBeWrittenAsksWhetherToCloseAllTheSame)
{
    // A folder in the file's place: nothing can write it.
    ASSERT_TRUE(QDir(folder()).mkdir(SnippetLibrary::fileName()));
    make();
    editor->showEditor();
    insertSnippet(editor->tree(), {}, {u"g"_s, {}, 1});
    prompts.replies = {false};
    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(prompts.asked.last().startsWith(u"The code snippets could not be written.\n\n"_s))
        << prompts.asked.last().toStdString();
    EXPECT_TRUE(prompts.asked.last().contains(u"Close the window anyway?"_s));
    EXPECT_TRUE(pane.tree().isEmpty());

    prompts.replies = {true};
    EXPECT_TRUE(editor->closeForProgramEnd());
    EXPECT_TRUE(prompts.asked.last().contains(u"End the program anyway?"_s));
    EXPECT_FALSE(editor->isVisible());
}

// A settings file that cannot be written is told, and the snippet tree is written all the same
// and the editor closes.
TEST_F(SnippetEditorTest, TheTreeIsWrittenWhenTheSettingCannotBe)
{
    editor = std::make_unique<SnippetEditor>(
        SnippetEditorSetup {
            .prompts = prompts,
            .attributes = attributes,
            .loadSorted = {},
            .saveSorted
            = [](bool) { throw IniWriteError(QStringLiteral("Unable to write to Editor.ini")); },
            .mainEditor = [this] { return &script; },
            .insertText = [](const QString &) {},
            .mirror = [](SnippetTree &, bool) {}},
        &owner);
    editor->showEditor();
    editor->addGroup();
    editor->treeView()->closePersistentEditor(editor->treeView()->currentIndex());
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(QFileInfo::exists(SnippetLibrary::fileName()));
    EXPECT_EQ(prompts.asked, QStringList {"error: Unable to write to Editor.ini"});
}

namespace {

// Stores a library of snippets a, b and the group g (sorted so), and opens the editor shown.
void openABG(SnippetEditorTest &, std::unique_ptr<SnippetEditor> &editor,
             const std::function<void()> &make)
{
    SnippetLibrary library;
    insertSnippet(library.tree(), {}, {u"a"_s, u"1"_s, 0});
    insertSnippet(library.tree(), {nullptr, 1}, {u"b"_s, u"2"_s, 0});
    insertSnippet(library.tree(), {nullptr, 2}, {u"g"_s, {}, 1});
    ASSERT_NO_THROW(library.store());
    make();
    editor->resize(744, 416);
    editor->showEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
}

// The code of the focused snippet edited as a user types it.
void typeCode(SnippetEditor &editor, const QString &text)
{
    editor.codeEditor()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

QPoint rowCentre(const QTreeView &view, int row)
{
    return view.visualRect(view.model()->index(row, 0)).center();
}

} // namespace

// A click on empty tree space with unsaved code, answered Yes: the code is stored and no node
// keeps the focus, also once the focus comes back to the tree (as when the question's box
// closes); the next Add Code Snippet goes to the end of the top level.
TEST_F(SnippetEditorTest, AClickOnEmptySpaceAnsweredYesLeavesNoNodeFocused)
{
    openABG(*this, editor, [this] { make(); });
    SnippetEditorTree *tree = editor->treeView();
    ASSERT_EQ(editor->focusedNode()->data.name, u"a"_s);
    typeCode(*editor, u"x"_s);
    ASSERT_TRUE(editor->codeModified());
    prompts.replies = {Prompts::Answer::Yes};
    const QPoint empty(20, tree->viewport()->height() - 5);
    ASSERT_FALSE(tree->indexAt(empty).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(prompts.asked, QStringList {u"Save changes to 'a'?"_s});
    EXPECT_EQ(editor->tree().topLevelNode(0)->caption(), u"a"_s);
    EXPECT_EQ(SnippetTree::node(editor->tree().topLevelNode(0))->data.code, u"x1"_s);
    EXPECT_EQ(editor->focusedNode(), nullptr);
    // The question's box took the focus; closing it gives it back to the tree.
    editor->sortBox()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return !tree->hasFocus(); }));
    tree->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(waitUntil([&] { return tree->hasFocus(); }));
    EXPECT_EQ(editor->focusedNode(), nullptr);
    EXPECT_FALSE(tree->selectionModel()->hasSelection());
    editor->findChild<QPushButton *>(u"btnAddSnippet"_s)->click();
    EXPECT_EQ(shape(editor->tree()), u"a,b,g,New Item"_s);
}

// A click on another row or on empty space answered Cancel keeps the old row focused and
// selected: the clicked row is not drawn selected, nor the old one drawn unselected.
TEST_F(SnippetEditorTest, AClickAnsweredCancelKeepsTheSelectionOnTheFocusedRow)
{
    openABG(*this, editor, [this] { make(); });
    SnippetEditorTree *tree = editor->treeView();
    typeCode(*editor, u"x"_s);
    for (const QPoint at : {rowCentre(*tree, 1), QPoint(20, tree->viewport()->height() - 5)}) {
        prompts.asked.clear();
        prompts.replies = {Prompts::Answer::Cancel};
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(prompts.asked, QStringList {u"Save changes to 'a'?"_s});
        EXPECT_EQ(editor->focusedNode()->data.name, u"a"_s);
        const QModelIndexList selected = tree->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().row(), 0);
        EXPECT_EQ(editor->codeEditor()->allText(), u"x1"_s);
        EXPECT_TRUE(editor->codeModified());
    }
}

// With Auto Save, a click on another row stores the edit into the snippet left, without a
// question, and the row clicked shows its own code.
TEST_F(SnippetEditorTest, AutoSaveKeepsAnEditWhenTheFocusMoves)
{
    openABG(*this, editor, [this] { make(); });
    SnippetEditorTree *tree = editor->treeView();
    editor->autoSaveBox()->click();
    typeCode(*editor, u"x"_s);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(*tree, 1));
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
    EXPECT_EQ(editor->focusedNode()->data.name, u"b"_s);
    EXPECT_EQ(SnippetTree::node(editor->tree().topLevelNode(0))->data.code, u"x1"_s);
    EXPECT_EQ(editor->codeEditor()->allText(), u"2"_s);
    EXPECT_FALSE(editor->codeModified());
    // And back: the stored edit is what a shows.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(*tree, 0));
    EXPECT_EQ(editor->codeEditor()->allText(), u"x1"_s);
}

// The file keeps which node is selected, as the tree stream's writer keeps the state: the first
// node, focused and selected when the editor opened, carries the selected bit, the others not.
TEST_F(SnippetEditorTest, TheSelectedNodeIsWrittenWithItsSelectedBit)
{
    openABG(*this, editor, [this] { make(); });
    SnippetEditorTree *tree = editor->treeView();
    const auto statesOfTopLevel = [] {
        QFile file(SnippetLibrary::fileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QList<quint16> states;
        qsizetype at = 16; // magic, version and count
        while (at + 42 <= bytes.size()) {
            const auto u32 = [&](qsizetype i) {
                return quint32(quint8(bytes[i])) | quint32(quint8(bytes[i + 1])) << 8
                    | quint32(quint8(bytes[i + 2])) << 16 | quint32(quint8(bytes[i + 3])) << 24;
            };
            // node header, base header, child count, height, then the states
            states << quint16(u32(at + 24) & 0xFFFF);
            at += 8 + qsizetype(u32(at + 4));
        }
        return states;
    };
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(statesOfTopLevel(), (QList<quint16> {0x0181, 0x0081, 0x0081}));

    editor->showEditor();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(*tree, 2));
    ASSERT_EQ(editor->focusedNode()->data.name, u"g"_s);
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(statesOfTopLevel(), (QList<quint16> {0x0081, 0x0081, 0x0181}));

    // Nothing selected: no node carries the bit.
    editor->showEditor();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(20, tree->viewport()->height() - 5));
    ASSERT_EQ(editor->focusedNode(), nullptr);
    ASSERT_TRUE(editor->close());
    EXPECT_EQ(statesOfTopLevel(), (QList<quint16> {0x0081, 0x0081, 0x0081}));
}

// Every row of the snippet trees is as tall as the others, a group with its folder image or a
// snippet without one, in the editor and in the main window's pane.
TEST_F(SnippetEditorTest, TheSnippetTreesRowsAreEvenlyHigh)
{
    openABG(*this, editor, [this] { make(); });
    pane.mirror(editor->tree(), false);
    pane.resize(200, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    for (QTreeView *view :
         {static_cast<QTreeView *>(editor->treeView()), static_cast<QTreeView *>(&pane)}) {
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_EQ(view->model()->rowCount(), 3);
        const int snippet = view->visualRect(view->model()->index(0, 0)).height();
        const int group = view->visualRect(view->model()->index(2, 0)).height();
        EXPECT_EQ(snippet, group);
        EXPECT_GE(snippet, view->iconSize().isValid() ? view->iconSize().height() : 16);
    }
}

// "Sort Tree" sits on the top edge of its group box, beside the group's title, above the tree.
TEST_F(SnippetEditorTest, SortTreeSitsOnTheGroupBoxsEdge)
{
    openABG(*this, editor, [this] { make(); });
    QCheckBox *sort = editor->sortBox();
    auto *group = qobject_cast<QGroupBox *>(sort->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), u"Code Snippet Tree"_s);
    const QRect box = sort->geometry();
    EXPECT_LT(box.top(), group->contentsRect().top());
    EXPECT_LT(box.bottom(), editor->treeView()->geometry().top());
    EXPECT_GT(box.left(), group->width() / 2);
    EXPECT_LE(box.right(), group->width());
    EXPECT_TRUE(sort->isVisible());
    // It stays there when the splitter widens the group.
    auto *splitter = qobject_cast<QSplitter *>(group->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int gap = group->width() - box.right();
    editor->resize(editor->width() + 200, editor->height());
    ASSERT_TRUE(waitUntil([&] { return splitter->sizes()[0] >= 600; }));
    splitter->setSizes({splitter->sizes()[0] - 100, splitter->sizes()[1] + 100});
    EXPECT_TRUE(waitUntil([&] { return sort->geometry().right() >= box.right() + 100; }));
    EXPECT_EQ(group->width() - sort->geometry().right(), gap);
    EXPECT_EQ(sort->geometry().top(), box.top());
}
