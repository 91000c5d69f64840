#include "support/CommandsFixture.h"

#include "commands/CommandEditor.h"
#include "main/MainWindow.h"
#include "platform/WindowSystem.h"
#include "support/ScriptedPrompts.h"
#include "tools/HandleFinder.h"
#include "tools/SnippetEditor.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <vector>

using namespace quillon;

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection(), 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection(), cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// A property of 32-bit values as the window carries it on the X server.
std::vector<quint32> property(WId window, xcb_atom_t name)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection(), 0, xcb_window_t(window), name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection(), cookie, nullptr);
    std::vector<quint32> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// The program's windows as the X server and its window manager see them.
class OwnedWindowsX11 : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_NE(connection(), nullptr);
        make();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.window.get()));
    }
};

// The command editor and the snippet editor are owned by the main window, so that a window
// manager keeps them above it when the user clicks into the script; they keep the minimise and
// maximise functions of a main window.
TEST_F(OwnedWindowsX11, TheToolEditorsAreOwnedByTheMainWindow)
{
    MainWindow &main = *fixture.window;
    for (QWidget *tool : {static_cast<QWidget *>(main.toolWindow<CommandEditor>()),
                          static_cast<QWidget *>(main.toolWindow<SnippetEditor>())}) {
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->objectName().toStdString());
        if (auto *commands = qobject_cast<CommandEditor *>(tool))
            commands->showEditor();
        else
            static_cast<SnippetEditor *>(tool)->showEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
        EXPECT_EQ(property(tool->winId(), XCB_ATOM_WM_TRANSIENT_FOR),
                  std::vector<quint32> {quint32(main.winId())});
        const std::vector<quint32> motif = property(tool->winId(), atom("_MOTIF_WM_HINTS"));
        ASSERT_GE(motif.size(), 2u);
        constexpr quint32 minimise = 1u << 3, maximise = 1u << 4; // MWM functions
        EXPECT_EQ(motif[1] & (minimise | maximise), minimise | maximise);
        tool->close();
    }
}

// The handle finder is a fixed dialog: no minimise or maximise function, its size fixed.
TEST_F(OwnedWindowsX11, TheHandleFinderIsAFixedDialog)
{
    ScriptedPrompts prompts;
    auto *finder = new HandleFinder(*fixture.window, prompts,
                                    unavailableWindowSystem(QStringLiteral("none")));
    finder->showFinder();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(finder));
    const std::vector<quint32> types = property(finder->winId(), atom("_NET_WM_WINDOW_TYPE"));
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), atom("_NET_WM_WINDOW_TYPE_DIALOG"));
    const std::vector<quint32> motif = property(finder->winId(), atom("_MOTIF_WM_HINTS"));
    ASSERT_GE(motif.size(), 2u);
    EXPECT_EQ(motif[1] & ((1u << 3) | (1u << 4)), 0u);
    EXPECT_EQ(finder->minimumSize(), finder->maximumSize());
    finder->close();
}

} // namespace
