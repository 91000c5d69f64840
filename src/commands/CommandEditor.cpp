/*
 * Provides the window for editing the command reference: a tree of commands on the right, with a
 * check box per command for shown or hidden and in-place renaming of the user's own commands, and
 * a description editor on the left for the focused command. CommandEditorModel adapts the
 * database's CommandTree to the view. It sends check changes to CommandDatabase::setShown and name
 * edits back to CommandEditor::confirmRename. CommandEditorTree reports edit start and end,
 * double-clicks and focus loss as signals. It also steers a press that ended a rename to the
 * command that was under the pointer, because committing the rename can re-sort the rows first.
 * CommandEditor wires these together through a selection model that can refuse a focus change
 * while the description has unsaved edits, and it shares m_renaming with the model to tell a
 * user's rename from other name writes.
 */
#include "commands/CommandEditor.h"

#include "base/Error.h"
#include "commands/CommandDatabase.h"
#include "commands/CommandEditorActions.h"
#include "commands/CommandReference.h"
#include "commands/CommandsView.h"
#include "commands/ToolEditorWindow.h"
#include "commands/TreeModel.h"
#include "commands/TreeStream.h"
#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "platform/KeyCodes.h"
#include "widgets/ActionTable.h"
#include "widgets/Prompts.h"
#include "widgets/SystemColors.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

// Row heights given to nodes: the focused row grows to EditingRowHeight while its in-place editor
// is open and returns to RowHeight afterwards.
constexpr quint16 RowHeight = 13;
constexpr quint16 EditingRowHeight = 18;

// Filter for both the load and the save file dialogs.
const QString dataFilter = QStringLiteral("Command List Data File (*.dat);;All Files (*)");

} // namespace

// The editor's tree: check boxes for every command, names editable for the user's commands.
class CommandEditorModel : public TreeModel
{
public:
    // The caption lambda shows each command's name; the owner is also the model's QObject parent
    // and receives every name edit.
    CommandEditorModel(CommandTree &tree, CommandEditor &owner)
        : TreeModel(
            tree, [](const TreeNode &node) { return CommandTree::node(node).data.name; }, &owner)
        , m_owner(owner)
    { }

    // Pressed states show like their normal ones; any other state shows as partially checked.
    // EditRole gives the stored name, so the in-place editor opens with it.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *node = nodeAt(index);
        if (!node)
            return {};
        if (role == Qt::CheckStateRole) {
            switch (node->checkState()) {
            case CheckState::UncheckedNormal:
            case CheckState::UncheckedPressed:
                return Qt::Unchecked;
            case CheckState::CheckedNormal:
            case CheckState::CheckedPressed:
                return Qt::Checked;
            default:
                return Qt::PartiallyChecked;
            }
        }
        if (role == Qt::EditRole)
            return CommandTree::node(node)->data.name;
        return TreeModel::data(index, role);
    }

    // Every row has a check box, but only user commands (isDefault 0) are editable; renameCommand
    // tests this flag before it starts an edit.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const TreeNode *node = nodeAt(index);
        if (!node)
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = TreeModel::flags(index) | Qt::ItemIsUserCheckable;
        if (CommandTree::node(node)->data.isDefault == 0)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // Any check value other than Unchecked shows the command, a partial check included. EditRole
    // always reports success, even when confirmRename refuses the name and reports the refusal
    // itself.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TreeNode *node = nodeAt(index);
        if (!node)
            return false;
        if (role == Qt::CheckStateRole) {
            CommandDatabase::setShown(CommandTree::node(node), value.toInt() != int(Qt::Unchecked));
            nodeChanged(node);
            return true;
        }
        if (role == Qt::EditRole) {
            m_owner.confirmRename(CommandTree::node(node), value.toString());
            return true;
        }
        return false;
    }

private:
    CommandEditor &m_owner;
};

// --- the tree ---

