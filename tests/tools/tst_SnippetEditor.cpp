#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "tools/SnippetEditor.h"
#include "tools/SnippetsPane.h"

#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// A snippet editor over a fresh current directory, mirroring into a pane that inserts into a
// script editor through the one insertion routine.
class SnippetEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        QObject::connect(&pane, &SnippetsPane::insertRequested,
                         [this](const QString &code) { insertTextAtCaret(script, code); });
    }
    void TearDown() override
    {
        editor.reset();
        QDir::setCurrent(m_previous);
    }

    void make()
    {
        editor = std::make_unique<SnippetEditor>(
            SnippetEditorSetup {
                .prompts = prompts,
                .attributes = attributes,
                .editorIni = m_dir.filePath(u"Editor.ini"_s),
                .mainEditor = [this] { return &script; },
                .insertText = [this](const QString &text) { insertTextAtCaret(script, text); },
                .mirror = [this](SnippetTree &tree, bool startUp) { pane.mirror(tree, startUp); }},
            &owner);
    }

    QString m_previous = QDir::currentPath();
    QTemporaryDir m_dir;
    ScriptedPrompts prompts;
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
