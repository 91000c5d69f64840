#pragma once

#include "main/WindowState.h"

#include <QRect>
#include <QSize>

namespace quillon {

// The window as it is built, before its settings or a screen change it.
namespace builtWindow {
constexpr QSize size {1240, 777};
// The bars above and below the panes.
constexpr int menuBar = 23;
constexpr int toolBar = 30;
constexpr int statusBar = 19;
// The panes' height between the bars: the items pane's, and the documents' and the info pane's
// with the margin above the documents.
constexpr int panesHeight = size.height() - menuBar - toolBar - statusBar;
constexpr int documentsMargin = 3;
constexpr int handle = 3; // a splitter between two panes
} // namespace builtWindow

// What the window's parts need to stay usable, and where the window may go.
struct LayoutRoom
{
    QRect screen; // the available area of the screen the window opens on
    QSize minimumWindow; // the window's own minimum size
    int chromeHeight = 0; // menu bar, tool bar and status bar: the window's height less the panes'
    int itemsPaneMinimum = 0;
    int infoPaneMinimum = 0;
    // The script editor keeps at least this much beside the items pane and above the info pane.
    QSize editorMinimum {240, 120};
    int handle = builtWindow::handle;
};

// Settings read from a file may hold any number: the window's normal bounds are fitted into the
// screen (no larger than it, no smaller than the window's minimum, moved onto it), and the items
// pane's width and the info pane's height are held between their own minimum and half of the
// room in those bounds, less where that would leave the editor below its minimum. Everything
// else is as given.
WindowLayout fitLayout(WindowLayout layout, const LayoutRoom &room);

} // namespace quillon
