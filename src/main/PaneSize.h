#pragma once

class QSplitter;
class QWidget;

namespace quillon {

// The size of a pane that stands last in a splitter (its parent), after the part that takes the
// rest of the room (the documents): the pane's height in a vertical splitter, its width in a
// horizontal one.
class PaneSize
{
public:
    PaneSize(QWidget &pane, int given)
        : m_pane(pane)
        , m_given(given)
    { }

    // The size the settings keep: the pane's own once its window is shown; before, what it was
    // given (a splitter's sizes are only what is shown once its window is).
    int stored() const;
    // Gives the pane the size of the built window, in a splitter whose two parts have `room`.
    void giveBuilt(int room);
    // Gives the pane a size out of the room the two parts have now.
    void give(int size);

private:
    QSplitter *splitter() const;
    void split(int room);

    QWidget &m_pane;
    int m_given;
};

} // namespace quillon
