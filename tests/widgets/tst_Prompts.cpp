#include "widgets/Prompts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quillon;

// The input box is wide enough for the window manager to show its title whole, in a bold font,
// with the window's icon and three buttons beside it; what is typed comes back, a cancelled box
// gives nothing.
TEST(WidgetPrompts, TheInputBoxShowsItsWholeTitle)
{
    const QString title = QStringLiteral("Go to Line Number");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * titleBar;

    WidgetPrompts prompts;
    for (bool accept : {true, false}) {
        int width = 0;
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            shownTitle = box->windowTitle();
            box->setTextValue(QStringLiteral("42"));
            if (accept)
                box->accept();
            else
                box->reject();
        });
        const std::optional<QString> answer
            = prompts.inputText(nullptr, title, QStringLiteral("Enter line number:"), "7");
        EXPECT_EQ(shownTitle, title);
        EXPECT_GE(width, needed);
        EXPECT_EQ(answer, accept ? std::optional<QString>(QStringLiteral("42")) : std::nullopt);
    }
}
