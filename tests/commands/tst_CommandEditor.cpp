#include "support/CommandsFixture.h"

#include "commands/CommandEditor.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/TreeModel.h"
#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "language/TokenKinds.h"

#include "support/PaintedLine.h"
#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include <sys/stat.h>

using namespace quillon;

namespace {

using Answer = Prompts::Answer;

class CommandEditorTest : public CommandsFixture
{
protected:
    // The main window with its command editor shown.
    CommandEditor &open()
    {
        make();
        editor().showEditor();
        QCoreApplication::processEvents();
        return editor();
    }

    CommandEditor &editor() { return *fixture.window->toolWindow<CommandEditor>(); }
    CommandReference &reference() { return fixture.window->commandReference(); }
    CommandTree &commands() { return reference().commands(); }
    QTreeView &tree() { return *editor().commandTree(); }
    ScriptEditor &description() { return *editor().descriptionEditor(); }
    const UserCommandSet *users()
    {
        m_users = reference().userCommands().snapshot();
        return m_users.get();
    }
    QStringList userNames() { return users() ? users()->names() : QStringList(); }

    QStringList names()
    {
        QStringList list;
        for (int row = 0; row < commands().topLevelCount(); ++row)
            list << commands().topLevelNode(row)->data.name;
        return list;
    }
    CommandTree::Node *node(const QString &name)
    {
        const qsizetype row = names().indexOf(name);
        return row < 0 ? nullptr : commands().topLevelNode(int(row));
    }
    QString focusedName()
    {
        const CommandTree::Node *n = editor().focusedCommand();
        return n ? n->data.name : QString();
    }
    void focus(const QString &name)
    {
        ASSERT_TRUE(editor().focusCommand(node(name))) << name.toStdString();
    }
    // A database with a user command, its end cut off; damaged is what the file holds.
    static void writeDamagedDatabase(QByteArray &damaged)
    {
        writeDatabase([](CommandDatabase &d) { d.addCommand(QStringLiteral("MINE")); });
        QFile file(CommandDatabase::fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 10));
        damaged = (file.seek(0), file.readAll());
    }
    QStringList paneNames()
    {
        QStringList list;
        const TreeModel &model = fixture.window->commandsView()->treeModel();
        for (int row = 0; row < model.rowCount(); ++row)
            list << model.index(row, 0).data().toString();
        return list;
    }
    // Types into the description as the user would: the editor counts it as modified.
    void typeDescription(const QString &text)
    {
        description().setFocus();
        QTest::keyClicks(&description(), text);
    }
    void add(const QString &name)
    {
        fixture.prompts.replies.push_back(std::optional<QString>(name));
        editor().addCommand();
    }
    // The in-place editor of a name; a closed one may linger until it is deleted.
    QLineEdit *nameEditor()
    {
        for (QLineEdit *line : tree().findChildren<QLineEdit *>()) {
            if (line->isVisible())
                return line;
        }
        return nullptr;
    }
    // Renames the focused command in place, confirming with Enter.
    void rename(const QString &text)
    {
        QCoreApplication::processEvents(); // an edit just ended may not start again at once
        editor().renameCommand();
        QLineEdit *line = nameEditor();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        // The view commits the edit by a queued call after the key press, and a refusal is told
        // by another once the editor is gone: wait for the commit, then deliver what it posted.
        ASSERT_TRUE(waitUntil([this] { return !editor().isRenaming(); }));
        QCoreApplication::sendPostedEvents();
    }
    // Sends a key to the window as the system does: through the window, to the focused control.
    void pressInWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWindow *window = editor().windowHandle();
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window, key, modifiers);
    }

private:
    UserCommandSnapshot m_users;
};

