// The X11 window queries against windows this test makes itself on the test's X server. There is
// no window manager there, so the test plays its part: a frame window as the root's child, the
// client inside it with WM_STATE. Each test uses its own part of the screen, since the tests of
// this file run side by side on one server.
#include "platform/WindowQueries.h"

#include "tools/HandleFinderTexts.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// The test's own connection, which makes windows the way a program and a window manager would.
class TestDisplay
{
public:
    TestDisplay()
    {
        // The server resets when its last client leaves (another test's, say), and refuses
        // connections meanwhile.
        for (int attempt = 0; attempt < 50; ++attempt) {
            m_connection = xcb_connect(nullptr, &m_screenNumber);
            if (!xcb_connection_has_error(m_connection))
                break;
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!m_connection)
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screenNumber; ++i)
            xcb_screen_next(&screens);
        m_screen = screens.data;
    }
    ~TestDisplay()
    {
        for (auto it = m_windows.rbegin(); m_connection && it != m_windows.rend(); ++it)
            xcb_destroy_window(m_connection, *it);
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    bool ok() const { return m_screen != nullptr; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_screen->root; }
    int width() const { return m_screen->width_in_pixels; }
    int height() const { return m_screen->height_in_pixels; }

    // A mapped window; windows on the root bypass any window manager.
    xcb_window_t window(xcb_window_t parent, int x, int y, int w, int h, int border = 0)
    {
        const xcb_window_t id = xcb_generate_id(m_connection);
        const uint32_t overrideRedirect = parent == root() ? 1 : 0;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, parent, int16_t(x), int16_t(y),
                          uint16_t(w), uint16_t(h), uint16_t(border), XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        xcb_map_window(m_connection, id);
        m_windows.push_back(id);
        return id;
    }

    xcb_atom_t atom(const char *name)
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    void setText(xcb_window_t window, const char *property, const char *type,
                 const QByteArray &value)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type),
                            8, uint32_t(value.size()), value.constData());
    }

    void setCardinals(xcb_window_t window, const char *property, const char *type,
                      const std::vector<uint32_t> &values)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type),
                            32, uint32_t(values.size()), values.data());
    }

    // What a window manager puts on the client windows it manages.
    void manage(xcb_window_t client) { setCardinals(client, "WM_STATE", "WM_STATE", {1, 0}); }

    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        std::erase(m_windows, window);
    }

    // Waits until the server has carried out every request so far.
    void sync()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t *m_connection = nullptr;
    int m_screenNumber = 0;
    xcb_screen_t *m_screen = nullptr;
    std::vector<xcb_window_t> m_windows;
};

// A managed program's window: the frame F on the root at (x, y), 200 x 150, with a 20-pixel
// title strip; the client T in it at (10, 20), 180 x 120, named "Line1\nLine2" of class
// QTest; in T the child C at (-10, 20), 50 x 40, holding the grandchild G at (5, 5), 20 x 20;
// and in T the child B at (60, 10), 30 x 20 with a 3-pixel border.
struct ManagedWindow
{
    ManagedWindow(TestDisplay &display, int x, int y)
        : left(x)
        , top(y)
    {
        frame = display.window(display.root(), x, y, 200, 150);
        client = display.window(frame, 10, 20, 180, 120);
        display.manage(client);
        display.setText(client, "WM_CLASS", "STRING", QByteArray("qtest\0QTest\0", 12));
        display.setText(client, "_NET_WM_NAME", "UTF8_STRING", "Line1 \xc3\xbc\nLine2");
        display.setText(client, "WM_NAME", "STRING", "old name");
        child = display.window(client, -10, 20, 50, 40);
        grandchild = display.window(child, 5, 5, 20, 20);
        bordered = display.window(client, 60, 10, 30, 20, 3);
        display.setText(bordered, "WM_CLASS", "STRING", QByteArray("button\0", 7));
        display.setText(bordered, "WM_NAME", "STRING", "Caf\xe9\r\nsecond");
        display.sync();
    }

