/*
 * Builds the QActions of one owner widget from a table of entries and passes their triggers to
 * handlers bound later by name. Each trigger calls run(). When no live handler exists yet, run()
 * may first build late parts, then calls every handler whose context still exists, each through
 * runGuarded. Every live table is kept in liveTables, so actionForKey can find an enabled action
 * in the focus's window whose one-key shortcut reaches the focused widget. The UnusedKeys filter
 * on each owner uses this to trigger actions for key presses that reach the owner. requireHandlers
 * reports actions without a live handler and, in debug builds, aborts.
 */
#include "widgets/ActionTable.h"

#include "widgets/ActionIcons.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quillon {

namespace {

// Every table alive, for the editors to ask whether a key belongs to an action (main thread).
QList<const ActionTable *> &liveTables()
{
    // Tables add themselves when fully constructed and remove themselves when destroyed.
    static QList<const ActionTable *> tables;
    return tables;
}

// Whether an action sits in a widget of the window, directly or in a menu that does.
bool placedIn(const QAction &action, const QWidget *window, int depth = 0)
{
    // The depth limit stops after 8 nested menus, so a menu reachable through itself cannot
    // recurse forever.
    if (depth > 8)
        return false;
    const QObjectList places = action.associatedObjects();
    for (const QObject *place : places) {
        if (const auto *menu = qobject_cast<const QMenu *>(place)) {
            // A menu counts when its own menu action is placed in the window.
            if (placedIn(*menu->menuAction(), window, depth + 1))
                return true;
        } else if (const auto *widget = qobject_cast<const QWidget *>(place)) {
            if (widget->window() == window)
                return true;
        }
    }
    return false;
}

// Whether an action's shortcut works while the focus is on a widget.
bool reaches(const QAction &action, const QWidget &focus)
{
    const Qt::ShortcutContext context = action.shortcutContext();
    // Window and application contexts are both checked the same way: the action only has to sit
    // somewhere in the focus's window.
    if (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut)
        return placedIn(action, focus.window());
    const QObjectList places = action.associatedObjects();
    for (const QObject *place : places) {
        const auto *widget = qobject_cast<const QWidget *>(place);
        // Menus do not count for widget contexts. A plain widget shortcut reaches only the widget
        // itself; WidgetWithChildrenShortcut also reaches the widget's descendants.
        if (!widget || qobject_cast<const QMenu *>(widget))
            continue;
        if (widget == &focus
            || (context == Qt::WidgetWithChildrenShortcut && widget->isAncestorOf(&focus)))
            return true;
    }
    return false;
}

} // namespace

// Runs the action of a key press that reached the owner although an action claims it: the
// focused widget had no use for it and Qt's shortcut matching did not find the action.
class ActionTable::UnusedKeys : public QObject
{
public:
    explicit UnusedKeys(QWidget &owner)
        : m_owner(owner)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses on the owner itself are looked at; everything else passes through
        // unchanged.
        if (watched != &m_owner || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QWidget *focus = QApplication::focusWidget();
        // With no focus, or a focus in another window, the owner stands in, so the search stays in
        // the owner's window.
        if (!focus || focus->window() != m_owner.window())
            focus = &m_owner;
        QAction *action = actionForKey(*focus, *key);
        if (!action)
            return false;
        // Returning true consumes the press, so the owner does not handle it as well.
        key->accept();
        action->trigger();
        return true;
    }

private:
    QWidget &m_owner;
};

ActionTable::ActionTable(QWidget &owner, Prompts &prompts, std::span<const ActionEntry> entries,
                         Images images, Placement placement)
    : m_owner(owner)
    , m_prompts(prompts)
    , m_entries(entries)
{
    for (const ActionEntry &entry : entries) {
        const QString name(entry.name);
        // An empty or repeated name ends the program while the table is being built.
        if (name.isEmpty() || m_byName.contains(name))
            qFatal("Action table: the name \"%s\" is empty or given twice", entry.name.data());
        const QString caption = QString::fromLatin1(entry.caption);
        auto *a = new QAction(caption, &owner);
        a->setObjectName(name);
        if (entry.key != ActionEntry::noKey)
            a->setShortcut(QKeySequence(entry.key));
        // The entry's own image takes precedence. With Images::ByName, the action's name selects
        // the drawing; otherwise the action has no icon.
        if (entry.image)
            a->setIcon(actionIcon(QLatin1String(entry.image)));
        else if (images == Images::ByName)
            a->setIcon(actionIcon(name));
        const QString hint = QString::fromLatin1(entry.hint);
        // The hint is split at its first '|'. "Open|Opens a file" gives the tooltip "Open" and the
        // status tip "Opens a file"; a hint without a bar serves as both.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        a->setToolTip(bar < 0 ? hint : hint.left(bar));
        a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        // An empty hint makes the tooltip the caption with every '&' removed: "&Save" becomes
        // "Save".
        if (hint.isEmpty())
            a->setToolTip(QString(caption).remove(QLatin1Char('&')));
        a->setCheckable(entry.flags & ActionEntry::Checkable);
        // Checked counts only when all of its bits are set in flags.
        a->setChecked((entry.flags & ActionEntry::Checked) == ActionEntry::Checked);
        a->setEnabled(!(entry.flags & ActionEntry::Disabled));
        if (entry.flags & ActionEntry::ChildrenShortcut)
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Otherwise the action is attached to no widget here. Its shortcut then reaches nothing
        // until the action is placed in a menu, bar or widget, which is what placedIn and reaches
        // look for.
        if (placement == Placement::OnOwner)
            owner.addAction(a);
        // The lambdas hold this, so the connections are kept and cut in the destructor.
        m_triggers << QObject::connect(a, &QAction::triggered, &owner, [this, a] { run(*a); });
        m_byName.insert(name, a);
        m_list << a;
    }
    m_unusedKeys = std::make_unique<UnusedKeys>(owner);
    owner.installEventFilter(m_unusedKeys.get());
    // Registered last, so a table is listed only once it is complete.
    liveTables().append(this);
}