TEST_F(CommandEditorTest, AddingRefusesBadNamesAndPutsTheNewCommandAtItsSortedPlace)
{
    open();
    // Each refusal shows the box again with the name as it was normalised.
    fixture.prompts.replies = {std::optional<QString>(QStringLiteral(" add ")),
                               std::optional<QString>(QStringLiteral("MY CMD")),
                               std::optional<QString>(QStringLiteral("   ")),
                               std::optional<QString>(QStringLiteral("")),
                               std::optional<QString>(QStringLiteral(" bpq\tx "))};
    editor().addCommand();
    EXPECT_EQ(fixture.prompts.asked,
              (QStringList {"input: New Command", "error: A command with that name already exists.",
                            "input: New Command", "error: Command name cannot contain spaces.",
                            "input: New Command", "error: Command name cannot be left blank.",
                            "input: New Command", "error: Command name cannot be left blank.",
                            "input: New Command"}));
    EXPECT_EQ(fixture.prompts.inputs,
              (QStringList {"New Command|Command:|", "New Command|Command:|ADD",
                            "New Command|Command:|MY CMD", "New Command|Command:|",
                            "New Command|Command:|"}));

    // An inner tab is no space: BPQ<tab>X is a command now, between BPL... and BPRM.
    const QString added = QStringLiteral("BPQ\tX");
    CommandTree::Node *n = node(added);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(names().indexOf(added), names().indexOf(QStringLiteral("BPMC")) + 1);
    EXPECT_EQ(n->data.description, QString());
    EXPECT_EQ(n->data.isDefault, 0);
    EXPECT_EQ(n->checkState(), CheckState::CheckedNormal);
    EXPECT_EQ(focusedName(), added);
    EXPECT_TRUE(tree().selectionModel()->isRowSelected(n->row(), {}));
    EXPECT_EQ(userNames(), QStringList {added});

    // Cancelling the box adds nothing.
    fixture.prompts.asked.clear();
    editor().addCommand();
    EXPECT_EQ(names().size(), 148);
}

TEST_F(CommandEditorTest, UserCommandsAreColouredInTheScriptAtOnce)
{
    open();
    ScriptEditor &script = *fixture.window->editor();
    script.setAllText(QStringLiteral("mycmd 1"));
    script.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    ASSERT_EQ(int(script.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L)),
              ScriptLexer::styleOfKind(TokenKind::Identifier));
    auto kindOfFirstWord = [&script] {
        script.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        return ScriptLexer::kindOfStyle(
            int(script.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L)));
    };

    add(QStringLiteral("mycmd"));
    EXPECT_EQ(kindOfFirstWord(), int(TokenKind::Commands));
    focus(QStringLiteral("MYCMD"));
    rename(QStringLiteral("othercmd"));
    EXPECT_EQ(kindOfFirstWord(), int(TokenKind::Identifier));
    focus(QStringLiteral("OTHERCMD"));
    fixture.prompts.replies = {true};
    editor().deleteCommand();
    EXPECT_EQ(userNames(), QStringList());
    EXPECT_EQ(kindOfFirstWord(), int(TokenKind::Identifier));
}

// The description is script text: the reference's user commands are coloured in it too.
TEST_F(CommandEditorTest, TheDescriptionColoursTheUserCommandsOfTheReference)
{
    open();
    add(QStringLiteral("MINE"));
    description().setAllText(QStringLiteral("mine 1"));
    const auto shownKind = [this] {
        QCoreApplication::processEvents();
        return ScriptLexer::kindOfStyle(
            int(description().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0L)));
    };
    ASSERT_EQ(shownKind(), int(TokenKind::Commands));
    rename(QStringLiteral("other"));
    ASSERT_EQ(userNames(), QStringList {"OTHER"});
    EXPECT_EQ(shownKind(), int(TokenKind::Identifier));
}

// The description paints the space past the end of its last line (an empty one, or an empty
// text) with its own background, not with the paper of the first token kind.
TEST_F(CommandEditorTest, SpacePastTheDescriptionsLastLineShowsItsBackground)
{
    open();
    for (const QString &text : {QStringLiteral("mov eax, 1\r\n"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        description().setAllText(text);
        pressInFocusedEditor(
            description(),
            {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Right, Qt::NoModifier, 5}});
        ASSERT_EQ(
            description().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L),
            5);
        EXPECT_EQ(paintedColors(description(), spacePastLineEnd(description())),
                  std::set {editorPaper(description())});
    }
}

