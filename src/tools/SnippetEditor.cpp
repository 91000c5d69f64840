/*
 * A window for editing a tree of code snippets: the tree view on the right lists the library's
 * groups and snippets, and the script editor on the left holds the code of the focused snippet. A
 * change of focus first passes through a refusable selection model, which calls allowFocusChange
 * so that settle can save, discard or keep the unsaved code; focusChanged then loads the new
 * node's code with showNodeCode. Every change to the tree's structure runs through restructure,
 * which reloads the model with m_silent set so that the focus changes it causes neither ask about
 * nor reload the code, then reapplies expansion and puts the focus back. A drag inside the tree
 * carries only a marker type: the dragged node is always the focused one, and the editor moves it
 * in the tree itself.
 */
#include "tools/SnippetEditor.h"

#include "base/Error.h"
#include "base/ScriptFile.h"
#include "commands/ToolEditorWindow.h"
#include "commands/TreeModel.h"
#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "platform/KeyCodes.h"
#include "tools/SnippetsPane.h"
#include "widgets/ActionIcons.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quillon {

namespace {

// The type of a row moved within the snippet editor's tree; nothing else takes it.
const QString moveMimeType = QStringLiteral("application/x-quillon-snippet-move");

// The snippet data file, for saving and loading the whole tree; saving appends "dat" by default.
const QString dataFilter = QStringLiteral("Code Snippet Data File (*.dat);;All Files (*)");
// The script files that Load reads into a new snippet.
const QString scriptFilter
    = QStringLiteral("Vell Script File (*.txt *.vsc *.vse);;Text File (*.txt);;Vell Script "
                     "(*.vsc);;Quillon (*.vse);;Any File (*)");

using E = ActionEntry;
constexpr auto none = ActionEntry::noKey;
constexpr auto ctrl = Qt::ControlModifier;

// The file actions name their images, the edit actions carry the usual Ctrl shortcuts and Delete,
// flagged ChildrenShortcut, and toggle comment takes Ctrl with the keypad's slash.
constexpr ActionEntry entries[] = {
    {snippetEditorActions::fileSaveSnippets, "&Save Code Snippets to File", none, "", 0,
     "FileSave1"},
    {snippetEditorActions::fileLoadSnippets, "&Load Code Snippets from File", none, "", 0,
     "FileOpen1"},
    {snippetEditorActions::addSnippet, "Add &Code Snippet", none},
    {snippetEditorActions::addGroup, "Add &Group", none},
    {snippetEditorActions::deleteItem, "&Delete", none},
    {snippetEditorActions::renameItem, "&Rename", none},
    {snippetEditorActions::editCut, "C&ut", ctrl | Qt::Key_X, "", E::ChildrenShortcut},
    {snippetEditorActions::editCopy, "C&opy", ctrl | Qt::Key_C, "", E::ChildrenShortcut},
    {snippetEditorActions::editPaste, "&Paste", ctrl | Qt::Key_V, "", E::ChildrenShortcut},
    {snippetEditorActions::editSelectAll, "Select &All", ctrl | Qt::Key_A, "", E::ChildrenShortcut},
    {snippetEditorActions::editDelete, "&Delete", Qt::Key_Delete, "", E::ChildrenShortcut},
    {snippetEditorActions::toggleComment, "Toggle &Comment",
     ctrl | Qt::KeypadModifier | Qt::Key_Slash},
};

} // namespace

