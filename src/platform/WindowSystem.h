#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace quillon {

// A rectangle in device pixels as the window system reports them: right and bottom lie just
// past the last pixel, so the width is right - left.
struct ScreenRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const ScreenRect &, const ScreenRect &) = default;
};

// What the handle finder learns about the window under the pointer. The inspected window is the
// first-level child of a top-level window that holds the pointer, or the top-level window
// itself when the pointer is over the top-level window's own area or its frame.
struct WindowFacts
{
    quint32 handle = 0; // the inspected window's id
    bool isTopLevel = false; // the inspected window is the top-level window itself
    QString className; // as the window system gives them, not shortened
    QString text;
    ScreenRect windowRect; // the inspected window on the screen, with its border or frame
    ScreenRect clientRect; // the top-level window's client area on the screen

    friend bool operator==(const WindowFacts &, const WindowFacts &) = default;
};

// The window queries the handle finder makes, behind an interface so that its window can be
// tried with a made-up screen.
class WindowSystem
{
public:
    virtual ~WindowSystem();

    // Empty when windows can be inspected; otherwise the reason, for the user.
    virtual QString unavailableReason() = 0;
    // The window under the pointer. Nothing when windows cannot be inspected, or when the window
    // went away while it was being asked about.
    virtual std::optional<WindowFacts> windowUnderPointer() = 0;
    // The window at a point of the screen, in device pixels.
    virtual std::optional<WindowFacts> windowAt(int x, int y) = 0;
};

// A window system that cannot inspect anything, for the given reason.
std::unique_ptr<WindowSystem> unavailableWindowSystem(const QString &reason);

} // namespace quillon
