#include "support/CommandsFixture.h"

#include "commands/CommandEditor.h"
#include "commands/CommandReference.h"
#include "editor/ScriptEditor.h"
#include "support/Wait.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace quillon;

namespace {

// Counts the keys let go in the program's windows, as the X server reports them.
class KeyReleases : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key event reaches the window first, then its widgets: count it once.
        if (event->type() == QEvent::KeyRelease && watched->isWindowType() && event->spontaneous())
            ++count;
        return false;
    }
};

// Key presses the way a user makes them under X11: xdotool hands them to the X server through
// its XTEST extension, and the server sends them to the window that has the input focus, so
// they go through the platform's own key mapping.
class KeysUnderX11 : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps.sh installs it)";
        qApp->installEventFilter(&m_releases);
        make();
        activate(*fixture.window);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&m_releases);
        CommandsFixture::TearDown();
    }

    static void activate(QWidget &window)
    {
        window.raise();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void focus(QWidget &widget)
    {
        widget.setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &widget; }));
    }

    // Presses a key with its modifiers, given by their X names ("ctrl+KP_Divide"), and waits
    // until the program has every key back up, so all it did with them is done.
    void press(const QString &keys)
    {
        m_releases.count = 0;
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        ASSERT_TRUE(xdotool.waitForFinished(10000));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
        const int keyCount = int(keys.count(u'+')) + 1;
        ASSERT_TRUE(waitUntil([&] { return m_releases.count >= keyCount; })) << keys.toStdString();
    }

    ScriptEditor &editor() { return *fixture.window->editor(); }

private:
    KeyReleases m_releases;
};

} // namespace

// Ctrl with the keypad's "/" and Ctrl with the main "/" toggle the comment of the caret line;
// Ctrl+Shift+/ does not. The keypad key works wherever the focus is in the window, the main key
// only in the script editor.
TEST_F(KeysUnderX11, CtrlWithTheKeypadsSlashTogglesTheComment)
{
    struct Case
    {
        const char *keys;
        const char *focus; // object name; null: the script editor
        const char *expected;
    };
    const Case cases[] = {
        {"ctrl+KP_Divide", nullptr, "//mov eax, 1"},
        {"ctrl+slash", nullptr, "//mov eax, 1"},
        {"ctrl+shift+slash", nullptr, "mov eax, 1"},
        {"ctrl+KP_Divide", "vstLabels", "//mov eax, 1"},
        {"ctrl+KP_Divide", "seInfo", "//mov eax, 1"},
        {"ctrl+slash", "vstLabels", "mov eax, 1"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.keys) + " in " + (c.focus ? c.focus : "seEditor");
        editor().setAllText(QStringLiteral("mov eax, 1"));
        ASSERT_NO_FATAL_FAILURE(focus(c.focus ? part(*fixture.window, c.focus) : editor())) << what;
        ASSERT_NO_FATAL_FAILURE(press(QString::fromLatin1(c.keys)));
        EXPECT_EQ(editor().allText(), QLatin1String(c.expected)) << what;
    }
}

// The command editor's description takes the same keys for its own comment toggle.
TEST_F(KeysUnderX11, TheCommandDescriptionTogglesItsCommentWithTheKeypadsSlash)
{
    CommandEditor &commands = *fixture.window->toolWindow<CommandEditor>();
    commands.showEditor();
    ASSERT_NO_FATAL_FAILURE(activate(commands));
    const CommandTree &tree = fixture.window->commandReference().commands();
    ASSERT_GT(tree.topLevelCount(), 0);
    ASSERT_TRUE(commands.focusCommand(tree.topLevelNode(0)));
    ScriptEditor &description = *commands.descriptionEditor();
    description.setAllText(QStringLiteral("neg eax"));
    ASSERT_NO_FATAL_FAILURE(focus(description));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("ctrl+KP_Divide")));
    EXPECT_EQ(description.allText(), QStringLiteral("//neg eax"));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("ctrl+slash")));
    EXPECT_EQ(description.allText(), QStringLiteral("neg eax"));
}