TEST_F(CommandEditorTest, DeletingRefusesShippedCommandsAndMovesTheFocus)
{
    writeDatabase([](CommandDatabase &d) {
        // "!" sorts before every shipped name, so these two are the first commands.
        d.addCommand(QStringLiteral("!ONE"));
        d.addCommand(QStringLiteral("!TWO"));
    });
    open();
    focus(QStringLiteral("MOV"));
    editor().deleteCommand();
    EXPECT_EQ(fixture.prompts.asked,
              QStringList {"error: Default commands cannot be deleted, but can be hidden using "
                           "the checkbox next to the command."});
    EXPECT_NE(node(QStringLiteral("MOV")), nullptr);

    // No keeps the command.
    focus(QStringLiteral("!ONE"));
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {false};
    editor().deleteCommand();
    EXPECT_EQ(fixture.prompts.asked, QStringList {"Are you sure you want to delete '!ONE'?"});
    EXPECT_NE(node(QStringLiteral("!ONE")), nullptr);

    // Yes deletes it, dropping its edited description without a question; the focus moves to
    // the new first command.
    typeDescription(QStringLiteral("lost"));
    ASSERT_TRUE(editor().descriptionModified());
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {true};
    editor().deleteCommand();
    EXPECT_EQ(fixture.prompts.asked, QStringList {"Are you sure you want to delete '!ONE'?"});
    EXPECT_EQ(node(QStringLiteral("!ONE")), nullptr);
    EXPECT_EQ(focusedName(), QStringLiteral("!TWO"));
    EXPECT_EQ(tree().currentIndex().row(), 0);
    EXPECT_FALSE(editor().descriptionModified());
    EXPECT_EQ(userNames(), QStringList {"!TWO"});

    // A command in the middle gives the focus to the one before it.
    add(QStringLiteral("MOVE"));
    fixture.prompts.replies = {true};
    editor().deleteCommand();
    EXPECT_EQ(focusedName(), QStringLiteral("MOV"));
}

TEST_F(CommandEditorTest, ChangingTheFocusAsksAboutAnEditedDescription)
{
    open();
    focus(QStringLiteral("MOV"));
    EXPECT_EQ(description().allText(), node(QStringLiteral("MOV"))->data.description);
    const QString original = node(QStringLiteral("MOV"))->data.description;

    // Cancel keeps the old command focused and the edited text on screen.
    description().setAllText(QString());
    typeDescription(QStringLiteral("Moves."));
    const QModelIndex xor_
        = fixture.window->toolWindow<CommandEditor>()->commandTree()->model()->index(
            node(QStringLiteral("XOR"))->row(), 0);
    fixture.prompts.replies = {Answer::Cancel};
    tree().scrollTo(xor_);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualRect(xor_).center());
    EXPECT_EQ(fixture.prompts.asked, QStringList {"Save changes to 'MOV'?"});
    EXPECT_EQ(focusedName(), QStringLiteral("MOV"));
    EXPECT_EQ(tree().selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(tree().selectionModel()->isRowSelected(node(QStringLiteral("MOV"))->row(), {}));
    EXPECT_EQ(description().allText(), QStringLiteral("Moves."));
    EXPECT_EQ(node(QStringLiteral("MOV"))->data.description, original);

    // No drops the edit.
    fixture.prompts.replies = {Answer::No};
    focus(QStringLiteral("XOR"));
    EXPECT_EQ(node(QStringLiteral("MOV"))->data.description, original);
    EXPECT_EQ(description().allText(), node(QStringLiteral("XOR"))->data.description);
    EXPECT_FALSE(editor().descriptionModified());

    // Yes stores it without its trailing blanks and line breaks.
    description().setAllText(QString());
    typeDescription(QStringLiteral("Or.  "));
    QTest::keyClick(&description(), Qt::Key_Return);
    ASSERT_EQ(description().lineCount(), 2);
    fixture.prompts.replies = {Answer::Yes};
    focus(QStringLiteral("MOV"));
    EXPECT_EQ(node(QStringLiteral("XOR"))->data.description, QStringLiteral("Or."));
    EXPECT_EQ(description().allText(), original);
    // An unedited description asks nothing.
    fixture.prompts.asked.clear();
    focus(QStringLiteral("ADD"));
    EXPECT_TRUE(fixture.prompts.asked.isEmpty());
}

