/*
 * Sizes a pane that sits second in its parent splitter: the size it was given is kept until its
 * window is shown, and giving a size splits the splitter's current room.
 */
#include "main/PaneSize.h"

#include <QSplitter>

namespace quillon {

QSplitter *PaneSize::splitter() const
{
    return qobject_cast<QSplitter *>(m_pane.parentWidget());
}

int PaneSize::stored() const
{
    const QSplitter *s = splitter();
    // Hidden, or outside a splitter, the pane reports the size it was last given.
    return m_pane.isVisible() && s ? s->sizes().value(1) : m_given;
}

void PaneSize::giveBuilt(int room)
{
    split(room);
}

void PaneSize::give(int size)
{
    m_given = size;
    if (const QSplitter *s = splitter()) {
        const QList<int> sizes = s->sizes();
        split(sizes.value(0) + sizes.value(1));
    }
}

void PaneSize::split(int room)
{
    // The part before the pane takes what the pane leaves.
    if (QSplitter *s = splitter())
        s->setSizes({room - m_given, m_given});
}

} // namespace quillon
