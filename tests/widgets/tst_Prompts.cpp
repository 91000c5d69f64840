#include "widgets/Prompts.h"

#include "support/ModalUser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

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

// The question before a replacement shows its buttons as Yes, No, Cancel, All from left to
// right, whatever the platform's order for such buttons, with Yes the default; each gives its
// own answer, and Escape and the close box answer Cancel.
TEST(WidgetPrompts, TheReplaceQuestionOffersYesNoCancelAllInThatOrder)
{
    using RA = Prompts::ReplaceAnswer;
    const struct
    {
        const char *how; // a button's caption, or "Escape" / "close"
        RA answer;
    } cases[] = {
        {"&Yes", RA::Yes}, {"&No", RA::No},        {"Cancel", RA::Cancel},
        {"&All", RA::All}, {"Escape", RA::Cancel}, {"close", RA::Cancel},
    };
    WidgetPrompts prompts;
    for (const auto &c : cases) {
        QStringList captions;
        QString text, defaultCaption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QList<QAbstractButton *> buttons = box->buttons();
            std::sort(buttons.begin(), buttons.end(),
                      [box](QAbstractButton *a, QAbstractButton *b) {
                          return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
                      });
            for (QAbstractButton *b : buttons)
                captions << b->text();
            text = box->text();
            icon = box->icon();
            if (box->defaultButton())
                defaultCaption = box->defaultButton()->text();
            const QString how = QString::fromLatin1(c.how);
            if (how == QLatin1String("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                box->close();
            } else {
                for (QAbstractButton *b : buttons) {
                    if (b->text() == how)
                        b->click();
                }
            }
        });
        const RA answer
            = prompts.askReplace(nullptr, QStringLiteral("Replace this occurrence of 'a'?"));
        EXPECT_EQ(captions, (QStringList {"&Yes", "&No", "Cancel", "&All"})) << c.how;
        EXPECT_EQ(defaultCaption, QStringLiteral("&Yes")) << c.how;
        EXPECT_EQ(text, QStringLiteral("Replace this occurrence of 'a'?")) << c.how;
        EXPECT_EQ(icon, QMessageBox::Information) << c.how;
        EXPECT_EQ(answer, c.answer) << c.how;
    }
}

// The save dialog refuses a file in a folder that does not exist, says so and stays open; the
// file typed next, in a folder that exists, is the answer.
TEST(WidgetPrompts, TheSaveDialogRefusesAFolderThatDoesNotExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing/a.txt"));
    const QString good = dir.filePath(QStringLiteral("b.txt"));
    QStringList seen; // what the user met, in order
    ModalUser user([&](QWidget *modal, QWidget *focus) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << QStringLiteral("box: ") + box->text();
            QTest::keyClick(focus, Qt::Key_Return);
        } else if (qobject_cast<QFileDialog *>(modal)) {
            // The file name field has the focus; its text is replaced with the next path.
            const QString typed = seen.isEmpty() ? missing : good;
            seen << QStringLiteral("dialog");
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focus, typed);
            QTest::keyClick(focus, Qt::Key_Return);
        }
    });
    WidgetPrompts prompts;
    const QString chosen
        = prompts.saveFileName(nullptr, QStringLiteral("Text File (*.txt)"), "txt", dir.path());
    EXPECT_FALSE(user.timedOut());
    EXPECT_EQ(chosen, good);
    EXPECT_EQ(seen,
              (QStringList {"dialog",
                            "box: " + QDir::toNativeSeparators(dir.filePath("missing"))
                                + "\nThe folder does not exist. Check the path and try again.",
                            "dialog"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}