TEST_F(CommandEditorTest, CtrlSStoresTheDescriptionWithAnyOtherModifiers)
{
    open();
    editor().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
    focus(QStringLiteral("NEG"));
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        description().setFocus();
        description().setAllText(QStringLiteral("Negates. \r\n"));
        typeDescription(QStringLiteral("x"));
        pressInWindow(Qt::Key_S, mods);
        EXPECT_FALSE(editor().descriptionModified());
        EXPECT_EQ(node(QStringLiteral("NEG"))->data.description, QStringLiteral("xNegates."));
    }
    // Ctrl+/ in the description toggles the comment of the caret line.
    description().setAllText(QStringLiteral("neg eax"));
    description().setFocus();
    pressInWindow(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(description().allText(), QStringLiteral("//neg eax"));
    // So does its own shortcut, Ctrl with the keypad's "/".
    pressInWindow(Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(description().allText(), QStringLiteral("neg eax"));
}

TEST_F(CommandEditorTest, ADoubleClickHidesAndShowsTheFocusedCommand)
{
    open();
    focus(QStringLiteral("MOV"));
    CommandTree::Node *mov = node(QStringLiteral("MOV"));
    const QPoint at = tree().visualRect(tree().currentIndex()).center();
    QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(mov->checkState(), CheckState::UncheckedNormal);
    QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(mov->checkState(), CheckState::CheckedNormal);
    // Other states are left alone.
    mov->setCheckState(CheckState::MixedNormal);
    editor().toggleFocusedShown();
    EXPECT_EQ(mov->checkState(), CheckState::MixedNormal);

    // The check box toggles too; the main window sees it only after the close.
    mov->setCheckState(CheckState::CheckedNormal);
    tree().model()->setData(tree().currentIndex(), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(mov->checkState(), CheckState::UncheckedNormal);
    EXPECT_TRUE(paneNames().contains(QStringLiteral("MOV")));
    EXPECT_TRUE(editor().close());
    EXPECT_FALSE(paneNames().contains(QStringLiteral("MOV")));
    EXPECT_FALSE(reference().completionNames().contains(QStringLiteral("MOV")));
    // After this publishing nothing in the pane is focused.
    EXPECT_FALSE(fixture.window->commandsView()->currentIndex().isValid());
}

TEST_F(CommandEditorTest, RenamingChecksTheNameAndKeepsTheOrder)
{
    open();
    // A shipped command cannot be renamed: F2 opens no editor, the popup has no entry.
    focus(QStringLiteral("MOV"));
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_F2);
    EXPECT_EQ(nameEditor(), nullptr);
    editor().renameCommand();
    EXPECT_EQ(nameEditor(), nullptr);
    auto popupShows
        = [this](const char *name) { return editor().action(QLatin1String(name))->isVisible(); };
    QMetaObject::invokeMethod(&tree(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    editor().treeMenu()->hide();
    EXPECT_FALSE(popupShows("DeleteCommand1"));
    EXPECT_FALSE(popupShows("RenameCommand1"));

    add(QStringLiteral("MYCMD"));
    QMetaObject::invokeMethod(&tree(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    editor().treeMenu()->hide();
    EXPECT_TRUE(popupShows("DeleteCommand1"));
    EXPECT_TRUE(popupShows("RenameCommand1"));

    // F2 starts the edit; the row grows while it lasts.
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_F2);
    ASSERT_NE(nameEditor(), nullptr);
    EXPECT_TRUE(editor().isRenaming());
    EXPECT_EQ(node(QStringLiteral("MYCMD"))->nodeHeight(), 18);
    QTest::keyClick(nameEditor(), Qt::Key_Escape);
    EXPECT_FALSE(editor().isRenaming());
    EXPECT_EQ(node(QStringLiteral("MYCMD"))->nodeHeight(), 13);

    // A duplicate is refused (once the editor is gone) and the name stays.
    fixture.prompts.asked.clear();
    rename(QStringLiteral(" mov"));
    EXPECT_EQ(fixture.prompts.asked,
              QStringList {"error: A command with that name already exists."});
    EXPECT_NE(node(QStringLiteral("MYCMD")), nullptr);
    EXPECT_FALSE(editor().isRenaming());
    // Its own name, in any letter case, is no duplicate.
    fixture.prompts.asked.clear();
    rename(QStringLiteral("mycmd"));
    EXPECT_TRUE(fixture.prompts.asked.isEmpty());
    EXPECT_NE(node(QStringLiteral("MYCMD")), nullptr);

    // An accepted name is upper-cased, takes its sorted place, and replaces the user command.
    rename(QStringLiteral("aaa"));
    CommandTree::Node *renamed = node(QStringLiteral("AAA"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->caption(), QStringLiteral("AAA"));
    EXPECT_EQ(names().indexOf(QStringLiteral("AAA")) + 1, names().indexOf(QStringLiteral("ADD")));
    EXPECT_EQ(focusedName(), QStringLiteral("AAA"));
    EXPECT_EQ(renamed->nodeHeight(), 13);
    EXPECT_EQ(userNames(), QStringList {"AAA"});
    EXPECT_TRUE(fixture.prompts.asked.isEmpty());
}

TEST_F(CommandEditorTest, ARenameEndedByClickingAnotherRowFocusesTheClickedCommand)
{
    open();
    add(QStringLiteral("AAA"));
    QApplication::setActiveWindow(&editor());
    ASSERT_TRUE(waitUntil([this] { return editor().isActiveWindow(); }));
    const auto rowOf = [this](const char *name) {
        return tree().model()->index(int(names().indexOf(QLatin1String(name))), 0);
    };
    const auto onScreen = [this](const QModelIndex &index) {
        return tree().viewport()->rect().intersects(tree().visualRect(index));
    };
    struct Case
    {
        const char *newName;
        const char *clicked; // a row the sort moves, or scrolls out of view
        bool renamedOnScreen;
    } cases[] = {
        {"ANZ", "AND", true}, // the rows between move up by one
        // The view goes to the end, where the renamed command is, and comes back to the clicked
        // command, which takes the focus.
        {"ZZZ", "ADD", false},
    };
    const char *oldName = "AAA";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newName);
        focus(QLatin1String(oldName));
        tree().scrollToTop();
        QCoreApplication::processEvents();
        tree().setFocus();
        QTest::keyClick(&tree(), Qt::Key_F2);
        QLineEdit *line = nameEditor();
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(waitUntil([line] { return line->hasFocus(); }));
        line->setText(QLatin1String(c.newName));
        const QModelIndex target = rowOf(c.clicked);
        ASSERT_TRUE(onScreen(target));
        const QPoint at = tree().visualRect(target).center();
        const Qt::CheckState checked = target.data(Qt::CheckStateRole).value<Qt::CheckState>();

        // The press takes the focus from the in-place editor, which commits the name; the tree
        // sorts and scrolls before the press itself arrives.
        QTest::mousePress(tree().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree().viewport(), Qt::LeftButton, {}, at);
        settle(QApplication::doubleClickInterval() + 100);

        EXPECT_NE(node(QLatin1String(c.newName)), nullptr);
        EXPECT_EQ(focusedName(), QLatin1String(c.clicked));
        EXPECT_EQ(description().text(), node(QLatin1String(c.clicked))->data.description);
        EXPECT_TRUE(onScreen(rowOf(c.clicked)));
        EXPECT_EQ(onScreen(rowOf(c.newName)), c.renamedOnScreen);
        // The click did nothing else: no edit started, no check box changed.
        EXPECT_EQ(nameEditor(), nullptr);
        EXPECT_FALSE(editor().isRenaming());
        EXPECT_EQ(rowOf(c.clicked).data(Qt::CheckStateRole).value<Qt::CheckState>(), checked);
        EXPECT_EQ(node(QLatin1String(c.newName))->nodeHeight(), 13);
        EXPECT_EQ(userNames(), QStringList {QLatin1String(c.newName)});
        oldName = c.newName;
    }
}

TEST_F(CommandEditorTest, FileLoadAndSave)
{
    open();
    add(QStringLiteral("MINE"));
    const QString saved = currentDir() + QStringLiteral("/mine.dat");
    fixture.prompts.replies = {saved};
    editor().saveCommandsToFile();
    ASSERT_TRUE(QFile::exists(saved));

    // Another set of user commands in the editor, then the saved file back.
    focus(QStringLiteral("MINE"));
    fixture.prompts.replies = {true};
    editor().deleteCommand();
    add(QStringLiteral("OTHER"));
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {saved};
    editor().loadCommandsFromFile();
    EXPECT_EQ(fixture.prompts.asked, QStringList {"open dialog"});
    EXPECT_EQ(userNames(), QStringList {"MINE"});
    EXPECT_EQ(names().size(), 148);
    EXPECT_FALSE(tree().currentIndex().isValid());

    // A file that does not load changes nothing.
    const QString damaged = currentDir() + QStringLiteral("/damaged.dat");
    QFile::copy(saved, damaged);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 40));
    file.close();
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {damaged};
    editor().loadCommandsFromFile();
    ASSERT_EQ(fixture.prompts.asked.size(), 2);
    EXPECT_TRUE(fixture.prompts.asked[1].startsWith(QStringLiteral("error: ")));
    EXPECT_EQ(names().size(), 148);
    EXPECT_EQ(userNames(), QStringList {"MINE"});
    EXPECT_EQ(tree().model()->rowCount(), 148);
}

TEST_F(CommandEditorTest, LoadingRefusesWhatIsNoRegularFileOrTooLargeBeforeReadingIt)
{
    open();
    add(QStringLiteral("MINE"));
    const QString fifo = currentDir() + QStringLiteral("/pipe.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = currentDir() + QStringLiteral("/folder.dat");
    ASSERT_TRUE(QDir(currentDir()).mkdir(QStringLiteral("folder.dat")));
    // Sparse: as large as refused without taking the space.
    const QString large = currentDir() + QStringLiteral("/large.dat");
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024 + 1));
    file.close();
    struct Case
    {
        QString path;
        QString reason;
    } cases[] = {
        {fifo, QStringLiteral("It is not a regular file.")},
        {QStringLiteral("/dev/zero"), QStringLiteral("It is not a regular file.")},
        {folder, qt_error_string(EISDIR)},
        {large, qt_error_string(EFBIG)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fixture.prompts.asked.clear();
        fixture.prompts.replies = {c.path};
        editor().loadCommandsFromFile();
        EXPECT_EQ(fixture.prompts.asked,
                  (QStringList {
                      "open dialog",
                      QStringLiteral("error: Cannot open file \"%1\". %2").arg(c.path, c.reason)}));
        // Nothing changed: the commands and the focus are those from before.
        EXPECT_EQ(userNames(), QStringList {"MINE"});
        EXPECT_EQ(focusedName(), QStringLiteral("MINE"));
    }
    // Saving over the FIFO refuses, says why and leaves it a FIFO.
    fixture.prompts.replies = {fifo};
    try {
        editor().saveCommandsToFile();
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot create file \"%1\". It is not a regular file.").arg(fifo));
    }
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(CommandEditorTest, ClosingAsksAboutTheDescriptionWritesTheDatabaseAndPublishes)
{
    open();
    add(QStringLiteral("MINE"));
    typeDescription(QStringLiteral("My own command."));

    // Cancel keeps the window open and writes nothing.
    fixture.prompts.replies = {Answer::Cancel};
    EXPECT_FALSE(editor().close());
    EXPECT_EQ(fixture.prompts.asked.last(), QStringLiteral("Save changes to 'MINE'?"));
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(QFile::exists(CommandDatabase::fileName()));

    // A database that cannot be written (a folder in its place) is told with the reason, and
    // the user chooses: staying keeps the window open.
    ASSERT_TRUE(QDir(currentDir()).mkdir(CommandDatabase::fileName()));
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {Answer::Yes, false};
    EXPECT_FALSE(editor().close());
    ASSERT_EQ(fixture.prompts.asked.size(), 2);
    const QString question = fixture.prompts.asked[1];
    EXPECT_TRUE(question.startsWith(QStringLiteral("The commands could not be written.\n\n"
                                                   "Cannot create file \"Commands.dat\". ")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("\n\nClose the window anyway? The changes to "
                                                 "the commands will not be saved.")))
        << question.toStdString();
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(paneNames().contains(QStringLiteral("MINE")));
    // Asked again at every try, never held: closing anyway publishes what was edited, writes
    // nothing, and the next close tries again.
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {true};
    EXPECT_TRUE(editor().close());
    EXPECT_EQ(fixture.prompts.asked, QStringList {question});
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(fixture.window->isVisible());
    EXPECT_TRUE(paneNames().contains(QStringLiteral("MINE")));
    EXPECT_TRUE(QFileInfo(CommandDatabase::fileName()).isDir());
    editor().showEditor();
    QCoreApplication::processEvents();

    ASSERT_TRUE(QDir(currentDir()).rmdir(CommandDatabase::fileName()));
    fixture.prompts.asked.clear();
    EXPECT_TRUE(editor().close());
    EXPECT_TRUE(fixture.prompts.asked.isEmpty());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(paneNames().contains(QStringLiteral("MINE")));
    EXPECT_TRUE(reference().completionNames().contains(QStringLiteral("MINE")));

    // The written file holds the command and its description.
    UserCommands users;
    CommandDatabase reread(users);
    ASSERT_EQ(reread.open(), QString());
    const CommandTree &tree = reread.tree();
    const CommandTree::Node *mine = nullptr;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        if (tree.topLevelNode(row)->data.name == QLatin1String("MINE"))
            mine = tree.topLevelNode(row);
    }
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->data.description, QStringLiteral("My own command."));
    EXPECT_EQ(users.snapshot()->names(), QStringList {"MINE"});
}

