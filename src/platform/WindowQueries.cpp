/*
 * Answers questions about X11 windows (the one under the pointer, the one at a screen point, or
 * one by id) over an xcb connection. Display opens the connection lazily and opens it again
 * whenever it has broken. Each query first builds a path of windows from the root down to the
 * target. inspect then picks the managed top-level window by WM_STATE, or falls back to searching
 * a frame for its client. It sends every property and geometry request before taking any reply,
 * and turns the replies into WindowFacts. X11WindowSystem only forwards to its Display, and
 * createWindowSystem refuses Wayland sessions.
 */
#include "platform/WindowQueries.h"

#include <QByteArrayView>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace quillon {

namespace {

// xcb hands out replies and errors allocated with malloc, so they must be released with std::free
// rather than delete.
struct FreeReply
{
    void operator()(void *reply) const noexcept { std::free(reply); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Takes the reply to a request. A failed request (the window went away, or the connection
// broke) gives an empty reply; its error is dropped here, so it never reaches an error handler.
template<class T, class Cookie>
Reply<T> take(xcb_connection_t *connection,
              T *(*getReply)(xcb_connection_t *, Cookie, xcb_generic_error_t **), Cookie cookie)
{
    // A null error pointer stays null on success, and std::free(nullptr) does nothing, so the
    // error can be freed unconditionally.
    xcb_generic_error_t *error = nullptr;
    Reply<T> reply(getReply(connection, cookie, &error));
    std::free(error);
    return reply;
}

Reply<xcb_get_property_reply_t> takeProperty(xcb_connection_t *connection,
                                             xcb_get_property_cookie_t cookie)
{
    return take(connection, &xcb_get_property_reply, cookie);
}

Reply<xcb_get_geometry_reply_t> takeGeometry(xcb_connection_t *connection,
                                             xcb_get_geometry_cookie_t cookie)
{
    return take(connection, &xcb_get_geometry_reply, cookie);
}

// No real window tree comes near these; they only bound the work a strange one can cause.
constexpr size_t MaxDepth = 64;
// This budget counts windows across all levels of one search, not per level.
constexpr size_t MaxFrameSearch = 1024; // windows examined below a frame for its client
// Property reads in 32-bit units: far more than the finder shows of a text or a class name.
constexpr uint32_t TextLength = 2048;
// In bytes these limits are 4 × 2048 = 8192 for text and 4 × 16384 = 65536 for the class.
constexpr uint32_t ClassLength = 16384;

// Only 8-bit properties are read as bytes. A missing property (format 0) or a 16- or 32-bit one
// gives an empty view, so it yields empty text.
QByteArrayView bytesOf(const xcb_get_property_reply_t &reply)
{
    if (reply.format != 8)
        return {};
    return {static_cast<const char *>(xcb_get_property_value(&reply)),
            xcb_get_property_value_length(&reply)};
}

// WM_CLASS holds "instance\0class\0" in Latin-1: the class, else the instance.
QString classNameOf(const xcb_get_property_reply_t &reply)
{
    // Example: "xterm\0XTerm\0" gives the instance "xterm" and the rest "XTerm", so "XTerm" is
    // returned. For "foo\0\0" or "foo" with no NUL, the rest is empty and "foo" is returned.
    const QByteArrayView bytes = bytesOf(reply);
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    const QByteArrayView instance = bytes.first(end);
    // Clamping to the size keeps sliced() in range when there is no NUL, since end then equals the
    // size.
    QByteArrayView rest = bytes.sliced(std::min(end + 1, bytes.size()));
    const qsizetype classEnd = rest.indexOf('\0');
    if (classEnd >= 0)
        rest = rest.first(classEnd);
    return QString::fromLatin1(rest.isEmpty() ? instance : rest);
}

// X geometry width and height exclude the border, which lies on both sides. Example: x 10, width
// 100, border 2 from origin 0 gives left 10 and right 114.
ScreenRect outerRect(const xcb_get_geometry_reply_t &geometry, int originX, int originY)
{
    const int x = originX + geometry.x;
    const int y = originY + geometry.y;
    const int border = 2 * geometry.border_width;
    return {x, y, x + geometry.width + border, y + geometry.height + border};
}

// What is known of the window under the pointer: the windows from the root down to it.
using WindowPath = std::vector<xcb_window_t>;

} // namespace

class X11WindowSystem::Display
{
public:
    // The connection is owned here and freed only once, whether it is healthy or broken.
    ~Display()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool open();
    std::optional<WindowFacts> windowUnderPointer();
    std::optional<WindowFacts> windowAt(int x, int y);
    std::optional<WindowFacts> windowById(xcb_window_t id);

private:
    std::optional<WindowFacts> inspect(const WindowPath &path);
    std::optional<xcb_window_t> clientInFrame(xcb_window_t frame);
    std::optional<std::vector<bool>> haveWmState(const std::vector<xcb_window_t> &windows);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_wmState = XCB_NONE;
    xcb_atom_t m_netWmName = XCB_NONE;
    xcb_atom_t m_utf8String = XCB_NONE;
    xcb_atom_t m_netFrameExtents = XCB_NONE;
};

bool X11WindowSystem::Display::open()
{
    // A healthy connection is reused, so every query after the first costs no reconnect.
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    // Not connected yet, or the server went away: try (again) now.
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    int screenNumber = 0;
    // xcb_connect returns a connection object even when it fails, so that object must still be
    // disconnected.
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // This walks to the screen the display name selects. If that screen number is past the end,
    // rem reaches 0 and the connection is refused.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    m_root = screens.data->root;

    const char *const names[] = {"WM_STATE", "_NET_WM_NAME", "UTF8_STRING", "_NET_FRAME_EXTENTS"};
    xcb_atom_t *const atoms[] = {&m_wmState, &m_netWmName, &m_utf8String, &m_netFrameExtents};
    // All intern requests go out before any reply is taken, so the four atoms cost one round trip.
    // An atom whose reply failed stays XCB_NONE.
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto reply = take(m_connection, &xcb_intern_atom_reply, cookies[i]);
        *atoms[i] = reply ? reply->atom : XCB_NONE;
    }
    return !xcb_connection_has_error(m_connection);
}

std::optional<WindowFacts> X11WindowSystem::Display::windowUnderPointer()
{
    if (!open())
        return std::nullopt;
    const auto pointer
        = take(m_connection, &xcb_query_pointer_reply, xcb_query_pointer(m_connection, m_root));
    // When same_screen is false, the pointer is on another screen and its coordinates mean nothing
    // against this root.
    if (!pointer || !pointer->same_screen)
        return std::nullopt;
    return windowAt(pointer->root_x, pointer->root_y);
}

std::optional<WindowFacts> X11WindowSystem::Display::windowAt(int x, int y)
{
    if (!open())
        return std::nullopt;
    // translate_coordinates takes 16-bit coordinates, so x = 40000 is clamped to 32767 instead of
    // wrapping to a negative value.
    constexpr int low = std::numeric_limits<int16_t>::min();
    constexpr int high = std::numeric_limits<int16_t>::max();
    const auto px = int16_t(std::clamp(x, low, high));
    const auto py = int16_t(std::clamp(y, low, high));
    // The server names the topmost mapped child that holds the point (its shape included),
    // level by level, down to the deepest window.
    WindowPath path {m_root};
    // Each pass adds one level. A path that would pass MaxDepth windows gives no answer rather
    // than looping through a cyclic or absurd tree.
    while (path.size() <= MaxDepth) {
        const auto reply
            = take(m_connection, &xcb_translate_coordinates_reply,
                   xcb_translate_coordinates(m_connection, m_root, path.back(), px, py));
        if (!reply)
            return std::nullopt;
        if (reply->child == XCB_NONE)
            return inspect(path);
        path.push_back(reply->child);
    }
    return std::nullopt;
}

std::optional<WindowFacts> X11WindowSystem::Display::windowById(xcb_window_t id)
{
    if (!open())
        return std::nullopt;
    WindowPath path {id};
    while (path.back() != m_root) {
        if (path.size() > MaxDepth)
            return std::nullopt;
        const auto tree
            = take(m_connection, &xcb_query_tree_reply, xcb_query_tree(m_connection, path.back()));
        // A window under another root lies on another screen. The path could never reach m_root,
        // so it is rejected.
        if (!tree || tree->root != m_root)
            return std::nullopt;
        path.push_back(tree->parent);
    }
    // inspect expects root-first order, the same order windowAt builds.
    std::reverse(path.begin(), path.end());
    return inspect(path);
}

// Reads WM_STATE with length 0 only to learn whether the property exists, which a type other than
// XCB_NONE shows. All requests go out first. One failed reply makes the whole answer empty,
// because a missing flag could otherwise be read as false.
std::optional<std::vector<bool>>
X11WindowSystem::Display::haveWmState(const std::vector<xcb_window_t> &windows)
{
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows)
        cookies.push_back(xcb_get_property(m_connection, 0, window, m_wmState, XCB_ATOM_ANY, 0, 0));
    std::vector<bool> result;
    bool failed = false;
    for (const auto cookie : cookies) {
        const auto reply = takeProperty(m_connection, cookie);
        failed = failed || !reply;
        result.push_back(reply && reply->type != XCB_NONE);
    }
    if (failed)
        return std::nullopt;
    return result;
}

// The client window a window manager's frame holds, searched level by level below the frame;
// XCB_NONE when there is none.
std::optional<xcb_window_t> X11WindowSystem::Display::clientInFrame(xcb_window_t frame)
{
    // This is a breadth-first search: the first child holding WM_STATE at the shallowest level
    // wins. It returns XCB_NONE when the tree or the budget runs out.
    std::vector<xcb_window_t> level {frame};
    size_t examined = 0;
    while (!level.empty() && examined < MaxFrameSearch) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const xcb_window_t window : level)
            cookies.push_back(xcb_query_tree(m_connection, window));
        std::vector<xcb_window_t> children;
        bool failed = false;
        for (const auto cookie : cookies) {
            const auto tree = take(m_connection, &xcb_query_tree_reply, cookie);
            if (!tree) {
                failed = true;
                continue;
            }
            const xcb_window_t *first = xcb_query_tree_children(tree.get());
            children.insert(children.end(), first,
                            first + xcb_query_tree_children_length(tree.get()));
        }
        if (failed)
            return std::nullopt;
        // Example: with 1000 windows already examined and 50 new children, only 24 are kept, so
        // the total stops at 1024.
        if (children.size() > MaxFrameSearch - examined)
            children.resize(MaxFrameSearch - examined);
        examined += children.size();
        const auto states = haveWmState(children);
        if (!states)
            return std::nullopt;
        for (size_t i = 0; i < children.size(); ++i) {
            if ((*states)[i])
                return children[i];
        }
        level = std::move(children);
    }
    return XCB_NONE;
}