    // The client area on the screen.
    ScreenRect clientRect() const { return {left + 10, top + 20, left + 190, top + 140}; }

    int left;
    int top;
    xcb_window_t frame;
    xcb_window_t client;
    xcb_window_t child;
    xcb_window_t grandchild;
    xcb_window_t bordered;
};

// Skipped without an X server; a server that is there but refuses the test is a failure.
#define REQUIRE_DISPLAY(display)                                                                   \
    if (qEnvironmentVariableIsEmpty("DISPLAY"))                                                    \
        GTEST_SKIP() << "no X server";                                                             \
    ASSERT_TRUE((display).ok()) << "cannot connect to the X server"

} // namespace

TEST(X11WindowQueries, InspectsTheFirstLevelChildOfTheManagedClient)
{
    TestDisplay display;
    REQUIRE_DISPLAY(display);
    const ManagedWindow w(display, 20, 20);
    X11WindowSystem system;
    ASSERT_EQ(system.unavailableReason(), QString());

    // Over the grandchild: the inspected window is its parent C, the client's child, which
    // sticks out 10 pixels to the left of the client area.
    const auto overGrandchild = system.windowAt(35, 75);
    ASSERT_TRUE(overGrandchild);
    EXPECT_EQ(overGrandchild->handle, w.child);
    EXPECT_FALSE(overGrandchild->isTopLevel);
    EXPECT_EQ(overGrandchild->className, QString());
    EXPECT_EQ(overGrandchild->text, QString());
    EXPECT_EQ(overGrandchild->windowRect, (ScreenRect {20, 60, 70, 100}));
    EXPECT_EQ(overGrandchild->clientRect, w.clientRect());
    const HandleFinderTexts texts = handleFinderTexts(*overGrandchild);
    EXPECT_EQ(texts.handle, u"%1"_s.arg(uint(w.child), 8, 16, QChar(u'0')).toUpper());
    EXPECT_EQ(texts.clientTopLeft, u"Top Left: (-10,20)"_s);
    EXPECT_EQ(texts.clientBottomRight, u"Bottom Right: (40,60)"_s);
    EXPECT_EQ(texts.command, u"HANDLE FFFFFFF6, 14, \"\""_s);

    // Over C itself: the same window. The part of C left of the client area is hidden, so the
    // pointer there is over the frame.
    const auto overChild = system.windowAt(35, 95);
    ASSERT_TRUE(overChild);
    EXPECT_EQ(*overChild, *overGrandchild);
    const auto overHiddenPart = system.windowAt(25, 95);
    ASSERT_TRUE(overHiddenPart);
    EXPECT_EQ(overHiddenPart->handle, w.client);

    // A child with a border: its rectangle takes the border in on both sides. Its class is the
    // instance part when the class part is empty; its Latin-1 name shows its first line.
    const auto overBordered = system.windowAt(100, 60);
    ASSERT_TRUE(overBordered);
    EXPECT_EQ(overBordered->handle, w.bordered);
    EXPECT_EQ(overBordered->windowRect, (ScreenRect {90, 50, 126, 76}));
    EXPECT_EQ(overBordered->className, u"button"_s);
    EXPECT_EQ(handleFinderTexts(*overBordered).text, u"Caf\u00e9"_s);
    EXPECT_EQ(handleFinderTexts(*overBordered).command, u"HANDLE 3C, 0A, \"button\""_s);

    // Over the client's own area, and over the frame's title strip: the client itself, its
    // rectangle the frame's, its position the whole client area. _NET_WM_NAME wins over WM_NAME.
    for (const auto &[x, y] : {std::pair {150, 140}, std::pair {100, 30}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const auto topLevel = system.windowAt(x, y);
        ASSERT_TRUE(topLevel);
        EXPECT_EQ(topLevel->handle, w.client);
        EXPECT_TRUE(topLevel->isTopLevel);
        EXPECT_EQ(topLevel->className, u"QTest"_s);
        EXPECT_EQ(topLevel->text, u"Line1 \u00fc\nLine2"_s);
        EXPECT_EQ(topLevel->windowRect, (ScreenRect {20, 20, 220, 170}));
        EXPECT_EQ(topLevel->clientRect, w.clientRect());
        const HandleFinderTexts top = handleFinderTexts(*topLevel);
        EXPECT_EQ(top.text, u"Line1 \u00fc"_s);
        EXPECT_EQ(top.clientTopLeft, u"Top Left: (0,0)"_s);
        EXPECT_EQ(top.clientBottomRight, u"Bottom Right: (180,120)"_s);
        EXPECT_EQ(top.command, u"HANDLE 00, 00, \"QTest\""_s);
    }

    // Asked by id, a window gives what the pointer over it gives.
    EXPECT_EQ(system.windowById(w.grandchild), overGrandchild);
    EXPECT_EQ(system.windowById(w.frame)->handle, w.client);
}

TEST(X11WindowQueries, FrameExtentsOfTheWindowManagerMakeTheTopLevelRectangle)
{
    TestDisplay display;
    REQUIRE_DISPLAY(display);
    const ManagedWindow w(display, 240, 20);
    // left, right, top, bottom
    display.setCardinals(w.client, "_NET_FRAME_EXTENTS", "CARDINAL", {1, 2, 3, 4});
    display.sync();
    X11WindowSystem system;
    const auto topLevel = system.windowAt(340, 30);
    ASSERT_TRUE(topLevel);
    EXPECT_EQ(topLevel->handle, w.client);
    EXPECT_EQ(topLevel->windowRect, (ScreenRect {249, 37, 432, 164}));
    EXPECT_EQ(topLevel->clientRect, w.clientRect());
}

TEST(X11WindowQueries, WithoutAManagedClientTheRootsChildIsTheTopLevelWindow)
{
    TestDisplay display;
    REQUIRE_DISPLAY(display);
    // A popup (or any window without a window manager): no WM_STATE anywhere.
    const xcb_window_t popup = display.window(display.root(), 460, 20, 150, 100, 1);
    const xcb_window_t panel = display.window(popup, 10, 10, 60, 50);
    const xcb_window_t button = display.window(panel, 5, 5, 20, 20);
    display.setText(popup, "WM_NAME", "UTF8_STRING", "\xc3\xa9t\xc3\xa9");
    display.sync();
    X11WindowSystem system;

    const auto overButton = system.windowAt(480, 40);
    ASSERT_TRUE(overButton);
    EXPECT_EQ(overButton->handle, panel);
    EXPECT_EQ(overButton->clientRect, (ScreenRect {461, 21, 611, 121}));
    EXPECT_EQ(overButton->windowRect, (ScreenRect {471, 31, 531, 81}));
    EXPECT_EQ(handleFinderTexts(*overButton).command, u"HANDLE 0A, 0A, \"\""_s);
    EXPECT_EQ(system.windowById(button), overButton);

    const auto overPopup = system.windowAt(600, 110);
    ASSERT_TRUE(overPopup);
    EXPECT_EQ(overPopup->handle, popup);
    EXPECT_TRUE(overPopup->isTopLevel);
    EXPECT_EQ(overPopup->text, u"\u00e9t\u00e9"_s); // WM_NAME as UTF8_STRING
    EXPECT_EQ(overPopup->windowRect, (ScreenRect {460, 20, 612, 122})); // with the border
}

TEST(X11WindowQueries, OverNoWindowTheRootIsTheWindow)
{
    TestDisplay display;
    REQUIRE_DISPLAY(display);
    // A point no window on the root covers.
    const auto tree = xcb_query_tree_reply(
        display.connection(), xcb_query_tree(display.connection(), display.root()), nullptr);
    ASSERT_TRUE(tree);
    std::vector<ScreenRect> covered;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto *attributes = xcb_get_window_attributes_reply(
            display.connection(), xcb_get_window_attributes(display.connection(), children[i]),
            nullptr);
        auto *geometry = xcb_get_geometry_reply(
            display.connection(), xcb_get_geometry(display.connection(), children[i]), nullptr);
        if (attributes && geometry && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
            const int border = 2 * geometry->border_width;
            covered.push_back({geometry->x, geometry->y, geometry->x + geometry->width + border,
                               geometry->y + geometry->height + border});
        }
        std::free(attributes);
        std::free(geometry);
    }
    std::free(tree);
    int x = -1;
    int y = -1;
    for (int py = display.height() - 1; py >= 0 && x < 0; py -= 7) {
        for (int px = display.width() - 1; px >= 0 && x < 0; px -= 7) {
            if (std::none_of(covered.begin(), covered.end(), [&](const ScreenRect &r) {
                    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
                })) {
                x = px;
                y = py;
            }
        }
    }
    ASSERT_GE(x, 0) << "the screen is covered";

    X11WindowSystem system;
    const auto root = system.windowAt(x, y);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->handle, display.root());
    EXPECT_TRUE(root->isTopLevel);
    const ScreenRect screen {0, 0, display.width(), display.height()};
    EXPECT_EQ(root->windowRect, screen);
    EXPECT_EQ(root->clientRect, screen);
    EXPECT_EQ(handleFinderTexts(*root).command, u"HANDLE 00, 00, \"\""_s);
}