CommandEditorTree::CommandEditorTree(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    // Rows differ in height while one is being renamed, so uniform heights cannot be assumed.
    setUniformRowHeights(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the focused row starts the rename after a short wait; so does F2.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSortingEnabled(false); // the editor sorts the database itself
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// Replaces the view's type-ahead with m_search, which searches the command tree from the current
// row. With no match (a negative row) the focus stays put. The move goes through the refusable
// selection model, so an unsaved description can still stop it.
void CommandEditorTree::keyboardSearch(const QString &search)
{
    auto *model = static_cast<TreeModel *>(this->model());
    const auto &tree = static_cast<const CommandTree &>(model->tree());
    const int row = m_search.find(search, currentIndex().row(), tree);
    if (row >= 0) {
        const QModelIndex index = model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
}

// Only a call that really opened an editor (the view is now in EditingState) installs the filter
// and signals; a refused or ignored trigger passes the base result through unchanged.
bool CommandEditorTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = QTreeView::edit(index, trigger, event);
    if (editing && state() == EditingState) {
        // Seen before the delegate, which commits the edit when the editor loses the focus.
        if (QWidget *editor = indexWidget(index))
            editor->installEventFilter(this);
        emit editStarted(index);
    }
    return editing;
}

// When the in-place editor loses the focus to a mouse press in the tree, this records each visible
// row's rectangle and index before the commit can re-sort the rows. mousePressEvent then maps the
// press to the row the user actually aimed at.
bool CommandEditorTree::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && state() == EditingState
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason
        && QApplication::focusWidget() == this) {
        // A press into the tree takes the focus from the editor before the press is told.
        m_rowsBeforeCommit.clear();
        const QRect shown = viewport()->rect();
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, 0);
            const QRect rect = visualRect(index);
            if (rect.intersects(shown))
                m_rowsBeforeCommit.push_back({rect, index});
        }
        // Only for the press on its way: one that went elsewhere (the scroll bar) leaves them.
        QMetaObject::invokeMethod(
            this, [this] { m_rowsBeforeCommit.clear(); }, Qt::QueuedConnection);
    }
    return QTreeView::eventFilter(watched, event);
}

// The snapshot is used at most once, because exchange empties it. A press outside every remembered
// row, or on a row whose index has gone invalid, is handled normally.
void CommandEditorTree::mousePressEvent(QMouseEvent *event)
{
    m_pressTaken = false;
    const std::vector<ShownRow> before = std::exchange(m_rowsBeforeCommit, {});
    const QPoint pos = event->position().toPoint();
    const auto was = std::find_if(before.begin(), before.end(),
                                  [&pos](const ShownRow &row) { return row.rect.contains(pos); });
    if (was == before.end() || !was->index.isValid()) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // The clicked command, wherever the sort put it.
    const QModelIndex clicked = was->index;
    const QRect now = visualRect(clicked);
    if (viewport()->rect().contains(now)) {
        // Still on screen: the press as if it had come at the same place in that row.
        const QPointF moved(event->position().x(), now.top() + (pos.y() - was->rect.top()));
        QMouseEvent press(event->type(), moved, viewport()->mapToGlobal(moved), event->button(),
                          event->buttons(), event->modifiers(), event->pointingDevice());
        QTreeView::mousePressEvent(&press);
        event->setAccepted(press.isAccepted());
        return;
    }
    // Scrolled away, as the renamed command is shown: it takes the focus all the same, and the
    // view comes back to it, so that the command the user works on is in sight.
    m_pressTaken = true;
    selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect);
    if (currentIndex() == clicked)
        scrollTo(clicked);
    event->accept();
}

void CommandEditorTree::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(m_pressTaken, false)) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

// Signals after the base class has closed the editor. The hint RevertModelCache marks a cancelled
// edit.
void CommandEditorTree::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    emit editEnded(hint);
}

// Emitted after the base handling for any double-click on the tree; the window toggles the focused
// command's shown state in response.
void CommandEditorTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}

// Lets the window shrink a row left tall by an edit once the tree loses the focus.
void CommandEditorTree::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    emit focusLost();
}

// --- the window ---

CommandEditor::CommandEditor(const CommandEditorSetup &setup, QWidget *parent)
    : ToolEditorWindow(setup.prompts, parent)
    , m_reference(setup.reference)
    , m_attributes(setup.attributes)
    , m_scriptFont(setup.scriptFont)
{
    setObjectName(QStringLiteral("fmCommandEditor"));
    setWindowTitle(QStringLiteral("Command Editor"));
    resize(744, 416);
    // Order matters: the layout and the tree menu use the actions, requireHandlers checks the
    // bindings after both, connectTree needs m_tree, and open() comes last so the first focus
    // change reaches the connected handlers.
    createActions();
    createLayout();
    m_actions->requireHandlers();
    connectTree();
    // Only changes to the user commands touch this window; other changes to the reference are
    // ignored.
    connect(&m_reference, &CommandReference::changed, this, [this](CommandReference::Changes what) {
        if (what & CommandReference::Change::UserCommands)
            userCommandsChanged();
    });
    open();
}

