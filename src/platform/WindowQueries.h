#pragma once

#include "platform/WindowSystem.h"

#include <QStringView>

#include <memory>

namespace quillon {

// The window system of an X11 display ($DISPLAY), asked over a connection of its own, opened on
// first use. The handles are X window ids. The top-level window is the client window a window
// manager manages (the one with WM_STATE); the inspected window is the ancestor of the deepest
// window under the pointer whose parent is that client, or the client itself. A window that
// goes away during a query only makes that query come back empty.
class X11WindowSystem final : public WindowSystem
{
public:
    X11WindowSystem();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem &) = delete;
    X11WindowSystem &operator=(const X11WindowSystem &) = delete;

    QString unavailableReason() override;
    std::optional<WindowFacts> windowUnderPointer() override;
    std::optional<WindowFacts> windowAt(int x, int y) override;
    // The window with this id, as if the pointer were over it.
    std::optional<WindowFacts> windowById(quint32 id);

private:
    class Display;
    std::unique_ptr<Display> m_display;
};

// The window system the handle finder uses with Qt's platform plug-in of this name: none under
// Wayland (other programs' windows cannot be seen there), the X11 display otherwise.
std::unique_ptr<WindowSystem> createWindowSystem(QStringView qtPlatformName);

} // namespace quillon
