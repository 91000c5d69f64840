// The handle finder on a real X server names its own boxes: each is a window of its own, a
// first-level child of the finder, at its place in the finder's client area.
#include "platform/WindowQueries.h"
#include "tools/HandleFinder.h"
#include "tools/HandleFinderTexts.h"

#include "support/ScriptedPrompts.h"
#include "support/Wait.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quillon;

TEST(HandleFinderOnX11, ItsOwnTextBoxIsAFirstLevelChildAt115_139)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform";
    X11WindowSystem windows;
    if (!windows.unavailableReason().isEmpty())
        GTEST_SKIP() << windows.unavailableReason().toStdString();

    ScriptedPrompts prompts;
    QWidget main;
    main.resize(600, 400);
    main.show();
    auto *finder = new HandleFinder(main, prompts, createWindowSystem(u"xcb"));
    finder->showFinder();
    ASSERT_TRUE(
        waitUntil([&] { return finder->isVisible() && finder->windowHandle()->isExposed(); }));
    auto *text = finder->findChild<QLineEdit *>(QStringLiteral("edtText"));
    ASSERT_NE(text, nullptr);

    const qreal ratio = finder->devicePixelRatio();
    const QPoint centre = text->mapToGlobal(text->rect().center()) * ratio;
    std::optional<WindowFacts> facts;
    ASSERT_TRUE(waitUntil([&] {
        facts = windows.windowAt(centre.x(), centre.y());
        return facts && facts->handle == quint32(text->winId());
    })) << "the box is not a window of its own";
    const HandleFinderTexts texts = handleFinderTexts(*facts);
    EXPECT_EQ(texts.clientTopLeft, QStringLiteral("Top Left: (115,139)"));
    EXPECT_TRUE(texts.command.startsWith(QStringLiteral("HANDLE 73, 8B, \"")))
        << texts.command.toStdString();
    // The labels beside it are no windows of their own.
    EXPECT_TRUE(finder->findChild<QWidget *>(QStringLiteral("lblText"))->internalWinId() == 0);
}