TEST_F(CommandEditorTest, EndingTheProgramClosesTheEditorFirst)
{
    open();
    add(QStringLiteral("MINE"));
    typeDescription(QStringLiteral("Kept."));

    // Cancel in the editor's question cancels the exit.
    fixture.prompts.replies = {Answer::Cancel};
    EXPECT_FALSE(fixture.window->close());
    EXPECT_TRUE(fixture.window->isVisible());
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(QFile::exists(CommandDatabase::fileName()));

    fixture.prompts.replies = {Answer::Yes};
    EXPECT_TRUE(fixture.window->close());
    EXPECT_FALSE(editor().isVisible());
    ASSERT_TRUE(QFile::exists(CommandDatabase::fileName()));
    fixture.window.reset();

    make();
    EXPECT_TRUE(paneNames().contains(QStringLiteral("MINE")));
    EXPECT_EQ(node(QStringLiteral("MINE"))->data.description, QStringLiteral("Kept."));
}

TEST_F(CommandEditorTest, TheProgramEndsWithoutTheCommandsWhenTheyCannotBeWritten)
{
    open();
    add(QStringLiteral("LOST"));
    // Where the file goes is a folder holding something, so that no user (root neither) can
    // write it or take it away.
    const QString place = CommandDatabase::fileName();
    ASSERT_TRUE(QDir(currentDir()).mkpath(place + QStringLiteral("/inside")));
    const QString question
        = QStringLiteral("End the program anyway? The changes to the commands will be lost.");

    // Staying keeps both windows open; every try asks again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        fixture.prompts.asked.clear();
        fixture.prompts.replies = {false};
        EXPECT_FALSE(fixture.window->close());
        ASSERT_EQ(fixture.prompts.asked.size(), 1);
        EXPECT_TRUE(fixture.prompts.asked[0].startsWith(
            QStringLiteral("The commands could not be written.\n\nCannot create file "
                           "\"Commands.dat\". ")))
            << fixture.prompts.asked[0].toStdString();
        EXPECT_TRUE(fixture.prompts.asked[0].endsWith(question))
            << fixture.prompts.asked[0].toStdString();
        EXPECT_TRUE(editor().isVisible());
        EXPECT_TRUE(fixture.window->isVisible());
    }

    // Ending anyway ends the program; the file's place is left as it was.
    fixture.prompts.asked.clear();
    fixture.prompts.replies = {true};
    EXPECT_TRUE(fixture.window->close());
    EXPECT_EQ(fixture.prompts.asked.size(), 1);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_FALSE(fixture.window->isVisible());
    EXPECT_TRUE(QFileInfo(place).isDir());
    fixture.window.reset();

    ASSERT_TRUE(QDir(place).removeRecursively());
    make();
    EXPECT_FALSE(paneNames().contains(QStringLiteral("LOST")));
}