std::optional<WindowFacts> X11WindowSystem::Display::inspect(const WindowPath &path)
{
    // The top-level window is the managed client: the deepest window on the path with WM_STATE.
    const std::vector<xcb_window_t> belowRoot(path.begin() + 1, path.end());
    const auto states = haveWmState(belowRoot);
    if (!states)
        return std::nullopt;
    // The reverse search finds the deepest window on the path that holds WM_STATE.
    const auto managed = std::find(states->rbegin(), states->rend(), true);

    // The root's child on the path: the window manager's frame when there is one.
    const xcb_window_t frame = path.size() > 1 ? path[1] : m_root;
    xcb_window_t top = m_root;
    xcb_window_t child = m_root;
    if (managed != states->rend()) {
        // states is offset by one from path because the root is left out, so the reverse distance
        // is already a path index. Example: path {root, frame, client, sub} with states {false,
        // true, false} gives 3 − 1 = 2, which is client.
        const size_t topIndex = size_t(states->rend() - managed); // index in path
        top = path[topIndex];
        // The handle is the top-level window's child on the path, not the deepest window. It is
        // top itself when the path ends there.
        child = topIndex + 1 < path.size() ? path[topIndex + 1] : top;
    } else if (path.size() > 1) {
        // Over a frame's title or border, the frame's client is the window; without a client
        // (no window manager, a popup) the root's child is the top-level window.
        const auto client = clientInFrame(frame);
        if (!client)
            return std::nullopt;
        if (*client != XCB_NONE) {
            top = child = *client;
        } else {
            // With no client found, the root's child is treated as the top-level window, and the
            // next window on the path as the child.
            top = frame;
            child = path.size() > 2 ? path[2] : frame;
        }
    }

    xcb_connection_t *const c = m_connection;
    const auto classCookie
        = xcb_get_property(c, 0, child, XCB_ATOM_WM_CLASS, XCB_ATOM_ANY, 0, ClassLength);
    const auto netNameCookie
        = xcb_get_property(c, 0, child, m_netWmName, XCB_ATOM_ANY, 0, TextLength);
    const auto nameCookie
        = xcb_get_property(c, 0, child, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, TextLength);
    const auto originCookie = xcb_translate_coordinates(c, top, m_root, 0, 0);
    const auto topCookie = xcb_get_geometry(c, top);
    const bool isTopLevel = child == top;
    // The frame's geometry is needed only when the frame is a separate window above a top-level
    // target.
    const bool useFrame = isTopLevel && frame != top && frame != m_root;
    xcb_get_geometry_cookie_t childCookie {};
    xcb_get_property_cookie_t extentsCookie {};
    xcb_get_geometry_cookie_t frameCookie {};
    if (!isTopLevel)
        childCookie = xcb_get_geometry(c, child);
    else
        extentsCookie = xcb_get_property(c, 0, top, m_netFrameExtents, XCB_ATOM_CARDINAL, 0, 4);
    if (useFrame)
        frameCookie = xcb_get_geometry(c, frame);

    // Every reply is taken before any is looked at, so none is left waiting in the connection.
    const auto classReply = takeProperty(c, classCookie);
    const auto netNameReply = takeProperty(c, netNameCookie);
    const auto nameReply = takeProperty(c, nameCookie);
    const auto origin = take(c, &xcb_translate_coordinates_reply, originCookie);
    const auto topGeometry = takeGeometry(c, topCookie);
    // A reply is taken only for a request that was actually sent. A default cookie names no
    // request.
    const auto childGeometry
        = isTopLevel ? Reply<xcb_get_geometry_reply_t>() : takeGeometry(c, childCookie);
    const auto extents
        = isTopLevel ? takeProperty(c, extentsCookie) : Reply<xcb_get_property_reply_t>();
    const auto frameGeometry
        = useFrame ? takeGeometry(c, frameCookie) : Reply<xcb_get_geometry_reply_t>();
    // Frame extents are optional, and a missing reply for them only changes which rectangle
    // fallback is used. Every other reply must be there.
    if (!classReply || !netNameReply || !nameReply || !origin || !topGeometry
        || (!isTopLevel && !childGeometry) || (useFrame && !frameGeometry))
        return std::nullopt;

    WindowFacts facts;
    facts.handle = child;
    facts.isTopLevel = isTopLevel;
    facts.className = classNameOf(*classReply);
    // _NET_WM_NAME of any type is preferred and read as UTF-8. WM_NAME is read as UTF-8 only when
    // typed UTF8_STRING, and otherwise as Latin-1.
    if (netNameReply->type != XCB_NONE)
        facts.text = QString::fromUtf8(bytesOf(*netNameReply));
    else if (nameReply->type == m_utf8String)
        facts.text = QString::fromUtf8(bytesOf(*nameReply));
    else
        facts.text = QString::fromLatin1(bytesOf(*nameReply));

    // origin is the top-level window's (0,0) translated into root coordinates. So clientRect is
    // its inner area, without the border.
    const int clientX = origin->dst_x;
    const int clientY = origin->dst_y;
    facts.clientRect
        = {clientX, clientY, clientX + topGeometry->width, clientY + topGeometry->height};
    if (!isTopLevel) {
        // The child's position is relative to its parent, the top-level window.
        facts.windowRect = outerRect(*childGeometry, clientX, clientY);
    } else if (extents && extents->format == 32
               && xcb_get_property_value_length(extents.get()) >= 16) {
        // left, right, top, bottom of the frame the window manager draws around the client
        const auto *e = static_cast<const uint32_t *>(xcb_get_property_value(extents.get()));
        const ScreenRect &client = facts.clientRect;
        // Example: client (100, 100, 500, 400) with extents left 4, right 4, top 30, bottom 4
        // gives (96, 70, 504, 404).
        facts.windowRect = {client.left - int(e[0]), client.top - int(e[2]),
                            client.right + int(e[1]), client.bottom + int(e[3])};
    } else if (useFrame) {
        facts.windowRect = outerRect(*frameGeometry, 0, 0); // the frame is the root's child
    } else {
        // The X border surrounds the window once on each side, so it is subtracted from the left
        // and top and added to the right and bottom.
        const int border = topGeometry->border_width;
        facts.windowRect = {clientX - border, clientY - border, facts.clientRect.right + border,
                            facts.clientRect.bottom + border};
    }
    return facts;
}

