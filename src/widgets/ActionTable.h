#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <span>

class QAction;
class QObject;
class QWidget;

namespace quillon {

class Prompts;

// The object name of an action, as a constant of its window ("FileSave1", "AddCommand1", ...).
using ActionName = QLatin1String;

// In a layout given to ActionTable::addTo: a separator.
inline constexpr ActionName separatorEntry {""};

// One action of a window, as its table declares it.
struct ActionEntry
{
    enum Flag : unsigned {
        Checkable = 1,
        Checked = 2 | Checkable, // checkable and checked at start
        Disabled = 4, // disabled at start
        // The shortcut works only while the focus is inside the widget the action was added to.
        ChildrenShortcut = 8,
    };

    ActionName name;
    const char *caption;
    QKeyCombination key = noKey;
    // "short|long": the short part is the tool tip, the long one the status bar text; without a
    // hint the tool tip is the caption without its accelerator.
    const char *hint = "";
    unsigned flags = 0;
    // The name of the action's image (widgets/ActionIcons.h); null: the table's image rule.
    const char *image = nullptr;

    static constexpr QKeyCombination noKey {Qt::Key_unknown};
};

// The actions of one window, made from its table: the table says the names, captions,
// shortcuts, hints, images and start states; the window binds the handlers by name, and each
// handler runs inside the program's error guard. A name that is not in the table is a fault of
// the program, found the first time it is looked up.
class ActionTable
{
public:
    enum class Images {
        None, // only entries that name an image get one
        ByName, // an entry without an image name shows the image of its own name
    };
    enum class Placement {
        InLayouts, // the actions work where they are placed (menus, tool bars)
        OnOwner, // also added to the owner, so their shortcuts work anywhere in it
    };

    ActionTable(QWidget &owner, Prompts &prompts, std::span<const ActionEntry> entries,
                Images images, Placement placement);
    ActionTable(const ActionTable &) = delete;
    ActionTable &operator=(const ActionTable &) = delete;

    // The action of a name of the table; an unknown name ends the program with its name.
    QAction &operator[](ActionName name) const;
    // The action of a name; null when the table has none of that name.
    QAction *find(const QString &name) const;
    // Every action, in table order.
    const QList<QAction *> &all() const { return m_list; }
    std::span<const ActionEntry> entries() const { return m_entries; }

    // Runs handler, inside the error guard, whenever the action is triggered; the connection
    // lives as long as context (the owner when null).
    void bind(ActionName name, std::function<void()> handler, QObject *context = nullptr) const;
    // Runs a handler inside the error guard, with the owner as the parent of the error box.
    bool guarded(const std::function<void()> &handler) const;

    // Appends actions to a menu or a tool bar in order; separatorEntry adds a separator.
    void addTo(QWidget &menuOrBar, std::initializer_list<ActionName> layout) const;

private:
    QWidget &m_owner;
    Prompts &m_prompts;
    std::span<const ActionEntry> m_entries;
    QHash<QString, QAction *> m_byName;
    QList<QAction *> m_list;
};

} // namespace quillon
