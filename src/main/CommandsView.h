#pragma once

#include "commands/CommandRecord.h"

#include <QElapsedTimer>
#include <QTreeView>

#include <functional>

namespace quillon {

class HighlighterAttributes;
class TreeModel;
class UserCommands;

// The Commands pane: the published commands in database order, each name in the colours of the
// class of script word it is. Typing searches the names; a double click asks for the command to
// be inserted (commandActivated).
class CommandsView : public QTreeView
{
    Q_OBJECT

public:
    CommandsView(CommandTree &pane, const HighlighterAttributes &attributes,
                 const UserCommands &userCommands, QWidget *parent = nullptr);

    TreeModel &treeModel() const { return *m_model; }
    CommandTree &pane() const { return m_pane; }
    // The command of the focused row; null when none is focused.
    const CommandTree::Node *focusedCommand() const;
    // Focuses and selects a row (the focus change shows its description).
    void focusRow(int row);

    // The attribute index a command's name is painted with, or -1 for none.
    int attributeIndexOf(const QString &name) const;

    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    // The focus moved to another command.
    void focusedCommandChanged(const QString &description);
    void commandActivated();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CommandTree &m_pane;
    const UserCommands &m_userCommands;
    TreeModel *m_model;
    QString m_search;
    QElapsedTimer m_searchTimer;
};

} // namespace quillon