CommandEditor::~CommandEditor()
{
    // The widgets go after this object's own part: nothing of theirs may reach it any more.
    disconnect(m_tree->selectionModel(), nullptr, this, nullptr);
    disconnect(m_tree, nullptr, this, nullptr);
    m_description->setLexer(nullptr);
}

void CommandEditor::createActions()
{
    using namespace commandEditorActions;
    // Binds each action id of the editor's table to the member it runs.
    m_actions = std::make_unique<ActionTable>(*this, m_prompts, table(), ActionTable::Images::None,
                                              ActionTable::Placement::OnOwner);
    m_actions->bind(fileSaveCommands, [this] { saveCommandsToFile(); });
    m_actions->bind(fileLoadCommands, [this] { loadCommandsFromFile(); });
    // (The names of these three are those of the member functions they run.)
    m_actions->bind(commandEditorActions::addCommand, [this] { addCommand(); });
    m_actions->bind(commandEditorActions::deleteCommand, [this] { deleteCommand(); });
    m_actions->bind(commandEditorActions::renameCommand, [this] { renameCommand(); });
}

void CommandEditor::createLayout()
{
    using namespace commandEditorActions;
    // Builds the shared tool-editor frame, with the description editor on the left and the tree
    // box on the right, and the listed actions in its menus.
    const ToolEditorFrame frame
        = buildFrame(*m_actions,
                     {fileSaveCommands, fileLoadCommands, editCut, editCopy, editPaste,
                      editSelectAll, editDelete, commandEditorActions::toggleComment},
                     {"Command Info", "seCmdInfo", "Commands", 206}, m_attributes);

    // Left: the description of the focused command.
    QGroupBox *info = frame.editorBox;
    m_description = frame.editor;
    m_descriptionMenu = frame.editorMenu;
    EditorOptions options = m_description->options();
    // The description is prose: no gutter, no right edge, word wrap, and no horizontal scroll bar.
    options.gutter.visible = false;
    options.rightEdge = 0;
    options.tabWidth = 2;
    options.bookmarkOptions.enableKeys = false;
    options.options = EditorOption::AutoIndent | EditorOption::DragDropEditing
        | EditorOption::EnhanceEndKey | EditorOption::GroupUndo
        | EditorOption::RightMouseMovesCursor | EditorOption::ScrollPastEol
        | EditorOption::ShowScrollHint | EditorOption::SmartTabDelete | EditorOption::TabsToSpaces;
    m_description->applyOptions(options);
    m_description->setWrapMode(QsciScintilla::WrapWord);
    m_description->setWrapVisualFlags(QsciScintilla::WrapFlagNone);
    m_description->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
    // The lexer colours words that are user commands, reading them from the reference's
    // UserCommands.
    if (auto *lexer = qobject_cast<ScriptLexer *>(m_description->lexer()))
        lexer->setUserCommands(&m_reference.userCommands());
    auto *saveRow = new QHBoxLayout;
    auto *btnSave = new QPushButton(QStringLiteral("Save"), info);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    connect(btnSave, &QPushButton::clicked, this,
            [this] { guarded([this] { saveDescription(); }); });
    saveRow->addStretch(1);
    saveRow->addWidget(btnSave);
    frame.editorLayout->addLayout(saveRow);

    // Right: the commands.
    QGroupBox *commands = frame.treeBox;
    QVBoxLayout *commandsLayout = frame.treeLayout;
    auto *note = new QLabel(
        QStringLiteral("Uncheck commands to hide them from \nthe command list."), commands);
    note->setObjectName(QStringLiteral("memoNote"));
    commandsLayout->addWidget(note);

    m_tree = new CommandEditorTree(commands);
    m_tree->setObjectName(QStringLiteral("vstCommands"));
    m_model = new CommandEditorModel(m_reference.commands(), *this);
    m_tree->setModel(m_model);
    // A false result from the callback refuses the focus change, so the tree keeps its current
    // row.
    m_tree->setSelectionModel(new RefusableSelectionModel(
        m_model, [this](const QModelIndex &from, const QModelIndex &to) {
            // Losing the focus to no command asks nothing.
            return !to.isValid() || allowFocusChange(from, to);
        }));
    // The delegate also gets the user commands, so the rows can be repainted when those change.
    m_delegate
        = new CommandNameDelegate(*m_tree, *m_model, m_attributes, m_reference.userCommands());
    m_tree->setItemDelegate(m_delegate);
    QFont treeFont(QStringLiteral("Tahoma"));
    treeFont.setPointSize(8);
    m_tree->setFont(treeFont);
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Text, *colorFromValue(quint32(0x008000FF)));
    m_tree->setPalette(palette);
    commandsLayout->addWidget(m_tree, 1);

    auto *buttons = new QHBoxLayout;
    auto *btnAdd = new QPushButton(QStringLiteral("Add Command"), commands);
    btnAdd->setObjectName(QStringLiteral("btnAddCmd"));
    auto *btnDelete = new QPushButton(QStringLiteral("Delete Command"), commands);
    btnDelete->setObjectName(QStringLiteral("btnDeleteCmd"));
    connect(btnAdd, &QPushButton::clicked, this, [this] { guarded([this] { addCommand(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { guarded([this] { deleteCommand(); }); });
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    commandsLayout->addLayout(buttons);

    // The context menu's entries are shown or hidden again by updateTreeMenu before each popup.
    m_treeMenu = new QMenu(m_tree);
    m_actions->addTo(*m_treeMenu,
                     {commandEditorActions::addCommand, separatorEntry,
                      commandEditorActions::deleteCommand, commandEditorActions::renameCommand});
}

void CommandEditor::connectTree()
{
    QItemSelectionModel *selection = m_tree->selectionModel();
    // Each change of current row loads that command's description.
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { guarded([&] { focusChanged(current); }); });
    keepSelectionInNodes(*m_tree, *m_model);
    connect(m_tree, &CommandEditorTree::doubleClickedAnywhere, this,
            [this] { guarded([this] { toggleFocusedShown(); }); });
    // The taller row fits the in-place editor; m_renaming tells confirmRename that the coming
    // EditRole write is a user rename to validate.
    connect(m_tree, &CommandEditorTree::editStarted, this, [this](const QModelIndex &index) {
        setHeight(index, EditingRowHeight);
        m_renaming = true;
    });
    // A cancelled edit only shrinks the current row back. A commit may have moved the command, so
    // every row is reset and the view centres on the command.
    connect(m_tree, &CommandEditorTree::editEnded, this,
            [this](QAbstractItemDelegate::EndEditHint hint) {
                m_renaming = false;
                if (hint == QAbstractItemDelegate::RevertModelCache) {
                    setHeight(m_tree->currentIndex(), RowHeight);
                    return;
                }
                resetHeights();
                m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
            });
    connect(m_tree, &CommandEditorTree::focusLost, this,
            [this] { setHeight(m_tree->currentIndex(), RowHeight); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        updateTreeMenu();
        m_treeMenu->popup(m_tree->viewport()->mapToGlobal(pos));
    });
}

// The load runs inside reload so the view is rebuilt around the changed tree. On failure a note on
// setting aside the damaged file is added when it applies. Otherwise the first command, if any,
// gets the focus before the names are published.
void CommandEditor::open()
{
    QString failure;
    m_model->reload([&] { guarded([&] { failure = m_reference.open(); }); });
    if (!failure.isEmpty()) {
        // Nothing is focused or published: the Commands pane stays empty until the next close
        // of this window.
        if (m_reference.database().setsAsideDamagedFile())
            failure += QStringLiteral("\n\n") + m_reference.database().setAsideForecast();
        // This window is not shown yet: the box goes over the one that made it.
        m_prompts.showError(parentWidget(), failure);
        return;
    }
    const CommandTree &tree = m_reference.commands();
    if (tree.topLevelCount() > 0)
        focusCommand(tree.topLevelNode(0));
    guarded([this] { m_reference.publish(); });
}

// nullptr when the tree has no current row.
CommandTree::Node *CommandEditor::focusedCommand() const
{
    TreeNode *node = m_model->nodeAt(m_tree->currentIndex());
    return node ? CommandTree::node(node) : nullptr;
}

// Returns whether the focus really moved there: the selection model refuses when the user keeps an
// unsaved description.
bool CommandEditor::focusCommand(const CommandTree::Node *node)
{
    const QModelIndex index = m_model->indexOf(node);
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return m_tree->currentIndex() == index;
}

bool CommandEditor::descriptionModified() const
{
    return textModified();
}

// Passes saveDescription and clearModified to settleChanges as the two ways to settle the node's
// unsaved description; its result decides whether the focus may leave.
bool CommandEditor::settleDescription(const CommandTree::Node *node)
{
    return settleChanges(
        m_prompts, this, node->data.name, [this] { saveDescription(); },
        [this] { clearModified(); });
}

// A focus change during an in-place edit also commits that edit, so m_renaming is set again for
// confirmRename to validate the name. Leaving a row with no node, or with an unmodified
// description, is always allowed.
bool CommandEditor::allowFocusChange(const QModelIndex &from, const QModelIndex &)
{
    if (m_tree->isEditing())
        m_renaming = true;
    const TreeNode *old = m_model->nodeAt(from);
    bool allowed = true;
    if (old && descriptionModified())
        guarded([&] { allowed = settleDescription(CommandTree::node(old)); });
    return allowed;
}

// Repaints every row for the new focus. An invalid current index leaves the description editor's
// text as it was.
void CommandEditor::focusChanged(const QModelIndex &current)
{
    m_tree->viewport()->update();
    if (const TreeNode *node = m_model->nodeAt(current))
        setTextKeepingModified(CommandTree::node(node)->data.description);
}

// Stores the editor's text as trimRightCtl leaves it. With no focused command nothing is stored
// and the text stays modified.
void CommandEditor::saveDescription()
{
    CommandTree::Node *node = focusedCommand();
    if (!node)
        return;
    node->data.description = trimRightCtl(m_description->allText()).toString();
    clearModified();
}

// Asks again after each refusal, offering the normalized text. Example: " foo" comes back as "FOO"
// with the refusal shown. The command is appended as the last row, given the focus, sorted into
// place, and then scrolled into view wherever the sort put it.
void CommandEditor::addCommand()
{
    QString value;
    for (;;) {
        const std::optional<QString> typed = m_prompts.inputText(
            this, QStringLiteral("New Command"), QStringLiteral("Command:"), value);
        if (!typed)
            return;
        value = CommandDatabase::normalizeName(*typed);
        const QString refusal = m_reference.database().validateName(value);
        if (refusal.isEmpty())
            break;
        m_prompts.showError(this, refusal);
    }
    CommandTree::Node *node = nullptr;
    m_model->insertTopLevel(m_reference.commands().topLevelCount(),
                            [&] { node = m_reference.appendCommand(value); });
    // The question about an unsaved description may keep the focus where it is; the new
    // command is added all the same.
    focusCommand(node);
    m_model->reorder([this] { m_reference.sortCommands(); });
    m_tree->scrollTo(m_model->indexOf(node), QAbstractItemView::PositionAtCenter);
}

// Shipped commands are refused with a hint. For a user command the description is dropped first,
// so the focus move asks nothing. The focus then goes to the row above, or the one below for row
// 0. With the only command deleted, next is 1, which is not below a count of 1, so the focus
// stays.
void CommandEditor::deleteCommand()
{
    CommandTree::Node *node = focusedCommand();
    if (!node)
        return;
    if (node->data.isDefault != 0) {
        m_prompts.showError(this,
                            QStringLiteral("Default commands cannot be deleted, but can be "
                                           "hidden using the checkbox next to the command."));
        return;
    }
    if (!m_prompts.askYesNo(
            this, QStringLiteral("Are you sure you want to delete '%1'?").arg(node->data.name)))
        return;
    clearModified();
    const CommandTree &tree = m_reference.commands();
    const int row = node->row();
    const int next = row > 0 ? row - 1 : row + 1;
    if (next < tree.topLevelCount())
        focusCommand(tree.topLevelNode(next));
    m_model->removeNode(node, [&] { m_reference.deleteCommand(node); });
}

// Starts the in-place editor on the focused row; the commit reaches confirmRename through the
// model's setData.
void CommandEditor::renameCommand()
{
    // Shipped commands keep their names: their rows are not editable.
    const QModelIndex index = m_tree->currentIndex();
    if (m_model->flags(index) & Qt::ItemIsEditable)
        m_tree->edit(index);
}

// Outside a user rename the normalized text is stored without checks. In a rename the node is
// excluded from the duplicate check, an unchanged name does nothing, and a new name is applied
// inside reorder so the view follows the command to its sorted row.
void CommandEditor::confirmRename(CommandTree::Node *node, const QString &text)
{
    const QString name = CommandDatabase::normalizeName(text);
    if (!m_renaming) {
        // Not a rename of the user's: the text simply becomes the name.
        node->data.name = name;
        node->setCaption(name);
        return;
    }
    m_renaming = false;
    const QString refusal = m_reference.database().validateName(name, node);
    if (!refusal.isEmpty()) {
        // Told once the in-place editor is gone: a box opened while it closes would take its
        // focus and end the edit a second time.
        QMetaObject::invokeMethod(
            this, [this, refusal] { m_prompts.showError(this, refusal); }, Qt::QueuedConnection);
        return;
    }
    if (name == node->data.name)
        return;
    m_model->reorder([&] { m_reference.renameCommand(node, name); });
}

// Only the two normal states toggle; any other state is left as it is but is still repainted.
void CommandEditor::toggleFocusedShown()
{
    CommandTree::Node *node = focusedCommand();
    if (!node)
        return;
    if (node->checkState() == CheckState::UncheckedNormal)
        CommandDatabase::setShown(node, true);
    else if (node->checkState() == CheckState::CheckedNormal)
        CommandDatabase::setShown(node, false);
    m_model->nodeChanged(node);
}

// A cancelled dialog returns an empty path. checkTreeFile can refuse the file before the model is
// touched. A load failure inside reload is only reported afterwards, since the database keeps its
// tree when the file does not load.
void CommandEditor::loadCommandsFromFile()
{
    const QString path = m_prompts.openFileName(this, dataFilter, QString());
    if (path.isEmpty())
        return;
    // A file refused before it is read changes nothing, not even the focus.
    try {
        checkTreeFile(path);
    } catch (const Error &e) {
        m_prompts.showError(this, e.message());
        return;
    }
    QString failure;
    m_model->reload([&] {
        try {
            m_reference.loadFile(path);
        } catch (const Error &e) {
            failure = e.message();
        }
    });
    if (!failure.isEmpty())
        m_prompts.showError(this, failure);
}

// An empty path means the dialog was cancelled. Errors from saveFile are not caught here.
void CommandEditor::saveCommandsToFile()
{
    const QString path = m_prompts.saveFileName(this, dataFilter, QStringLiteral("dat"), QString());
    if (!path.isEmpty())
        m_reference.saveFile(path);
}

// Skipped when the index has no node or already has that height, which saves a repaint.
void CommandEditor::setHeight(const QModelIndex &index, quint16 height)
{
    TreeNode *node = m_model->nodeAt(index);
    if (!node || node->nodeHeight() == height)
        return;
    node->setNodeHeight(height);
    m_model->nodeChanged(node);
}

// Restores every top-level row to the normal height after a committed rename.
void CommandEditor::resetHeights()
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        setHeight(m_model->index(row, 0), RowHeight);
}

void CommandEditor::userCommandsChanged()
{
    // A word that became or stopped being a command changes its colour.
    if (auto *lexer = qobject_cast<ScriptLexer *>(m_description->lexer()))
        lexer->restyle();
    // Repaints the names, whose look the delegate takes from the user commands.
    m_tree->viewport()->update();
}

// With no focused command the entries keep the visibility they had last time.
void CommandEditor::updateTreeMenu()
{
    if (const CommandTree::Node *node = focusedCommand()) {
        const bool own = node->data.isDefault == 0;
        (*m_actions)[commandEditorActions::deleteCommand].setVisible(own);
        (*m_actions)[commandEditorActions::renameCommand].setVisible(own);
    }
}

// m_scriptFont is an optional callback; when it returns a font, the description uses it. The
// focused command's text is reloaded on every show.
void CommandEditor::showEvent(QShowEvent *event)
{
    ToolEditorWindow::showEvent(event);
    if (const std::optional<FontSetting> font = m_scriptFont ? m_scriptFont() : std::nullopt) {
        EditorOptions options = m_description->options();
        options.font = *font;
        m_description->applyOptions(options);
    }
    if (const CommandTree::Node *node = focusedCommand())
        setTextKeepingModified(node->data.description);
}

// Closing is allowed at once when no command is focused or its description is unchanged; otherwise
// the user settles it first.
bool CommandEditor::settleBeforeClose()
{
    const CommandTree::Node *node = focusedCommand();
    return !node || !descriptionModified() || settleDescription(node);
}

// Returns the text from store() that names the damaged file it set aside, or an empty string.
QString CommandEditor::storeFile()
{
    return m_reference.store();
}

// The same word the database passes to forecast() for the set-aside file.
QString CommandEditor::fileContents() const
{
    return QStringLiteral("commands");
}

// Copies the shown commands out through the reference.
void CommandEditor::publish()
{
    m_reference.publish();
}

// Runs the toggleComment entry of this window's action table.
void CommandEditor::toggleComment()
{
    (*m_actions)[commandEditorActions::toggleComment].trigger();
}

} // namespace quillon