// The snippet tree as the editor shows it: names, folder images for groups, editable names and
// rows that can be dragged.
class SnippetModel : public TreeModel
{
public:
    // Each row's display name is the node's data name, through the lambda handed to TreeModel; the
    // owner takes the renames and is the model's parent.
    SnippetModel(SnippetTree &tree, SnippetEditor &owner)
        : TreeModel(
            tree, [](const TreeNode &node) { return SnippetTree::node(node).data.name; }, &owner)
        , m_owner(owner)
    { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *node = nodeAt(index);
        // An index with no node behind it has no data.
        if (!node)
            return {};
        // The in-place editor starts from the bare name.
        if (role == Qt::EditRole)
            return SnippetTree::node(node)->data.name;
        // Only groups have an image: an open folder while the node is Expanded, a closed one
        // otherwise.
        if (role == Qt::DecorationRole) {
            if (!isGroup(node))
                return {};
            return actionIcon(node->hasState(NodeState::Expanded) ? QStringLiteral("FileOpen1")
                                                                  : QStringLiteral("FileClose1"));
        }
        return TreeModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The root, reached through an index with no node, only takes drops, so a row can be
        // dropped onto the tree's empty space.
        if (!nodeAt(index))
            return Qt::ItemIsDropEnabled;
        return TreeModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
            | Qt::ItemIsDropEnabled;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TreeNode *node = nodeAt(index);
        if (!node || role != Qt::EditRole)
            return false;
        // Every edit of a name goes to the owner, which renames and may re-sort afterwards; the
        // model reports success whatever the owner does with it.
        m_owner.confirmRename(SnippetTree::node(node), value.toString());
        return true;
    }

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {moveMimeType}; }
    // The data is empty: the tree moves the focused node itself, so the type only marks the drag
    // as this tree's own.
    QMimeData *mimeData(const QModelIndexList &) const override
    {
        auto *data = new QMimeData;
        data->setData(moveMimeType, QByteArray());
        return data;
    }

private:
    SnippetEditor &m_owner;
};

// --- the tree ---

SnippetEditorTree::SnippetEditorTree(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a row already selected, or the platform's edit key, starts a rename; a double
    // click toggles a group instead.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The request becomes a signal; connectTree pops up the tree menu on it.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void SnippetEditorTree::mousePressEvent(QMouseEvent *event)
{
    // A press on empty space does nothing by itself: its release asks to drop the focus, and
    // only when that is not cancelled does the selection go (the view would clear it at once).
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SnippetEditorTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // After the view has handled the release; connectTree then tries to drop the focus and clears
    // the selection only if that is not refused.
    if (!indexAt(event->position().toPoint()).isValid())
        emit releasedOnEmptySpace();
}

void SnippetEditorTree::focusInEvent(QFocusEvent *event)
{
    if (currentIndex().isValid()) {
        QTreeView::focusInEvent(event);
        return;
    }
    // No node focused is a state of its own here (a click on empty space, a loaded file): the
    // view would make the first row current when it gets the focus back, so that the next Add
    // would land inside that row.
    QAbstractScrollArea::focusInEvent(event);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Repaints the rows, since the scroll area's handler does not.
    viewport()->update();
}

void SnippetEditorTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // After the view's own handling, toggleChildlessGroup takes care of a group with no children,
    // which QTreeView leaves alone.
    toggleChildlessGroup(*this, event);
}

void SnippetEditorTree::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    // Tells listeners the edit is over, with the view's end-of-edit hint.
    emit editEnded(hint);
}

// The allowed actions are ignored: a drag is always a move, and nothing starts without a focused
// row.
void SnippetEditorTree::startDrag(Qt::DropActions)
{
    // The dragged node is the focused one.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // The drag belongs to the tree; the mime data comes from the model, so it carries the marker
    // type.
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData({current}));
    drag->exec(Qt::MoveAction);
}

void SnippetEditorTree::dragMoveEvent(QDragMoveEvent *event)
{
    // The view first works out the drop indicator and accepts; the checks below may then take that
    // back.
    QTreeView::dragMoveEvent(event);
    // Only this tree's own rows, and never into the dragged node's own subtree.
    const auto *m = static_cast<TreeModel *>(model());
    // acceptsDrop gets the focused node and the node under the pointer, which is null over empty
    // space.
    if (event->source() != this || !event->mimeData()->hasFormat(moveMimeType)
        || !acceptsDrop(m->nodeAt(currentIndex()), m->nodeAt(indexAt(event->position().toPoint()))))
        event->ignore();
}

void SnippetEditorTree::dropEvent(QDropEvent *event)
{
    if (event->source() != this || !event->mimeData()->hasFormat(moveMimeType)) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    // Empty space stays Nowhere; over a row the indicator picks Above, Below or, for a drop on the
    // row itself, OnNode.
    DropMode mode = DropMode::Nowhere;
    if (target.isValid()) {
        switch (dropIndicatorPosition()) {
        case AboveItem:
            mode = DropMode::Above;
            break;
        case BelowItem:
            mode = DropMode::Below;
            break;
        default:
            mode = DropMode::OnNode;
            break;
        }
    }
    // The tree moves the node itself: the view must not remove any row afterwards.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The mode goes out as an int and is cast back to DropMode in connectTree.
    emit dropped(target, int(mode));
}

