#pragma once

#include "widgets/ActionTable.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quillon {

// The commands placed in a menu, through its sub-menus: separators and sub-menu entries are
// not commands.
inline void collectMenuCommands(const QMenu &menu, QList<QAction *> &into)
{
    for (QAction *a : menu.actions()) {
        if (a->menu())
            collectMenuCommands(*a->menu(), into);
        else if (!a->isSeparator())
            into << a;
    }
}

// What the window places that runs a command: every entry of the menus, every action of the tool
// bars (but the widget holding further buttons), the default actions of tool buttons.
struct PlacedActions
{
    QList<QAction *> actions;
    QStringList where; // for the failure messages, one per action

    void addMenu(const QMenu &menu, const QString &label)
    {
        QList<QAction *> found;
        collectMenuCommands(menu, found);
        for (QAction *a : found)
            add(a, label);
    }
    void add(QAction *a, const QString &label)
    {
        actions << a;
        where << label;
    }
};

// The invariants of one window's action table: every placed command is an action of the table
// (found by its name, the very object); every action of the table is placed somewhere, so its
// shortcut and its command can be reached; no two actions share a shortcut.
inline void expectTableInvariants(const ActionTable &table, const PlacedActions &placed)
{
    QSet<QAction *> reached;
    for (qsizetype i = 0; i < placed.actions.size(); ++i) {
        QAction *a = placed.actions[i];
        const QString label = placed.where[i] + QStringLiteral(": ") + a->text();
        EXPECT_EQ(table.find(a->objectName()), a) << label.toStdString();
        reached.insert(a);
    }
    for (QAction *a : table.all())
        EXPECT_TRUE(reached.contains(a)) << a->objectName().toStdString() << " is nowhere";

    QHash<QKeySequence, QString> owners;
    for (QAction *a : table.all()) {
        for (const QKeySequence &keys : a->shortcuts()) {
            if (keys.isEmpty())
                continue;
            const QString other = owners.value(keys);
            EXPECT_TRUE(other.isEmpty())
                << keys.toString().toStdString() << ": " << other.toStdString() << " and "
                << a->objectName().toStdString();
            owners.insert(keys, a->objectName());
        }
    }
}

// The shortcut an action must have; an empty one: none.
struct RequiredShortcut
{
    const char *name;
    QKeySequence keys;
};

inline void expectShortcuts(const ActionTable &table, std::initializer_list<RequiredShortcut> rows)
{
    for (const RequiredShortcut &row : rows) {
        const QAction *a = table.find(QLatin1String(row.name));
        ASSERT_NE(a, nullptr) << row.name;
        EXPECT_EQ(a->shortcut(), row.keys) << row.name;
    }
}

} // namespace quillon
