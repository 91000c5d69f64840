#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QLatin1String>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class QAction;
class QKeyEvent;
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
// shortcuts, hints, images and start states; each part of the window binds the handlers of its
// own actions by name when it is made, and each handler runs inside the program's error guard.
// A name that is not in the table is a fault of the program, found the first time it is looked
// up; so is an action without a handler once the window has made its parts (requireHandlers).
//
// A window's actions come before the key bindings of its editors: an editor leaves every key
// that actionForKey() gives an action to the window. A key press that reaches the owner unused
// although an enabled action claims it runs that action: Qt's shortcut matching does not find
// keypad shortcuts (Ctrl with the keypad's "/") under X11, whose key mapping drops the keypad
// modifier first.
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
    ~ActionTable();
    ActionTable(const ActionTable &) = delete;
    ActionTable &operator=(const ActionTable &) = delete;

    // The enabled action of the focus widget's window that a key press belongs to, matched the
    // way Qt matches shortcuts: the whole key first, then the key without the keypad modifier.
    // An action placed nowhere claims no key; one whose shortcut works only inside the widget it
    // was added to claims keys pressed there. Null when no action claims the key.
    static QAction *actionForKey(const QWidget &focus, const QKeyEvent &event);

    // The action of a name of the table; an unknown name ends the program with its name.
    QAction &operator[](ActionName name) const;
    // The action of a name; null when the table has none of that name.
    QAction *find(const QString &name) const;
    // Every action, in table order.
    const QList<QAction *> &all() const { return m_list; }
    std::span<const ActionEntry> entries() const { return m_entries; }

    // Runs handler, inside the error guard, whenever the action is triggered, for as long as
    // context lives (the owner when null). The handlers of one action run in the order bound.
    void bind(ActionName name, std::function<void()> handler, QObject *context = nullptr) const;
    // The names of the actions that have no handler now, in table order.
    QStringList unhandled() const;
    // Once the window has made its parts every action must have a handler: the names of those
    // that have none go to stderr, and a debug build stops there.
    void requireHandlers() const;
    // For a window that makes some of its parts late (after its first paint): an action
    // triggered while it has no handler runs makeParts first, then the handlers its part has
    // bound. An action that has none even then names itself on stderr and does nothing.
    void setLateParts(std::function<void()> makeParts);
    // Runs a handler inside the error guard, with the owner as the parent of the error box.
    bool guarded(const std::function<void()> &handler) const;

    // Appends actions to a menu or a tool bar in order; separatorEntry adds a separator.
    void addTo(QWidget &menuOrBar, std::initializer_list<ActionName> layout) const;

private:
    class UnusedKeys;
    struct Handler
    {
        QPointer<QObject> context;
        std::function<void()> run;
    };
    QAction *claims(const QWidget &focus, QKeyCombination key) const;
    bool handled(const QAction &action) const;
    void run(QAction &action);
    void reportUnhandled(const QStringList &names) const;

    QWidget &m_owner;
    Prompts &m_prompts;
    std::span<const ActionEntry> m_entries;
    QHash<QString, QAction *> m_byName;
    QList<QAction *> m_list;
    std::unique_ptr<UnusedKeys> m_unusedKeys;
    // Binding adds handlers, not actions: a table is bound to through a const reference.
    mutable QHash<const QAction *, QList<Handler>> m_handlers;
    QList<QMetaObject::Connection> m_triggers;
    std::function<void()> m_makeLateParts;
};

} // namespace quillon