// --- the window ---

SnippetEditor::SnippetEditor(const SnippetEditorSetup &setup, QWidget *parent)
    : ToolEditorWindow(setup.prompts, parent)
    , m_attributes(setup.attributes)
    , m_loadSorted(setup.loadSorted)
    , m_saveSorted(setup.saveSorted)
    , m_mainEditor(setup.mainEditor)
    , m_insertText(setup.insertText)
    , m_mirror(setup.mirror)
{
    setObjectName(QStringLiteral("fmCodeSnippets"));
    setWindowTitle(QStringLiteral("Code Snippet Editor"));
    resize(744, 416);
    createActions();
    createLayout();
    m_actions->requireHandlers();
    // Only a ScriptLexer learns the user's commands; any other lexer is left as it is.
    if (auto *lexer = qobject_cast<ScriptLexer *>(m_code->lexer()))
        lexer->setUserCommands(setup.userCommands);
    // After the layout, because it connects to m_tree, its selection model and m_model.
    connectTree();
    // Last: opening focuses the first node, and only with the signals connected does focusChanged
    // load that node's code.
    open();
}

SnippetEditor::~SnippetEditor()
{
    // A name still being edited goes with the window, uncommitted: nothing of the model may
    // reach this object any more.
    m_tree->reset();
    // With these connections gone, the tree and its selection model can no longer call back into
    // the window while its children are destroyed.
    disconnect(m_tree->selectionModel(), nullptr, this, nullptr);
    disconnect(m_tree, nullptr, this, nullptr);
    m_code->setLexer(nullptr);
}

void SnippetEditor::createActions()
{
    using namespace snippetEditorActions;
    // No images are set from the table, and the actions are placed on the window.
    m_actions = std::make_unique<ActionTable>(*this, m_prompts, entries, ActionTable::Images::None,
                                              ActionTable::Placement::OnOwner);
    m_actions->bind(fileSaveSnippets, [this] { saveSnippetsToFile(); });
    m_actions->bind(fileLoadSnippets, [this] { loadSnippetsFromFile(); });
    // The qualified action names keep these apart from the member functions of the same names;
    // deleteItem and renameItem call the members by their qualified names for the same reason.
    m_actions->bind(snippetEditorActions::addSnippet, [this] { addSnippet(); });
    m_actions->bind(snippetEditorActions::addGroup, [this] { addGroup(); });
    m_actions->bind(snippetEditorActions::deleteItem, [this] { SnippetEditor::deleteItem(); });
    m_actions->bind(snippetEditorActions::renameItem, [this] { SnippetEditor::renameItem(); });
}

