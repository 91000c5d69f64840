#pragma once

#include "commands/ToolEditorWindow.h"
#include "tools/SnippetTree.h"
#include "widgets/ActionTable.h"

#include <QAbstractItemDelegate>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;

namespace quillon {

class HighlighterAttributes;
class Prompts;
class RefusableSelectionModel;
class ScriptEditor;
class SnippetModel;
class UserCommands;

// The snippet editor's actions by name.
namespace snippetEditorActions {
inline constexpr ActionName fileSaveSnippets {"FileSaveSnippets"};
inline constexpr ActionName fileLoadSnippets {"FileLoadSnippets"};
inline constexpr ActionName addSnippet {"AddSnippet1"};
inline constexpr ActionName addGroup {"AddGroup1"};
inline constexpr ActionName deleteItem {"DeleteItem1"};
inline constexpr ActionName renameItem {"RenameItem1"};
inline constexpr ActionName editCut {"EditCut1"};
inline constexpr ActionName editCopy {"EditCopy1"};
inline constexpr ActionName editPaste {"EditPaste1"};
inline constexpr ActionName editSelectAll {"EditSelectAll1"};
inline constexpr ActionName editDelete {"EditDelete1"};
inline constexpr ActionName toggleComment {"ToggleComment1"};
} // namespace snippetEditorActions

// The snippet editor's tree: in-place renaming, a release over empty space drops the focus, and
// rows are moved by dragging them within the tree.
class SnippetEditorTree : public QTreeView
{
    Q_OBJECT

public:
    explicit SnippetEditorTree(QWidget *parent = nullptr);
    using QTreeView::edit;

Q_SIGNALS:
    void releasedOnEmptySpace();
    void editEnded(QAbstractItemDelegate::EndEditHint hint);
    // A row was dropped: target is invalid for empty space.
    void dropped(const QModelIndex &target, int mode);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// What the snippet editor works with, from the window that makes it.
struct SnippetEditorSetup
{
    Prompts &prompts;
    HighlighterAttributes &attributes;
    const UserCommands *userCommands = nullptr;
    // The tree's sort switch as the settings keep it: read when the snippets are opened (given
    // as it is now), written when the editor closes (a failure is shown).
    std::function<bool(bool)> loadSorted;
    std::function<void(bool)> saveSorted;
    // The main script editor, whose settings the code editor copies each time it is shown; null
    // while no document is open.
    std::function<ScriptEditor *()> mainEditor;
    // The main window's one insertion routine.
    std::function<void(const QString &)> insertText;
    // The tree is to be mirrored into the main window's Snippets pane (startUp: at creation).
    std::function<void(SnippetTree &, bool startUp)> mirror;
};

// The window in which the user keeps his code snippets. It opens "CodeSnippets.dat" when it is
// created and lives as long as the window that made it; closing only hides it, after writing the
// file and mirroring the tree into the main window's pane.
class SnippetEditor : public ToolEditorWindow
{
    Q_OBJECT

public:
    SnippetEditor(const SnippetEditorSetup &setup, QWidget *parent);
    ~SnippetEditor() override;

    SnippetTree &tree() { return m_library.tree(); }
    ScriptEditor *codeEditor() const { return m_code; }
    SnippetEditorTree *treeView() const { return m_tree; }
    QAction *action(const QString &name) const { return m_actions->find(name); }
    QMenu *treeMenu() const { return m_treeMenu; }
    QMenu *codeMenu() const { return m_codeMenu; }
    QCheckBox *autoSaveBox() const { return m_autoSave; }
    QCheckBox *sortBox() const { return m_sort; }
    QPushButton *saveButton() const { return m_btnSave; }
    QPushButton *insertButton() const { return m_btnInsert; }

    SnippetNode *focusedNode() const;
    // Focuses and selects a node (null: none), with the question about unsaved code; false when
    // it was cancelled.
    bool focusNode(const TreeNode *node);
    bool codeModified() const;

    void addSnippet();
    void addGroup();
    void deleteItem();
    void renameItem();
    void saveSnippet();
    void saveAs();
    void loadScript();
    void insertCode();
    void saveSnippetsToFile();
    void loadSnippetsFromFile();
    void setSorted(bool sorted);
    // The drop of the focused node at target (null: empty space).
    void dropFocused(TreeNode *target, DropMode mode);
    // The in-place edit confirmed text as the node's name.
    void confirmRename(SnippetNode *node, const QString &text);
    // Whether the main window has a document open: "Insert Code At Cursor" works only then.
    void setDocumentOpen(bool open);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The close: asks about unsaved code, writes the Sorted setting and "CodeSnippets.dat",
    // mirrors the tree into the main window's pane.
    bool settleBeforeClose() override { return confirmSaveSnippet(); }
    QString storeFile() override;
    QString fileContents() const override;
    void publish() override;
    void storeText() override { saveSnippet(); }
    void toggleComment() override;

private:
    void createActions();
    void createLayout();
    void connectTree();
    void open();
    bool allowFocusChange(const QModelIndex &from);
    void focusChanged(const QModelIndex &current);
    // Unsaved code of node: auto-saved, or the question; false on Cancel.
    bool settle(const SnippetNode *node);
    bool confirmSaveSnippet();
    void showNodeCode(const SnippetNode *node);
    void setCodeEnabled(bool enabled);
    // Runs change (which may add, remove or move nodes) and puts the view back: expanded groups,
    // and the focus on keep without a question.
    void restructure(const std::function<void()> &change, const TreeNode *keep);
    void applyExpanded();
    void sortNow();
    void placeSortBox();
    void startEdit(SnippetNode *node);

    HighlighterAttributes &m_attributes;
    std::function<bool(bool)> m_loadSorted;
    std::function<void(bool)> m_saveSorted;
    std::function<ScriptEditor *()> m_mainEditor;
    std::function<void(const QString &)> m_insertText;
    std::function<void(SnippetTree &, bool)> m_mirror;
    SnippetLibrary m_library;
    SnippetModel *m_model = nullptr;
    SnippetEditorTree *m_tree = nullptr;
    RefusableSelectionModel *m_selection = nullptr;
    ScriptEditor *m_code = nullptr;
    QCheckBox *m_autoSave = nullptr;
    QCheckBox *m_sort = nullptr;
    QGroupBox *m_treeBox = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnInsert = nullptr;
    QMenu *m_treeMenu = nullptr;
    QMenu *m_codeMenu = nullptr;
    std::unique_ptr<ActionTable> m_actions;
    bool m_silent = false; // focus moves of the program's own that ask nothing
};

} // namespace quillon
