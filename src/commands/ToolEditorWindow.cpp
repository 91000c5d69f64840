/*
 * Builds the common frame of the tool editor windows and carries their shared close and key
 * handling. buildToolEditorFrame lays out a File menu, a splitter holding the script editor and a
 * tree box, and an OK button that closes the window; ToolEditorWindow keeps the editor and its
 * context menu from it. RefusableSelectionModel lets a callback refuse a change of current row and
 * allows selecting only the current row, and keepSelectionInNodes mirrors the view's selection
 * into the nodes' Selected bits. Closing runs settleBeforeClose, storeFile, publish and the closed
 * signal in that order, and a failed write can still close after a prompt.
 */
#include "commands/ToolEditorWindow.h"

#include "base/Error.h"
#include "commands/NodeTree.h"
#include "commands/TreeModel.h"
#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "widgets/Guard.h"
#include "widgets/Prompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWindow>

namespace quillon {

ToolEditorFrame buildToolEditorFrame(QWidget &window, const ActionTable &actions,
                                     const ToolEditorActions &names, const ToolEditorLayout &layout,
                                     HighlighterAttributes &attributes)
{
    ToolEditorFrame frame;
    auto *root = new QVBoxLayout(&window);
    root->setContentsMargins(4, 4, 4, 4);

    auto *menuBar = new QMenuBar(&window);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    actions.addTo(*file, {names.fileSave, names.fileLoad});
    root->setMenuBar(menuBar);

    auto *splitter = new QSplitter(Qt::Horizontal, &window);
    // Neither the editor nor the tree pane can be collapsed to zero width.
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter, 1);

    frame.editorBox = new QGroupBox(QString::fromUtf8(layout.editorBox), splitter);
    frame.editorLayout = new QVBoxLayout(frame.editorBox);
    frame.editor = new ScriptEditor(frame.editorBox);
    frame.editor->setObjectName(QString::fromUtf8(layout.editorName));
    frame.editor->setLexer(new ScriptLexer(&attributes, frame.editor));
    // The window sees the editor's and its viewport's events in eventFilter, where
    // previewToolWindowEvent gets them first.
    frame.editor->installEventFilter(&window);
    frame.editor->viewport()->installEventFilter(&window);
    frame.editorLayout->addWidget(frame.editor, 1);

    // The edit actions feed their shortcut to the focused editor, whose bindings decide.
    for (ActionName name : {names.cut, names.copy, names.paste, names.selectAll, names.del}) {
        QAction *a = &actions[name];
        // The action is read when triggered, so a shortcut changed later is the one replayed to
        // the focused editor.
        actions.bind(name, [&window, a] { replayActionShortCut(&window, a->shortcut()); });
    }
    ScriptEditor *editor = frame.editor;
    actions.bind(names.toggleComment, [editor] { toggleLineComment(*editor); });
    // Parented to the editor, so it is deleted together with it.
    frame.editorMenu = new QMenu(frame.editor);
    actions.addTo(*frame.editorMenu,
                  {names.cut, names.copy, names.paste, names.selectAll, names.del, separatorEntry,
                   names.toggleComment});

    frame.treeBox = new QGroupBox(QString::fromUtf8(layout.treeBox), splitter);
    frame.treeLayout = new QVBoxLayout(frame.treeBox);

    splitter->addWidget(frame.editorBox);
    splitter->addWidget(frame.treeBox);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // Extra width goes to the editor; with an 800-pixel window and a treeWidth of 250, the panes
    // start at 550 and 250.
    splitter->setSizes({window.width() - layout.treeWidth, layout.treeWidth});

    auto *bottom = new QHBoxLayout;
    auto *btnOK = new QPushButton(QStringLiteral("OK"), &window);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK goes through close(), so closeEvent with its save steps still decides.
    QObject::connect(btnOK, &QPushButton::clicked, &window, &QWidget::close);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    root->addLayout(bottom);
    return frame;
}

RefusableSelectionModel::RefusableSelectionModel(QAbstractItemModel *model, Allow allow)
    : QItemSelectionModel(model)
    , m_allow(std::move(allow))
{ }

void RefusableSelectionModel::setCurrentIndex(const QModelIndex &index,
                                              QItemSelectionModel::SelectionFlags command)
{
    // Re-setting the same index never asks; a refusal returns before the base call, so the current
    // index stays where it was.
    if (index != currentIndex() && !m_allow(currentIndex(), index))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void RefusableSelectionModel::select(const QItemSelection &selection,
                                     QItemSelectionModel::SelectionFlags command)
{
    // The selection follows the focus: a row that did not get the focus is not selected.
    if ((command & QItemSelectionModel::Select) && !selection.isEmpty()
        && !selection.contains(currentIndex()))
        return;
    QItemSelectionModel::select(selection, command);
}

void RefusableSelectionModel::selectAside(const QModelIndex &index)
{
    // Calls the base directly, bypassing the filter in select(), so a row can be selected without
    // being current.
    QItemSelectionModel::select(QItemSelection(index, index), QItemSelectionModel::ClearAndSelect);
}

void keepSelectionInNodes(QAbstractItemView &view, TreeModel &model)
{
    QObject::connect(
        view.selectionModel(), &QItemSelectionModel::selectionChanged, &model,
        [&view, &model](const QItemSelection &selected, const QItemSelection &deselected) {
            // Deselected rows are handled first, so a row listed in both ends up selected.
            for (const QModelIndex &index : deselected.indexes()) {
                if (TreeNode *node = model.nodeAt(index))
                    node->setState(NodeState::Selected, false);
            }
            for (const QModelIndex &index : selected.indexes()) {
                if (TreeNode *node = model.nodeAt(index))
                    node->setState(NodeState::Selected, true);
            }
            view.viewport()->update();
        });
    // A selection model reset clears its selection without emitting selectionChanged, so the bits
    // are cleared here, before the reset, or nodes would stay marked.
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, &model, [&model] {
        const NodeTree &tree = model.tree();
        // Clears every node at all levels, not just the visible rows.
        for (TreeNode *node = tree.nextNode(nullptr); node; node = tree.nextNode(node))
            node->setState(NodeState::Selected, false);
    });
}