ActionTable::~ActionTable()
{
    // Removed first, so actionForKey never finds a table that is being destroyed.
    liveTables().removeOne(this);
    // The actions are the owner's and may outlive the table by a moment.
    for (const QMetaObject::Connection &trigger : std::as_const(m_triggers))
        QObject::disconnect(trigger);
}

QAction *ActionTable::claims(const QWidget &focus, QKeyCombination key) const
{
    for (QAction *a : m_list) {
        if (!a->isEnabled())
            continue;
        const QList<QKeySequence> shortcuts = a->shortcuts();
        for (const QKeySequence &shortcut : shortcuts) {
            // Only one-chord shortcuts are compared, so a multi-chord sequence is never claimed
            // here.
            if (shortcut.count() == 1 && shortcut[0] == key && reaches(*a, focus))
                return a;
        }
    }
    return nullptr;
}

QAction *ActionTable::actionForKey(const QWidget &focus, const QKeyEvent &event)
{
    const QKeyCombination key = event.keyCombination();
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return nullptr;
    const QWidget *window = focus.window();
    const auto find = [&](QKeyCombination combination) -> QAction * {
        // Tables are searched in the order they were built; the first one that claims the key
        // wins.
        for (const ActionTable *table : liveTables()) {
            if (table->m_owner.window() != window)
                continue;
            if (QAction *a = table->claims(focus, combination))
                return a;
        }
        return nullptr;
    };
    if (QAction *a = find(key))
        return a;
    // Ctrl with keypad 5 is looked up first with KeypadModifier; if no action claims it, it is
    // tried again as plain Ctrl+5.
    if (key.keyboardModifiers() & Qt::KeypadModifier)
        return find(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
    return nullptr;
}

QAction &ActionTable::operator[](ActionName name) const
{
    QAction *a = m_byName.value(QString(name));
    // An unknown name ends the program, because callers receive a reference.
    if (!a)
        qFatal("Action table of %s: no action \"%s\"", qPrintable(m_owner.objectName()),
               name.data());
    return *a;
}

QAction *ActionTable::find(const QString &name) const
{
    return m_byName.value(name);
}

void ActionTable::bind(ActionName name, std::function<void()> handler, QObject *context) const
{
    // Handlers accumulate per action. Without a context, the owner stands in; handled and run skip
    // any handler whose context tests null.
    m_handlers[&(*this)[name]].append({context ? context : &m_owner, std::move(handler)});
}

bool ActionTable::handled(const QAction &action) const
{
    const auto handlers = m_handlers.constFind(&action);
    if (handlers == m_handlers.cend())
        return false;
    // An action counts as handled while at least one of its handlers still has a context.
    return std::any_of(handlers->cbegin(), handlers->cend(),
                       [](const Handler &h) { return !h.context.isNull(); });
}

QStringList ActionTable::unhandled() const
{
    QStringList names;
    for (const QAction *a : m_list) {
        if (!handled(*a))
            names << a->objectName();
    }
    return names;
}

void ActionTable::reportUnhandled(const QStringList &names) const
{
    const QString line = QStringLiteral("Action table of ") + m_owner.objectName()
        + QStringLiteral(": no handler for ") + names.join(QStringLiteral(", "));
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

void ActionTable::requireHandlers() const
{
    const QStringList names = unhandled();
    if (names.isEmpty())
        return;
    reportUnhandled(names);
#ifndef NDEBUG
    // Release builds only print the report.
    std::abort();
#endif
}

void ActionTable::setLateParts(std::function<void()> makeParts)
{
    m_makeLateParts = std::move(makeParts);
}

void ActionTable::run(QAction &action)
{
    // Late parts are built on first need and may bind handlers. Because the copy below is taken
    // afterwards, any handler bound there runs for this same trigger.
    if (!handled(action) && m_makeLateParts)
        guarded(m_makeLateParts);
    // A copy: a handler may bind further handlers. Each runs on its own, so one that fails
    // leaves the others to run.
    const QList<Handler> handlers = m_handlers.value(&action);
    bool ran = false;
    for (const Handler &handler : handlers) {
        if (handler.context) {
            ran = true;
            guarded(handler.run);
        }
    }
    // With no live handler, even after building late parts, the trigger only prints a report to
    // stderr.
    if (!ran)
        reportUnhandled({action.objectName()});
}

bool ActionTable::guarded(const std::function<void()> &handler) const
{
    return runGuarded(m_prompts, &m_owner, handler);
}

void ActionTable::addTo(QWidget &menuOrBar, std::initializer_list<ActionName> layout) const
{
    for (ActionName name : layout) {
        // An empty name in the layout stands for a separator.
        if (name.isEmpty()) {
            // What QMenu::addSeparator and QToolBar::addSeparator do.
            auto *separator = new QAction(&menuOrBar);
            separator->setSeparator(true);
            menuOrBar.addAction(separator);
        } else {
            // The same action may appear in several menus and bars. An unknown name ends the
            // program through operator[].
            menuOrBar.addAction(&(*this)[name]);
        }
    }
}

} // namespace quillon