TEST(X11WindowQueries, AWindowThatIsGoneGivesNothingAndQueriesGoOn)
{
    TestDisplay display;
    REQUIRE_DISPLAY(display);
    const ManagedWindow w(display, 240, 240);
    const xcb_window_t gone = display.window(w.client, 100, 60, 20, 20);
    display.sync();
    X11WindowSystem system;
    ASSERT_TRUE(system.windowById(gone));
    display.destroy(gone);
    display.destroy(w.grandchild);
    display.sync();

    EXPECT_EQ(system.windowById(gone), std::nullopt);
    EXPECT_EQ(system.windowById(w.grandchild), std::nullopt);
    EXPECT_EQ(system.windowById(0), std::nullopt);
    // The connection is not harmed by the errors.
    const auto child = system.windowById(w.child);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->handle, w.child);
    const auto where = system.windowAt(350, 330); // where the gone window was: the client
    ASSERT_TRUE(where);
    EXPECT_EQ(where->handle, w.client);
}

TEST(X11WindowQueries, WindowUnderThePointerInScreenPixels)
{
    TestDisplay display;
    REQUIRE_DISPLAY(display);
    const ManagedWindow w(display, 20, 240);
    xcb_warp_pointer(display.connection(), XCB_NONE, display.root(), 0, 0, 0, 0, 35, 295);
    display.sync();
    X11WindowSystem system;
    const auto under = system.windowUnderPointer();
    ASSERT_TRUE(under);
    EXPECT_EQ(under->handle, w.child);
}

TEST(WindowSystems, WaylandAndAMissingDisplayCannotBeInspected)
{
    const auto wayland = createWindowSystem(u"wayland");
    EXPECT_FALSE(wayland->unavailableReason().isEmpty());
    EXPECT_EQ(wayland->windowAt(10, 10), std::nullopt);
    EXPECT_EQ(wayland->windowUnderPointer(), std::nullopt);

    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4093");
    X11WindowSystem missing;
    EXPECT_FALSE(missing.unavailableReason().isEmpty());
    EXPECT_EQ(missing.windowAt(10, 10), std::nullopt);
    EXPECT_EQ(missing.windowUnderPointer(), std::nullopt);
    EXPECT_EQ(missing.windowById(1), std::nullopt);
    qputenv("DISPLAY", display);

    TestDisplay test;
    REQUIRE_DISPLAY(test);
    EXPECT_EQ(createWindowSystem(u"xcb")->unavailableReason(), QString());
}
