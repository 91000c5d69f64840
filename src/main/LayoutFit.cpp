#include "main/LayoutFit.h"

#include <algorithm>

namespace quillon {

namespace {

// value held in [low, high]; a range that is empty gives high.
int hold(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

} // namespace

WindowLayout fitLayout(WindowLayout layout, const LayoutRoom &room)
{
    const QRect &screen = room.screen;
    const QRect given = layout.bounds;
    const int width
        = hold(given.width(), std::min(room.minimumWindow.width(), screen.width()), screen.width());
    const int height = hold(given.height(), std::min(room.minimumWindow.height(), screen.height()),
                            screen.height());
    const int left = hold(given.left(), screen.left(), screen.left() + screen.width() - width);
    const int top = hold(given.top(), screen.top(), screen.top() + screen.height() - height);
    layout.bounds = QRect(left, top, width, height);

    // A pane takes at most half of the room, and never the editor's minimum.
    const auto largest = [&room](int space, int editorMinimum, int paneMinimum) {
        return std::max(paneMinimum, std::min(space / 2, space - editorMinimum - room.handle));
    };
    layout.itemsPaneWidth = hold(layout.itemsPaneWidth, room.itemsPaneMinimum,
                                 largest(width, room.editorMinimum.width(), room.itemsPaneMinimum));
    const int mainHeight = height - room.chromeHeight;
    layout.infoPaneHeight
        = hold(layout.infoPaneHeight, room.infoPaneMinimum,
               largest(mainHeight, room.editorMinimum.height(), room.infoPaneMinimum));
    return layout;
}

} // namespace quillon