TEST_F(CommandEditorTest, ADamagedDatabaseIsKeptAsideBeforeItIsWrittenOver)
{
    QByteArray damaged;
    ASSERT_NO_FATAL_FAILURE(writeDamagedDatabase(damaged));

    open();
    ASSERT_EQ(fixture.prompts.asked.size(), 1);
    EXPECT_TRUE(fixture.prompts.asked[0].startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(fixture.prompts.asked[0].contains(QStringLiteral("\"Commands.dat.bak\"")));
    EXPECT_TRUE(paneNames().isEmpty());

    EXPECT_TRUE(editor().close());
    QFile backup(QStringLiteral("Commands.dat.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), damaged);
    // What was read before the fault is published now.
    EXPECT_FALSE(paneNames().isEmpty());
    EXPECT_TRUE(fixture.prompts.asked.last().startsWith(QStringLiteral("info: ")));
}

// A backup of the user's own under the name stays: the damaged file goes to the next free name,
// and both the box at start-up and the notice at the close name that one.
TEST_F(CommandEditorTest, ADamagedDatabaseIsKeptUnderAFreeNameBesideTheUsersBackup)
{
    QByteArray damaged;
    ASSERT_NO_FATAL_FAILURE(writeDamagedDatabase(damaged));
    const auto readFile = [](const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QFile users(QStringLiteral("Commands.dat.bak"));
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write("the user's own copy");
    users.close();

    open();
    ASSERT_EQ(fixture.prompts.asked.size(), 1);
    EXPECT_TRUE(fixture.prompts.asked[0].endsWith(
        QStringLiteral("\n\nThe damaged file will be kept as \"Commands.dat.bak1\" when the "
                       "commands are next saved.")))
        << fixture.prompts.asked[0].toStdString();

    EXPECT_TRUE(editor().close());
    EXPECT_EQ(fixture.prompts.asked.last(),
              QStringLiteral("info: The file \"Commands.dat\" could not be read when the program "
                             "started; it was kept as \"Commands.dat.bak1\"."));
    EXPECT_EQ(readFile(QStringLiteral("Commands.dat.bak1")), damaged);
    EXPECT_EQ(readFile(QStringLiteral("Commands.dat.bak")), QByteArray("the user's own copy"));
}

} // namespace