void SnippetEditor::createLayout()
{
    using namespace snippetEditorActions;
    // The shared frame supplies both group boxes, the code editor and its menu; the listed actions
    // are the ones handed to it for the editor side.
    const ToolEditorFrame frame
        = buildFrame(*m_actions,
                     {fileSaveSnippets, fileLoadSnippets, editCut, editCopy, editPaste,
                      editSelectAll, editDelete, snippetEditorActions::toggleComment},
                     {"Code Snippet", "seSnippet", "Code Snippet Tree", 290}, m_attributes);

    // Left: the code of the focused snippet.
    QGroupBox *codeBox = frame.editorBox;
    m_code = frame.editor;
    m_codeMenu = frame.editorMenu;
    auto *codeButtons = new QHBoxLayout;
    codeButtons->setSpacing(2);
    m_autoSave = new QCheckBox(codeBox);
    m_autoSave->setObjectName(QStringLiteral("cbSave"));
    m_autoSave->setToolTip(QStringLiteral("Auto Save"));
    m_btnSave = new QPushButton(QStringLiteral("Save"), codeBox);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    auto *btnSaveAs = new QPushButton(QStringLiteral("Save As..."), codeBox);
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    auto *btnLoad = new QPushButton(QStringLiteral("Load"), codeBox);
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    m_btnInsert = new QPushButton(QStringLiteral("Insert Code At Cursor"), codeBox);
    m_btnInsert->setObjectName(QStringLiteral("btnInsert"));
    codeButtons->addWidget(m_autoSave);
    codeButtons->addWidget(m_btnSave);
    codeButtons->addSpacing(6);
    codeButtons->addWidget(btnSaveAs);
    codeButtons->addWidget(btnLoad);
    codeButtons->addWidget(m_btnInsert);
    codeButtons->addStretch(1);
    frame.editorLayout->addLayout(codeButtons);
    // With Auto Save checked, Save is of no use: settle saves on every focus change by itself.
    // Only user clicks count, not setChecked.
    connect(m_autoSave, &QCheckBox::clicked, this,
            [this](bool checked) { m_btnSave->setEnabled(!checked); });
    // The button handlers run through guarded.
    connect(m_btnSave, &QPushButton::clicked, this, [this] { guarded([this] { saveSnippet(); }); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { guarded([this] { saveAs(); }); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { guarded([this] { loadScript(); }); });
    connect(m_btnInsert, &QPushButton::clicked, this,
            [this] { guarded([this] { insertCode(); }); });

    // Right: the tree.
    QGroupBox *treeBox = frame.treeBox;
    QVBoxLayout *treeLayout = frame.treeLayout;
    // "Sort Tree" sits on the group's top edge, beside its title, where the frame's line runs
    // behind it; it is placed there whenever the group changes its size.
    m_treeBox = treeBox;
    m_sort = new QCheckBox(QStringLiteral("Sort Tree"), treeBox);
    m_sort->setObjectName(QStringLiteral("cbSort"));
    m_sort->setChecked(true);
    // The filled background hides the frame's line where the box covers it.
    m_sort->setAutoFillBackground(true);
    // The filter calls placeSortBox whenever the group is resized or shown.
    treeBox->installEventFilter(this);
    // A click sorts at once through sortNow, which keeps the focused node.
    connect(m_sort, &QCheckBox::clicked, this, [this] { guarded([this] { sortNow(); }); });

    m_tree = new SnippetEditorTree(treeBox);
    m_tree->setObjectName(QStringLiteral("vstSnippets"));
    giveEvenRows(*m_tree);
    m_model = new SnippetModel(m_library.tree(), *this);
    m_tree->setModel(m_model);
    // The lambda gets the index being left; its answer decides whether the current row may change.
    m_selection = new RefusableSelectionModel(
        m_model,
        [this](const QModelIndex &from, const QModelIndex &) { return allowFocusChange(from); });
    m_tree->setSelectionModel(m_selection);
    keepSelectionInNodes(*m_tree, *m_model);
    treeLayout->addWidget(m_tree, 1);
    auto *treeButtons = new QHBoxLayout;
    auto *btnAddGroup = new QPushButton(QStringLiteral("Add Group"), treeBox);
    btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
    auto *btnAddSnippet = new QPushButton(QStringLiteral("Add Code Snippet"), treeBox);
    btnAddSnippet->setObjectName(QStringLiteral("btnAddSnippet"));
    auto *btnDelete = new QPushButton(QStringLiteral("Delete"), treeBox);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    treeButtons->addWidget(btnAddGroup);
    treeButtons->addWidget(btnAddSnippet);
    treeButtons->addWidget(btnDelete);
    treeLayout->addLayout(treeButtons);
    connect(btnAddGroup, &QPushButton::clicked, this, [this] { guarded([this] { addGroup(); }); });
    connect(btnAddSnippet, &QPushButton::clicked, this,
            [this] { guarded([this] { addSnippet(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded([this] { deleteItem(); }); });

    // The context menu belongs to the tree and offers adding, deleting and renaming.
    m_treeMenu = new QMenu(m_tree);
    m_actions->addTo(*m_treeMenu,
                     {snippetEditorActions::addSnippet, snippetEditorActions::addGroup,
                      separatorEntry, snippetEditorActions::deleteItem,
                      snippetEditorActions::renameItem});
}

void SnippetEditor::connectTree()
{
    // Each change of the current row loads that node's code, unless the change is silent.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { guarded([&] { focusChanged(current); }); });
    // Collapsing a group focuses and selects it.
    keepExpansionInNodes(*m_tree, *m_model, [this](const QModelIndex &, TreeNode *node) {
        guarded([&] { focusNode(node); });
    });
    connect(m_tree, &SnippetEditorTree::releasedOnEmptySpace, this, [this] {
        guarded([this] {
            // focusNode(nullptr) comes back true only when the current row really went away; if
            // unsaved code kept the focus, the selection stays as well.
            if (focusNode(nullptr))
                m_tree->selectionModel()->clearSelection();
        });
    });
    connect(m_tree, &SnippetEditorTree::dropped, this, [this](const QModelIndex &target, int mode) {
        guarded([&] { dropFocused(m_model->nodeAt(target), DropMode(mode)); });
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click selects the row under the mouse first.
        const QModelIndex index = m_tree->indexAt(pos);
        if (index.isValid())
            m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // The menu opens over empty space too, with no row focused.
        m_treeMenu->popup(m_tree->viewport()->mapToGlobal(pos));
    });
    // A double click on a group toggles it; QTreeView does so for groups with children.
    m_tree->setExpandsOnDoubleClick(true);
}

void SnippetEditor::open()
{
    // The callback gets the box's current state and returns the one to use, presumably the stored
    // setting.
    if (m_loadSorted)
        m_sort->setChecked(m_loadSorted(m_sort->isChecked()));
    SnippetLibrary::OpenResult opened;
    // The library opens inside reload, so the model is rebuilt around the new tree.
    m_model->reload([&] { opened = m_library.open(); });
    applyExpanded();
    // Without a file, the tree stays empty and nothing else is done.
    if (!opened.found)
        return;
    if (!opened.error.isEmpty()) {
        // A file that fails to open is reported with what will become of it; it is neither sorted
        // nor focused, and nothing is mirrored.
        m_prompts.showError(parentWidget(),
                            opened.error + QStringLiteral("\n\n") + m_library.setAsideForecast());
        return;
    }
    if (m_sort->isChecked())
        restructure([this] { sortSnippets(m_library.tree()); }, nullptr);
    // Focusing the first top-level node loads its code through focusChanged.
    if (m_library.tree().topLevelCount() > 0)
        focusNode(m_library.tree().topLevelNode(0));
    // true on opening; publish passes false.
    if (m_mirror)
        guarded([this] { m_mirror(m_library.tree(), true); });
}

SnippetNode *SnippetEditor::focusedNode() const
{
    TreeNode *node = m_model->nodeAt(m_tree->currentIndex());
    // null when no row is current.
    return node ? SnippetTree::node(node) : nullptr;
}

bool SnippetEditor::focusNode(const TreeNode *node)
{
    const QModelIndex index = m_model->indexOf(node);
    // A null node gives an invalid index with NoUpdate, so the focus goes but the selection stays.
    m_tree->selectionModel()->setCurrentIndex(
        index, node ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    // The selection model can refuse the change, say when the user keeps unsaved code, and then
    // the current row is unchanged and the result is false.
    return m_tree->currentIndex() == index;
}

bool SnippetEditor::codeModified() const
{
    return textModified();
}

bool SnippetEditor::settle(const SnippetNode *node)
{
    // With no node or no change there is nothing to settle, and the focus may go.
    if (!node || !codeModified())
        return true;
    if (m_autoSave->isChecked()) {
        saveSnippet();
        return true;
    }
    // Otherwise the user chooses: save into the node, discard by clearing the modified flag, or
    // keep the focus (false).
    return settleChanges(
        m_prompts, this, node->data.name, [this] { saveSnippet(); }, [this] { clearModified(); });
}

bool SnippetEditor::confirmSaveSnippet()
{
    return settle(focusedNode());
}

bool SnippetEditor::allowFocusChange(const QModelIndex &from)
{
    // During restructure the focus moves without any question.
    if (m_silent)
        return true;
    bool allowed = true;
    // The code goes into the node being left.
    if (const TreeNode *old = m_model->nodeAt(from))
        guarded([&] { allowed = settle(SnippetTree::node(old)); });
    return allowed;
}

void SnippetEditor::focusChanged(const QModelIndex &current)
{
    // The rows are repainted even during a silent change.
    m_tree->viewport()->update();
    // A silent change keeps the editor's text; restructure ends with the same node focused or
    // handles the code itself.
    if (m_silent)
        return;
    const TreeNode *node = m_model->nodeAt(current);
    showNodeCode(node ? SnippetTree::node(node) : nullptr);
}

void SnippetEditor::setCodeEnabled(bool enabled)
{
    m_code->setEnabled(enabled);
    EditorOptions options = m_code->options();
    if (enabled) {
        // An enabled editor takes the main editor's colour when there is one, else the default
        // colour.
        if (const ScriptEditor *main = m_mainEditor ? m_mainEditor() : nullptr)
            options.color = main->options().color;
        else
            options.color = EditorOptions().color;
    } else {
        // A disabled editor, for a group or no node, takes the button face colour.
        options.color = Color::BtnFace;
    }
    m_code->applyOptions(options);
}

void SnippetEditor::showNodeCode(const SnippetNode *node)
{
    // Setting the text starts the undo history and the modified flag afresh.
    if (!node || node->data.isGroup) {
        // Emptied first, then disabled; a snippet instead enables the editor before its code goes
        // in.
        m_code->setAllText(QString());
        setCodeEnabled(false);
    } else {
        setCodeEnabled(true);
        m_code->setAllText(node->data.code);
    }
    // Undo cannot reach back into the previous node's code.
    m_code->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    clearModified();
}

void SnippetEditor::saveSnippet()
{
    SnippetNode *node = focusedNode();
    // With no focused node the code goes nowhere, and the modified flag stays.
    if (!node)
        return;
    // The editor's text passes through snippetCode before it is stored.
    node->data.code = snippetCode(m_code->allText());
    clearModified();
}

void SnippetEditor::applyExpanded()
{
    // Expansion is the view's state in Qt; the nodes keep it for the file.
    for (TreeNode *node = m_library.tree().nextNode(nullptr); node;
         node = m_library.tree().nextNode(node)) {
        // Visits every node, from nextNode(nullptr) until it returns null; only groups carry an
        // expansion.
        if (isGroup(node))
            m_tree->setExpanded(m_model->indexOf(node), node->hasState(NodeState::Expanded));
    }
}

void SnippetEditor::restructure(const std::function<void()> &change, const TreeNode *keep)
{
    // The previous value is kept, so a restructure inside another one leaves the outer one silent.
    const bool silent = std::exchange(m_silent, true);
    // Expanding and collapsing below tell the nodes what they already know.
    m_model->reload(change);
    applyExpanded();
    // With no node to keep, the current row is whatever the reload left.
    if (keep)
        m_tree->selectionModel()->setCurrentIndex(m_model->indexOf(keep),
                                                  QItemSelectionModel::ClearAndSelect);
    m_silent = silent;
}

void SnippetEditor::sortNow()
{
    restructure([this] { sortSnippets(m_library.tree()); }, focusedNode());
}

void SnippetEditor::setSorted(bool sorted)
{
    // Only sets the box; setChecked does not emit clicked, so nothing is sorted now.
    m_sort->setChecked(sorted);
}

void SnippetEditor::startEdit(SnippetNode *node)
{
    // If the focus cannot move to the node, no edit starts.
    if (!focusNode(node))
        return;
    const QModelIndex index = m_model->indexOf(node);
    m_tree->scrollTo(index);
    m_tree->edit(index);
}

void SnippetEditor::addSnippet()
{
    SnippetNode *focused = focusedNode();
    SnippetNode *added = nullptr;
    restructure(
        [&] {
            // The place follows the focused node; the new snippet is named "New Item" with no
            // code, and its third field is 0 here but 1 in addGroup.
            added = insertSnippet(m_library.tree(), addPlacement(m_library.tree(), focused),
                                  {QStringLiteral("New Item"), {}, 0});
            // The focused node is marked expanded, and applyExpanded in restructure then opens it
            // in the view.
            if (focused)
                focused->setState(NodeState::Expanded, true);
        },
        focused);
    m_selection->selectAside(m_model->indexOf(added));
    // Moving the focus to the new row asks about the old node's unsaved code; if the user refuses,
    // the node stays added but its name is not edited.
    startEdit(added);
}

void SnippetEditor::addGroup()
{
    SnippetNode *focused = focusedNode();
    SnippetNode *added = nullptr;
    restructure(
        [&] {
            added = insertSnippet(m_library.tree(), addPlacement(m_library.tree(), focused),
                                  {QStringLiteral("New Group"), {}, 1});
        },
        focused);
    m_selection->selectAside(m_model->indexOf(added));
    startEdit(added);
}

void SnippetEditor::deleteItem()
{
    SnippetNode *node = focusedNode();
    if (!node)
        return;
    // For a group the question warns that everything under it goes too.
    const QString question = node->data.isGroup
        ? QStringLiteral("Are you sure you want to delete '%1' and all sub items?")
              .arg(node->data.name)
        : QStringLiteral("Are you sure you want to delete '%1'?").arg(node->data.name);
    if (!m_prompts.askYesNo(this, question))
        return;
    // The node's unsaved code goes with it, without a question.
    clearModified();
    // The next focus is chosen while the node is still in the tree.
    TreeNode *next = focusAfterDelete(m_library.tree(), node);
    // The focus moves before the removal, without a question since the code is no longer modified,
    // and focusChanged loads the next node's code.
    focusNode(next);
    restructure([&] { m_library.tree().removeNode(node); }, next);
    // With nothing left to focus, the editor is emptied and disabled.
    if (!next)
        showNodeCode(nullptr);
}

void SnippetEditor::renameItem()
{
    const QModelIndex index = m_tree->currentIndex();
    // With no current row there is nothing to rename.
    if (index.isValid()) {
        m_tree->scrollTo(index);
        m_tree->edit(index);
    }
}

void SnippetEditor::confirmRename(SnippetNode *node, const QString &text)
{
    // The node is renamed at once; only the sorting waits.
    renameSnippet(*node, text);
    if (m_sort->isChecked()) {
        // Sorted once the in-place editor is gone, so the rows do not move under it.
        QMetaObject::invokeMethod(
            this, [this] { guarded([this] { sortNow(); }); }, Qt::QueuedConnection);
    }
}

void SnippetEditor::saveAs()
{
    SnippetNode *focused = focusedNode();
    SnippetNode *added = nullptr;
    restructure(
        [&] {
            // The new snippet takes the editor's current code; the focused node keeps the code it
            // had stored.
            added = insertSnippet(m_library.tree(), saveAsPlacement(m_library.tree(), focused),
                                  {QStringLiteral("New Item"), snippetCode(m_code->allText()), 0});
        },
        focused);
    m_selection->selectAside(m_model->indexOf(added));
    startEdit(added);
    // The flag is cleared last, after the focus has moved to the new node.
    clearModified();
}

void SnippetEditor::loadScript()
{
    // Kept for a cancelled dialog: the question may have discarded the changes, which clears the
    // flag but leaves the text.
    const bool wasModified = codeModified();
    if (!confirmSaveSnippet())
        return;
    const QString path = m_prompts.openFileName(this, scriptFilter, QString());
    if (path.isEmpty()) {
        // With no file chosen, the flag goes back to what it was, so unsaved text that was
        // discarded counts as unsaved again.
        restoreModified(wasModified);
        return;
    }
    // Read first: a file that cannot be read adds nothing.
    const QString code = snippetCode(readScriptFile(path));
    SnippetNode *added = nullptr;
    restructure(
        [&] {
            // A loaded script always goes at the end of the top level, named after its file.
            added = insertSnippet(m_library.tree(), {nullptr, m_library.tree().topLevelCount()},
                                  {snippetNameForFile(path), code, 0});
        },
        focusedNode());
    // Focusing it loads its code through focusChanged.
    focusNode(added);
    m_code->setFocus();
}

void SnippetEditor::insertCode()
{
    if (m_insertText)
        m_insertText(trimRightBlanks(m_code->allText()));
}

void SnippetEditor::saveSnippetsToFile()
{
    // Unsaved code is settled first, so the file gets it; refusing stops the save.
    if (!confirmSaveSnippet())
        return;
    const QString path = m_prompts.saveFileName(this, dataFilter, QStringLiteral("dat"), QString());
    if (!path.isEmpty())
        m_library.saveFile(path);
}

void SnippetEditor::loadSnippetsFromFile()
{
    if (!confirmSaveSnippet())
        return;
    // The current tree is stored before another file replaces it, and any notice from that is
    // shown.
    if (const QString notice = m_library.store(); !notice.isEmpty())
        m_prompts.showInfo(this, notice);
    const QString path = m_prompts.openFileName(this, dataFilter, QString());
    if (path.isEmpty())
        return;
    QString failure;
    const SnippetNode *focused = focusedNode();
    // No node is focused afterwards, and the code editor keeps its text; a file that does not
    // load leaves the tree, and the focus, as they were.
    restructure(
        [&] {
            try {
                // A failed load is caught here, so the model's reload still finishes.
                m_library.loadFile(path);
            } catch (const Error &e) {
                failure = e.message();
            }
        },
        nullptr);
    // The empty change only reloads the model and puts the old focus back.
    if (!failure.isEmpty())
        restructure([] {}, focused);
    // The error is shown after the tree has been restored.
    if (!failure.isEmpty())
        m_prompts.showError(this, failure);
}

void SnippetEditor::dropFocused(TreeNode *target, DropMode mode)
{
    SnippetNode *dragged = focusedNode();
    // With nothing focused, nothing is dragged.
    if (!dragged)
        return;
    restructure(
        [&] {
            // Sorted only when the drop moved the node and Sort Tree is checked; the dragged node
            // keeps the focus.
            if (dropSnippet(m_library.tree(), dragged, target, mode) && m_sort->isChecked())
                sortSnippets(m_library.tree());
        },
        dragged);
}

void SnippetEditor::setDocumentOpen(bool open)
{
    // Code can be inserted only while a document is open.
    m_btnInsert->setEnabled(open);
}

void SnippetEditor::showEvent(QShowEvent *event)
{
    ToolEditorWindow::showEvent(event);
    // The code editor takes up the main editor's options, which may have changed while it was
    // hidden.
    if (const ScriptEditor *main = m_mainEditor ? m_mainEditor() : nullptr)
        m_code->applyOptions(main->options());
    // The colours may have changed since the last showing.
    if (auto *lexer = qobject_cast<ScriptLexer *>(m_code->lexer()))
        lexer->restyle();
    if (const SnippetNode *node = focusedNode()) {
        const bool modified = codeModified();
        if (node->data.isGroup) {
            // A group is always shown afresh, which keeps the editor empty and disabled.
            showNodeCode(node);
        } else {
            setCodeEnabled(true);
            // A snippet's code is reloaded from its node only when the editor holds no unsaved
            // changes; edits made before hiding survive.
            if (!modified)
                showNodeCode(node);
        }
    }
}

QString SnippetEditor::storeFile()
{
    // The tree is written even when the setting cannot be.
    guarded([this] {
        if (m_saveSorted)
            m_saveSorted(m_sort->isChecked());
    });
    // The result is the library's notice, empty when there is nothing to tell.
    return m_library.store();
}

QString SnippetEditor::fileContents() const
{
    return QStringLiteral("code snippets");
}

void SnippetEditor::publish()
{
    // false here; open passes true.
    if (m_mirror)
        m_mirror(m_library.tree(), false);
}

// Goes through the action, so it does the same as the shortcut and the menu entry.
void SnippetEditor::toggleComment()
{
    (*m_actions)[snippetEditorActions::toggleComment].trigger();
}

void SnippetEditor::placeSortBox()
{
    const QSize size = m_sort->sizeHint();
    // Centred on the title's line, a little in from the right end of the frame.
    const int title = m_treeBox->fontMetrics().height();
    // Example: a title 13 pixels high and a box 17 high give max(0, -2) = 0; a group 300 wide and
    // a box 70 wide give x = 222.
    m_sort->setGeometry(m_treeBox->width() - size.width() - 8,
                        std::max(0, (title - size.height()) / 2), size.width(), size.height());
    // On top of the tree and the group's title.
    m_sort->raise();
}

bool SnippetEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Both a resize and the first showing move the box, since the group's width is not final
    // before it is shown.
    if (watched == m_treeBox && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeSortBox();
    return ToolEditorWindow::eventFilter(watched, event);
}

} // namespace quillon
