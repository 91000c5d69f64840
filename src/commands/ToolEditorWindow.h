#pragma once

#include "widgets/ActionTable.h"

#include <QItemSelectionModel>
#include <QString>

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

// Shows window in front, over the middle of the window that made it.
void showOverOwner(QWidget &window);

// The editor's text of name was changed: asks "Save changes to '<name>'?". Yes runs store, No
// runs drop; false on Cancel.
bool settleChanges(Prompts &prompts, QWidget *window, const QString &name,
                   const std::function<void()> &store, const std::function<void()> &drop);

// Closes window with ending set meanwhile (the window's close then knows that the program
// ends); false when it stayed open.
bool closeForProgramEnd(QWidget &window, bool &ending);

// What window (its file holding "the <what>") could not write when it closed, with message:
// asks whether to close it (or end the program) all the same. A file that cannot be written must
// not keep the window, or the program, open for good.
bool closeDespiteFailedWrite(Prompts &prompts, QWidget *window, const QString &what,
                             const QString &message, bool endingProgram);

} // namespace quillon