bool settleChanges(Prompts &prompts, QWidget *window, const QString &name,
                   const std::function<void()> &store, const std::function<void()> &drop)
{
    // Only Cancel returns false so that the caller can stay open; Yes runs store and No runs drop
    // before returning true.
    switch (prompts.askYesNoCancel(window, QStringLiteral("Save changes to '%1'?").arg(name))) {
    case Prompts::Answer::Cancel:
        return false;
    case Prompts::Answer::Yes:
        store();
        break;
    case Prompts::Answer::No:
        drop();
        break;
    }
    return true;
}

namespace {

// What window (its file holding "the <what>") could not write when it closed, with message:
// asks whether to close it (or end the program) all the same. A file that cannot be written must
// not keep the window, or the program, open for good.
bool closeDespiteFailedWrite(Prompts &prompts, QWidget *window, const QString &what,
                             const QString &message, bool endingProgram)
{
    // Program-end wording warns that the changes are lost, window-close wording that they are not
    // saved.
    const QString question = endingProgram
        ? QStringLiteral("The %1 could not be written.\n\n%2\n\nEnd the program anyway? The "
                         "changes to the %1 will be lost.")
        : QStringLiteral("The %1 could not be written.\n\n%2\n\nClose the window anyway? The "
                         "changes to the %1 will not be saved.");
    return prompts.askYesNo(window, question.arg(what, message), true);
}

} // namespace

ToolEditorWindow::ToolEditorWindow(Prompts &prompts, QWidget *parent)
    : QWidget(parent, ownedToolWindowFlags)
    , m_prompts(prompts)
{ }

ToolEditorFrame ToolEditorWindow::buildFrame(const ActionTable &actions,
                                             const ToolEditorActions &names,
                                             const ToolEditorLayout &layout,
                                             HighlighterAttributes &attributes)
{
    // The editor and menu pointers are kept for textModified and eventFilter.
    const ToolEditorFrame frame = buildToolEditorFrame(*this, actions, names, layout, attributes);
    m_editor = frame.editor;
    m_editorMenu = frame.editorMenu;
    return frame;
}

void ToolEditorWindow::showEditor()
{
    // Centres on the owner window only when there is one; otherwise the position is left as it is.
    if (const QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

bool ToolEditorWindow::closeForProgramEnd()
{
    // The flag is true only during this close call, so closeEvent picks the program-end wording;
    // it is reset whether or not the window closed.
    m_endingProgram = true;
    const bool closed = close();
    m_endingProgram = false;
    return closed;
}

bool ToolEditorWindow::textModified() const
{
    // Counts a change carried over by setTextKeepingModified as well as the editor's own state.
    return m_keptModified || m_editor->isModified();
}

void ToolEditorWindow::clearModified()
{
    m_keptModified = false;
    // Marks the editor's current text as the unmodified state.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
}

void ToolEditorWindow::setTextKeepingModified(const QString &text)
{
    // The state from before the text is replaced is kept, so textModified still reports an earlier
    // change.
    m_keptModified = textModified();
    m_editor->setAllText(text);
}

void ToolEditorWindow::restoreModified(bool modified)
{
    m_keptModified = modified;
}

bool ToolEditorWindow::guarded(const std::function<void()> &handler)
{
    return runGuarded(m_prompts, this, handler);
}

void ToolEditorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A native window handle may not exist before showing; m_previewing keeps the filter from
    // being installed twice across later shows.
    if (QWindow *window = windowHandle(); window && !m_previewing) {
        // Every key pressed in the window passes here first.
        window->installEventFilter(this);
        m_previewing = true;
    }
}

void ToolEditorWindow::closeEvent(QCloseEvent *event)
{
    // Refusal, such as a cancelled save question, keeps the window open.
    if (!settleBeforeClose()) {
        event->ignore();
        return;
    }
    QString notice;
    try {
        // storeFile's notice is shown only after the window has closed.
        notice = storeFile();
    } catch (const Error &e) {
        // Declining keeps the window open; accepting closes it without the file written.
        if (!closeDespiteFailedWrite(m_prompts, this, fileContents(), e.message(),
                                     m_endingProgram)) {
            event->ignore();
            return;
        }
    }
    // publish runs even after a failed write that the user chose to close despite.
    guarded([this] { publish(); });
    if (!notice.isEmpty())
        m_prompts.showInfo(parentWidget(), notice);
    // Emitted only on the path that accepts the close.
    emit closed();
    event->accept();
}

bool ToolEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Passes the editor, its menu and callbacks for toggling comments and storing the text; true
    // means the event is consumed and goes no further.
    if (previewToolWindowEvent(
            *this, watched, event, m_editor, m_editorMenu, [this] { toggleComment(); },
            [this] { guarded([this] { storeText(); }); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace quillon
