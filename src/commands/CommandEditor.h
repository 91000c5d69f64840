#pragma once

#include "base/SettingsValues.h"
#include "commands/CommandRecord.h"
#include "commands/CommandsView.h"
#include "commands/ToolEditorWindow.h"
#include "widgets/ActionTable.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace quillon {

class CommandEditorModel;
class CommandNameDelegate;
class CommandReference;
class HighlighterAttributes;
class Prompts;
class ScriptEditor;

// The tree of the command editor: check boxes, in-place renaming of user commands, and the
// incremental search of the command panes. A focus change may be refused (see CommandEditor).
class CommandEditorTree : public QTreeView
{
    Q_OBJECT

public:
    explicit CommandEditorTree(QWidget *parent = nullptr);

    void keyboardSearch(const QString &search) override;
    bool isEditing() const { return state() == EditingState; }
    using QTreeView::edit;

Q_SIGNALS:
    // A double click anywhere in the tree (the view's own signal needs a row under the mouse).
    void doubleClickedAnywhere();
    void editStarted(const QModelIndex &index);
    // hint is the delegate's: RevertModelCache when the edit was cancelled with Escape.
    void editEnded(QAbstractItemDelegate::EndEditHint hint);
    void focusLost();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A row as it was on screen.
    struct ShownRow
    {
        QRect rect;
        QPersistentModelIndex index;
    };

    CommandSearch m_search;
    // The rows on screen when a mouse press into the tree ended a rename. The press itself comes
    // only after the new name was committed, sorted and scrolled to: it is meant for the row that
    // was under the pointer before. Kept for that one press.
    std::vector<ShownRow> m_rowsBeforeCommit;
    // The press was taken here: its release is not the view's click.
    bool m_pressTaken = false;
};

// What the command editor works with, from the window that makes it.
struct CommandEditorSetup
{
    CommandReference &reference;
    // The colours of the description's script text and of the command names.
    HighlighterAttributes &attributes;
    Prompts &prompts;
    // The font of the program's script editor, which the description takes each time the window
    // is shown; none (or no function) keeps the font it has.
    std::function<std::optional<FontSetting>()> scriptFont;
};

// The window in which the user keeps the command reference: adds and deletes his own commands,
// hides and shows any command, renames his own commands and writes the description of any.
// It opens the database when it is created and lives as long as the window that made it (its
// parent, over which it is centred); closing only hides it, after writing "Commands.dat" and
// publishing the commands.
class CommandEditor : public ToolEditorWindow
{
    Q_OBJECT

public:
    // Opens the database; a damaged file is told, and nothing is focused or published then.
    CommandEditor(const CommandEditorSetup &setup, QWidget *parent);
    ~CommandEditor() override;

    ScriptEditor *descriptionEditor() const { return m_description; }
    CommandEditorTree *commandTree() const { return m_tree; }
    QMenu *treeMenu() const { return m_treeMenu; }
    QMenu *descriptionMenu() const { return m_descriptionMenu; }
    // The window's actions (commands/CommandEditorActions.h), made from its table.
    const ActionTable &actionTable() const { return *m_actions; }
    // An action by its object name; null when unknown.
    QAction *action(const QString &name) const { return m_actions->find(name); }
    CommandNameDelegate &nameDelegate() const { return *m_delegate; }

    // The focused command; null when none is focused.
    CommandTree::Node *focusedCommand() const;
    // Focuses and selects a command (the focus change, with its question, runs); false when the
    // question was cancelled.
    bool focusCommand(const CommandTree::Node *node);
    // Whether the description was edited since it was last loaded, stored or dropped.
    bool descriptionModified() const;
    // True while an in-place edit of a user command's name is in progress.
    bool isRenaming() const { return m_renaming; }

    void addCommand();
    void deleteCommand();
    // Starts the in-place edit of the focused command's name (user commands only).
    void renameCommand();
    // Stores the description editor's text into the focused command.
    void saveDescription();
    // A double click: the focused command changes between shown and hidden.
    void toggleFocusedShown();
    void loadCommandsFromFile();
    void saveCommandsToFile();

    // The name typed into the in-place editor was confirmed (from the tree's model).
    void confirmRename(CommandTree::Node *node, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    // The close: asks about an unsaved description, writes "Commands.dat", publishes.
    bool settleBeforeClose() override;
    QString storeFile() override;
    QString fileContents() const override;
    void publish() override;
    void storeText() override { saveDescription(); }
    void toggleComment() override;

private:
    void createActions();
    void createLayout();
    void connectTree();
    void open();
    // The focus is about to move from one node to another: asks about an unsaved description.
    bool allowFocusChange(const QModelIndex &from, const QModelIndex &to);
    void focusChanged(const QModelIndex &current);
    // Asks "Save changes to '<name>'?" for an edited description; false on Cancel.
    bool settleDescription(const CommandTree::Node *node);
    void setHeight(const QModelIndex &index, quint16 height);
    void resetHeights();
    // The user commands changed: the description and the names take their new colours.
    void userCommandsChanged();
    void updateTreeMenu();

    CommandReference &m_reference;
    HighlighterAttributes &m_attributes;
    std::function<std::optional<FontSetting>()> m_scriptFont;
    CommandEditorModel *m_model = nullptr;
    CommandNameDelegate *m_delegate = nullptr;
    CommandEditorTree *m_tree = nullptr;
    ScriptEditor *m_description = nullptr;
    QMenu *m_treeMenu = nullptr;
    QMenu *m_descriptionMenu = nullptr;
    std::unique_ptr<ActionTable> m_actions;
    bool m_renaming = false;
};

} // namespace quillon