X11WindowSystem::X11WindowSystem()
    : m_display(std::make_unique<Display>())
{ }

X11WindowSystem::~X11WindowSystem() = default;

QString X11WindowSystem::unavailableReason()
{
    // Asking for the reason also makes the connection attempt, so a display that appears later is
    // picked up here.
    if (m_display->open())
        return {};
    return QStringLiteral("Windows cannot be inspected: there is no X11 display to connect to.");
}

std::optional<WindowFacts> X11WindowSystem::windowUnderPointer()
{
    return m_display->windowUnderPointer();
}

std::optional<WindowFacts> X11WindowSystem::windowAt(int x, int y)
{
    return m_display->windowAt(x, y);
}

std::optional<WindowFacts> X11WindowSystem::windowById(quint32 id)
{
    return m_display->windowById(id);
}

std::unique_ptr<WindowSystem> createWindowSystem(QStringView qtPlatformName)
{
    // Platform names such as "wayland-egl" are also caught. Any other platform gets the X11
    // system, whose unavailableReason reports when no display can be reached.
    if (qtPlatformName.startsWith(u"wayland"))
        return unavailableWindowSystem(QStringLiteral(
            "Windows cannot be inspected under Wayland: the handle finder needs an X11 session."));
    return std::make_unique<X11WindowSystem>();
}

} // namespace quillon
