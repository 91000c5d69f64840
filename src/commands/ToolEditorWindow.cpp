#include "commands/ToolEditorWindow.h"

#include "commands/NodeTree.h"
#include "commands/TreeModel.h"
#include "editor/EditorRoutines.h"
#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "widgets/Prompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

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
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter, 1);

    frame.editorBox = new QGroupBox(QString::fromUtf8(layout.editorBox), splitter);
    frame.editorLayout = new QVBoxLayout(frame.editorBox);
    frame.editor = new ScriptEditor(frame.editorBox);
    frame.editor->setObjectName(QString::fromUtf8(layout.editorName));
    frame.editor->setLexer(new ScriptLexer(&attributes, frame.editor));
    frame.editor->installEventFilter(&window);
    frame.editor->viewport()->installEventFilter(&window);
    frame.editorLayout->addWidget(frame.editor, 1);

    // The edit actions feed their shortcut to the focused editor, whose bindings decide.
    for (ActionName name : {names.cut, names.copy, names.paste, names.selectAll, names.del}) {
        QAction *a = &actions[name];
        actions.bind(name, [&window, a] { replayActionShortCut(&window, a->shortcut()); });
    }
    ScriptEditor *editor = frame.editor;
    actions.bind(names.toggleComment, [editor] { toggleLineComment(*editor); });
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
    splitter->setSizes({window.width() - layout.treeWidth, layout.treeWidth});

    auto *bottom = new QHBoxLayout;
    auto *btnOK = new QPushButton(QStringLiteral("OK"), &window);
    btnOK->setObjectName(QStringLiteral("btnOK"));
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
    QItemSelectionModel::select(QItemSelection(index, index), QItemSelectionModel::ClearAndSelect);
}

void keepSelectionInNodes(QAbstractItemView &view, TreeModel &model)
{
    QObject::connect(
        view.selectionModel(), &QItemSelectionModel::selectionChanged, &model,
        [&view, &model](const QItemSelection &selected, const QItemSelection &deselected) {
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
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, &model, [&model] {
        const NodeTree &tree = model.tree();
        for (TreeNode *node = tree.nextNode(nullptr); node; node = tree.nextNode(node))
            node->setState(NodeState::Selected, false);
    });
}

void showOverOwner(QWidget &window)
{
    if (const QWidget *owner = window.parentWidget())
        window.move(owner->frameGeometry().center() - window.rect().center());
    window.show();
    window.raise();
    window.activateWindow();
}

bool settleChanges(Prompts &prompts, QWidget *window, const QString &name,
                   const std::function<void()> &store, const std::function<void()> &drop)
{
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

bool closeForProgramEnd(QWidget &window, bool &ending)
{
    ending = true;
    const bool closed = window.close();
    ending = false;
    return closed;
}

bool closeDespiteFailedWrite(Prompts &prompts, QWidget *window, const QString &what,
                             const QString &message, bool endingProgram)
{
    const QString question = endingProgram
        ? QStringLiteral("The %1 could not be written.\n\n%2\n\nEnd the program anyway? The "
                         "changes to the %1 will be lost.")
        : QStringLiteral("The %1 could not be written.\n\n%2\n\nClose the window anyway? The "
                         "changes to the %1 will not be saved.");
    return prompts.askYesNo(window, question.arg(what, message), true);
}

} // namespace quillon
