#pragma once

#include "widgets/ActionTable.h"

#include <QItemSelectionModel>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QGroupBox;
class QMenu;
class QVBoxLayout;
class QWidget;

namespace quillon {

class HighlighterAttributes;
class Prompts;
class ScriptEditor;
class TreeModel;

// What the command editor and the snippet editor share: the frame of the window (a File menu,
// a script editor on the left and a tree on the right behind a splitter, an OK button that
// closes the window), the script editor's edit actions and popup menu, showing the window over
// the one that made it, and the questions about unsaved text and about a file that could not be
// written when the window closes.

// The window flags of the tool editors: windows owned by the window that made them, so that they
// stay above it (a click into the script, to place the caret for an insertion, must not bury
// them), with the minimise and maximise buttons of a main window. The window system knows only
// dialogs as owned windows.
inline constexpr Qt::WindowFlags ownedToolWindowFlags
    = Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// The names of the actions the script editor's popup menu holds, in its order.
struct ToolEditorActions
{
    ActionName fileSave;
    ActionName fileLoad;
    ActionName cut, copy, paste, selectAll, del, toggleComment;
};

struct ToolEditorLayout
{
    const char *editorBox; // caption of the group holding the script editor
    const char *editorName; // the script editor's object name
    const char *treeBox; // caption of the group holding the tree
    int treeWidth; // the tree group's width at first
};

// The parts of the frame that the window fills in.
struct ToolEditorFrame
{
    ScriptEditor *editor = nullptr;
    QMenu *editorMenu = nullptr;
    QGroupBox *editorBox = nullptr;
    QVBoxLayout *editorLayout = nullptr; // the editor is in it; rows go below
    QGroupBox *treeBox = nullptr;
    QVBoxLayout *treeLayout = nullptr; // empty
};

// Builds the frame into window, whose event filter sees the script editor's events (for the
// key preview and the popup menu). The editor has a lexer over attributes. The edit actions
// replay their shortcut into the focused editor, the comment toggle works on the editor.
ToolEditorFrame buildToolEditorFrame(QWidget &window, const ActionTable &actions,
                                     const ToolEditorActions &names, const ToolEditorLayout &layout,
                                     HighlighterAttributes &attributes);

// The selection model of the editors' trees, whose focus changes may be refused (the question
// about unsaved text answered Cancel): the focused row then stays, and no other row gets
// selected, as a click on a row would otherwise select it all the same. The program's own
// selection of a row that does not take the focus goes through selectAside.
class RefusableSelectionModel : public QItemSelectionModel
{
public:
    using Allow = std::function<bool(const QModelIndex &from, const QModelIndex &to)>;

    RefusableSelectionModel(QAbstractItemModel *model, Allow allow);

    void setCurrentIndex(const QModelIndex &index,
                         QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;
    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;
    // Selects index alone, the focus staying where it is.
    void selectAside(const QModelIndex &index);

private:
    Allow m_allow;
};

// The nodes of the view's tree carry their selected state, which the files keep; a reset of
// the model, which forgets the selection without a word, clears it. A change of the selection
// repaints the view.
void keepSelectionInNodes(QAbstractItemView &view, TreeModel &model);

// The editor's text of name was changed: asks "Save changes to '<name>'?". Yes runs store, No
// runs drop; false on Cancel.
bool settleChanges(Prompts &prompts, QWidget *window, const QString &name,
                   const std::function<void()> &store, const std::function<void()> &drop);

// The window that the command editor and the snippet editor are: the frame above, owned by the
// window that made it (its parent), shown over it and hidden when closed. It keeps the modified
// flag of the text its script editor edits, sees every key pressed in the window first (the key
// preview: Ctrl+S stores the text, Ctrl+/ toggles the comment, the editor's popup menu), and
// closes always the same way: the question about unsaved text, the window's file written (when
// it cannot be, the user may close all the same), its data published to the main window, a
// notice about a damaged file set aside, then closed().
class ToolEditorWindow : public QWidget
{
    Q_OBJECT

public:
    // Shows the window in front, over the middle of the window that made it.
    void showEditor();
    // Closes the window because the program ends; when its file cannot be written, the user may
    // end without it. False when the window stays open (the program goes on).
    bool closeForProgramEnd();

Q_SIGNALS:
    // The window closed, after writing its file and publishing its data: the window it was
    // opened from is to be shown.
    void closed();

protected:
    ToolEditorWindow(Prompts &prompts, QWidget *parent);

    // Builds the frame (buildToolEditorFrame); its script editor holds the text the window edits.
    ToolEditorFrame buildFrame(const ActionTable &actions, const ToolEditorActions &names,
                               const ToolEditorLayout &layout, HighlighterAttributes &attributes);

    // Whether the text was changed since it was last set afresh, stored or dropped. The editor's
    // own flag starts again whenever the program sets its text; the part kept here outlives that.
    bool textModified() const;
    void clearModified();
    // Sets the text; the modified flag stays as it was.
    void setTextKeepingModified(const QString &text);
    // Puts back a modified flag remembered before it was cleared.
    void restoreModified(bool modified);

    // Runs handler, showing what it throws.
    bool guarded(const std::function<void()> &handler);

    // What the close asks of the window: the question about unsaved text (false keeps the window
    // open); the window's file written (throws Error; returns a notice to show, or ""), with the
    // name of what it holds for the messages; the data published to the main window.
    virtual bool settleBeforeClose() = 0;
    virtual QString storeFile() = 0;
    virtual QString fileContents() const = 0;
    virtual void publish() = 0;
    // What the key preview runs: Ctrl+S and Ctrl+/.
    virtual void storeText() = 0;
    virtual void toggleComment() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Prompts &m_prompts;

private:
    ScriptEditor *m_editor = nullptr;
    QMenu *m_editorMenu = nullptr;
    bool m_previewing = false;
    // Set while the window closes because the program ends.
    bool m_endingProgram = false;
    bool m_keptModified = false;
};

} // namespace quillon
