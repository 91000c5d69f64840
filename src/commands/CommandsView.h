#pragma once

#include "commands/CommandRecord.h"

#include <QElapsedTimer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace quillon {

class CommandReference;
class HighlighterAttributes;
class TreeModel;
class UserCommands;

// The attribute index a command's name is painted with (by the class of script word its lower
// case form is), or -1 for none.
int commandAttributeIndex(const QString &name, const UserCommands &userCommands);

// Paints each command name in its class's foreground colour (except on the focused row, which
// keeps the focused colours) over a box of the class's background colour, when the class has
// one; rows are as high as their node asks, never lower than the font.
class CommandNameDelegate : public QStyledItemDelegate
{
public:
    CommandNameDelegate(QAbstractItemView &view, const TreeModel &model,
                        const HighlighterAttributes &attributes, const UserCommands &userCommands);

    // Off: every name in the view's own text colour.
    void setColoured(bool coloured) { m_coloured = coloured; }
    bool coloured() const { return m_coloured; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QAbstractItemView &m_view;
    const TreeModel &m_model;
    const HighlighterAttributes &m_attributes;
    const UserCommands &m_userCommands;
    bool m_coloured = true;
};

// Typing in a tree of commands: keys typed in quick succession add up to the text searched for;
// the search starts at the focused row and wraps around.
class CommandSearch
{
public:
    // The row of the first command that matches (incrementalSearchMatches), or -1.
    int find(const QString &typed, int focusedRow, const CommandTree &tree);

private:
    QString m_text;
    QElapsedTimer m_timer;
};

// The Commands pane: the commands the reference last published, in database order, each name in
// the colours of the class of script word it is (repainted when the user commands change).
// Typing searches the names; a double click anywhere in the pane asks for the focused command to
// be inserted (commandActivated).
class CommandsView : public QTreeView
{
    Q_OBJECT

public:
    CommandsView(const CommandReference &reference, const HighlighterAttributes &attributes,
                 QWidget *parent = nullptr);

    TreeModel &treeModel() const { return m_model; }
    const CommandTree &pane() const { return m_pane; }
    CommandNameDelegate &nameDelegate() const { return *m_delegate; }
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

protected Q_SLOTS:
    void verticalScrollbarValueChanged(int value) override;

private:
    const CommandTree &m_pane;
    const UserCommands &m_userCommands;
    TreeModel &m_model;
    CommandSearch m_search;
    CommandNameDelegate *m_delegate = nullptr;
};

} // namespace quillon
