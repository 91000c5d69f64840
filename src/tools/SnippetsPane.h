#pragma once

#include "tools/SnippetTree.h"

#include <QTreeView>

#include <functional>

class QMimeData;
class QMouseEvent;

namespace quillon {

class TreeModel;

// A double click at pos of a snippet tree opens or closes a group without children too, which
// the view leaves alone: it still shows the open or closed folder. Call after the view's own
// handling of the double click.
void toggleChildlessGroup(QTreeView &view, QMouseEvent *event);

// Keeps each group's Expanded state in its node as the view opens and closes it (the state the
// snippet file stores), and then calls collapsed with the group just closed.
void keepExpansionInNodes(QTreeView &view, TreeModel &model,
                          std::function<void(const QModelIndex &, TreeNode *)> collapsed);

// Gives every row of a snippet tree the height of a row with a folder image, so that groups and
// snippets, which have none, make even rows.
void giveEvenRows(QTreeView &view);

// The main window's Snippets pane: a read-only copy of the snippet editor's tree. A double click
// on a snippet hands its code to the main window; a row dragged onto the script editor carries
// its code in the pane's own payload (snippetMimeType), which nothing else offers.
class SnippetsPane : public QTreeView
{
    Q_OBJECT

public:
    // The script editor's snippet payload (ScriptEditor::snippetMimeType).
    static QString snippetMimeType();
    // The code a payload of the pane carries; "" for any other payload.
    static QString snippetCodeOf(const QMimeData *data);

    explicit SnippetsPane(QWidget *parent = nullptr);
    ~SnippetsPane() override;

    SnippetTree &tree() { return m_tree; }
    // Replaces the rows by a copy of source, groups expanded as there. At start-up every
    // top-level group is then collapsed and the first row focused; later no row is focused.
    void mirror(SnippetTree &source, bool startUp);
    // Inserts the focused row's code (nothing for a group or an empty snippet).
    void insertFocused();
    // What a drag of the focused row carries: its code under the pane's own type only; null for
    // a group or a snippet without code, which are not dragged.
    QMimeData *focusedPayload() const;

Q_SIGNALS:
    // A snippet's code to go into the script at the caret; never empty.
    void insertRequested(const QString &code);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void applyExpanded();

    SnippetTree m_tree;
    TreeModel *m_model = nullptr;
};

} // namespace quillon
