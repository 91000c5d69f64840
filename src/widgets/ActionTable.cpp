#include "widgets/ActionTable.h"

#include "widgets/ActionIcons.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace quillon {

ActionTable::ActionTable(QWidget &owner, Prompts &prompts, std::span<const ActionEntry> entries,
                         Images images, Placement placement)
    : m_owner(owner)
    , m_prompts(prompts)
    , m_entries(entries)
{
    for (const ActionEntry &entry : entries) {
        const QString name(entry.name);
        if (name.isEmpty() || m_byName.contains(name))
            qFatal("Action table: the name \"%s\" is empty or given twice", entry.name.data());
        const QString caption = QString::fromLatin1(entry.caption);
        auto *a = new QAction(caption, &owner);
        a->setObjectName(name);
        if (entry.key != ActionEntry::noKey)
            a->setShortcut(QKeySequence(entry.key));
        if (entry.image)
            a->setIcon(actionIcon(QLatin1String(entry.image)));
        else if (images == Images::ByName)
            a->setIcon(actionIcon(name));
        const QString hint = QString::fromLatin1(entry.hint);
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        a->setToolTip(bar < 0 ? hint : hint.left(bar));
        a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        if (hint.isEmpty())
            a->setToolTip(QString(caption).remove(QLatin1Char('&')));
        a->setCheckable(entry.flags & ActionEntry::Checkable);
        a->setChecked((entry.flags & ActionEntry::Checked) == ActionEntry::Checked);
        a->setEnabled(!(entry.flags & ActionEntry::Disabled));
        if (entry.flags & ActionEntry::ChildrenShortcut)
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (placement == Placement::OnOwner)
            owner.addAction(a);
        m_byName.insert(name, a);
        m_list << a;
    }
}

QAction &ActionTable::operator[](ActionName name) const
{
    QAction *a = m_byName.value(QString(name));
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
    QObject::connect(&(*this)[name], &QAction::triggered, context ? context : &m_owner,
                     [this, handler = std::move(handler)] { guarded(handler); });
}

bool ActionTable::guarded(const std::function<void()> &handler) const
{
    return runGuarded(m_prompts, &m_owner, handler);
}

void ActionTable::addTo(QWidget &menuOrBar, std::initializer_list<ActionName> layout) const
{
    for (ActionName name : layout) {
        if (name.isEmpty()) {
            // What QMenu::addSeparator and QToolBar::addSeparator do.
            auto *separator = new QAction(&menuOrBar);
            separator->setSeparator(true);
            menuOrBar.addAction(separator);
        } else {
            menuOrBar.addAction(&(*this)[name]);
        }
    }
}

} // namespace quillon
