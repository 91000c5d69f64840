// The handle finder window over a made-up screen: the drag, the cursor, the boxes' keys, the
// copy button, stay-on-top and a screen that cannot be inspected.
#include "tools/HandleFinder.h"

#include "platform/WindowSystem.h"

#include "support/Parts.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// A screen whose window under the pointer the test sets.
class FakeWindowSystem final : public WindowSystem
{
public:
    QString reason;
    std::optional<WindowFacts> underPointer;
    int queries = 0;

    QString unavailableReason() override { return reason; }
    std::optional<WindowFacts> windowUnderPointer() override
    {
        ++queries;
        return underPointer;
    }
    std::optional<WindowFacts> windowAt(int, int) override { return underPointer; }
};

// A first-level child at (115, 139) of a top-level window whose client area starts at (400, 300).
WindowFacts editBox()
{
    WindowFacts facts;
    facts.handle = 0x1A00007;
    facts.className = QStringLiteral("Edit");
    facts.text = QStringLiteral("first line\r\nsecond line");
    facts.windowRect = {515, 439, 769, 460};
    facts.clientRect = {400, 300, 808, 576};
    return facts;
}

// A top-level window under the pointer, its frame around a client area of 300 x 200.
WindowFacts topLevel()
{
    WindowFacts facts;
    facts.handle = 0x2C;
    facts.isTopLevel = true;
    facts.className = QStringLiteral("QTest");
    facts.text = QStringLiteral("Caption");
    facts.windowRect = {-5, 10, 305, 231};
    facts.clientRect = {0, 30, 300, 230};
    return facts;
}

Qt::CursorShape overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor; // BitmapCursor: none set
}

class HandleFinderTest : public ::testing::Test
{
protected:
    HandleFinderTest()
    {
        auto fake = std::make_unique<FakeWindowSystem>();
        windows = fake.get();
        main.resize(800, 600);
        finder = new HandleFinder(main, prompts, std::move(fake));
    }
    ~HandleFinderTest() override
    {
        // A test that failed half-way must not leave a cursor for the next one.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void open()
    {
        main.show();
        finder->showFinder();
        ASSERT_TRUE(waitUntil([&] { return finder->isVisible(); }));
    }

    template<class T = QWidget>
    T &part(const char *name)
    {
        return quillon::part<T>(*finder, name);
    }
    QString box(const char *name) { return part<QLineEdit>(name).text(); }
    QString label(const char *name) { return part<QLabel>(name).text(); }

    // Mouse events as the window gets them while it holds the mouse: in its own coordinates,
    // wherever the mouse is on the screen.
    bool press(QPoint at = {300, 30})
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, finder->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(finder, &event);
        return event.isAccepted();
    }
    void move(QPoint at, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, finder->mapToGlobal(at), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(finder, &event);
    }
    void release(QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, finder->mapToGlobal(at), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(finder, &event);
    }

    ScriptedPrompts prompts;
    QWidget main;
    FakeWindowSystem *windows = nullptr;
    HandleFinder *finder = nullptr; // the main window's child
};

TEST_F(HandleFinderTest, OpensWithItsCaptionsAndStaysOnTop)
{
    open();
    EXPECT_EQ(finder->windowTitle(), QStringLiteral("Handle Finder"));
    EXPECT_EQ(finder->size(), QSize(408, 276));
    EXPECT_TRUE(finder->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(part<QCheckBox>("cbStayOnTop").isChecked());
    EXPECT_EQ(part<QPlainTextEdit>("memoInfo").toPlainText(),
              QStringLiteral("Click anywhere on the form and drag over a control to display its "
                             "associated \nvalues and Handle command.\nNOTE: The Handle command "
                             "only supports first level child components."));
    // Before the first drag the corner labels have neither colon nor coordinates.
    EXPECT_EQ(label("lblTopLeft"), QStringLiteral("Top Left"));
    EXPECT_EQ(label("lblBottomRight"), QStringLiteral("Bottom Right"));
    EXPECT_EQ(label("lblTopLeft2"), QStringLiteral("Top Left"));
    EXPECT_EQ(label("lblBottomRight2"), QStringLiteral("Bottom Right"));
    // The copy button shows its picture, not its hint.
    EXPECT_FALSE(part<QToolButton>("bitbtnCopy").icon().isNull());
    EXPECT_EQ(part<QToolButton>("bitbtnCopy").toolButtonStyle(), Qt::ToolButtonIconOnly);
    for (const char *name : {"edtHandle", "edtClass", "edtText", "edtCommand"}) {
        EXPECT_TRUE(box(name).isEmpty()) << name;
        EXPECT_TRUE(part<QLineEdit>(name).isReadOnly()) << name;
    }
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &part("edtCommand"); }));
    EXPECT_EQ(part<QToolButton>("bitbtnCopy").toolTip(), QStringLiteral("Copy To Clipboard"));
    // Every caption fits where it stands, left of the boxes.
    for (QLabel *caption : finder->findChildren<QLabel *>()) {
        const std::string name = caption->objectName().toStdString();
        EXPECT_GE(caption->x(), 0) << name;
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << name;
        if (!caption->objectName().contains(QLatin1String("Left"))
            && !caption->objectName().contains(QLatin1String("Right"))) {
            EXPECT_LT(caption->geometry().right(), 115) << name;
        }
    }
}

TEST_F(HandleFinderTest, DraggingFillsTheFieldsFromTheWindowUnderThePointer)
{
    open();
    EXPECT_TRUE(press()) << "the finder must take the press to keep the mouse";
    windows->underPointer = editBox();
    move({-200, 500}); // outside the finder: it still holds the mouse
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    EXPECT_EQ(box("edtHandle"), QStringLiteral("01A00007"));
    EXPECT_EQ(box("edtClass"), QStringLiteral("Edit"));
    EXPECT_EQ(box("edtText"), QStringLiteral("first line"));
    EXPECT_EQ(label("lblTopLeft"), QStringLiteral("Top Left: (515,439)"));
    EXPECT_EQ(label("lblBottomRight"), QStringLiteral("Bottom Right: (769,460)"));
    EXPECT_EQ(label("lblTopLeft2"), QStringLiteral("Top Left: (115,139)"));
    EXPECT_EQ(label("lblBottomRight2"), QStringLiteral("Bottom Right: (369,160)"));
    EXPECT_EQ(box("edtCommand"), QStringLiteral("HANDLE 73, 8B, \"Edit\""));

    // Every move refreshes the fields.
    windows->underPointer = topLevel();
    move({-300, 40});
    EXPECT_EQ(box("edtHandle"), QStringLiteral("0000002C"));
    EXPECT_EQ(label("lblTopLeft"), QStringLiteral("Top Left: (-5,10)"));
    EXPECT_EQ(label("lblBottomRight2"), QStringLiteral("Bottom Right: (300,200)"));
    EXPECT_EQ(box("edtCommand"), QStringLiteral("HANDLE 00, 00, \"QTest\""));

    // A window that went away leaves the last values.
    windows->underPointer.reset();
    move({-310, 45});
    EXPECT_EQ(box("edtCommand"), QStringLiteral("HANDLE 00, 00, \"QTest\""));
    EXPECT_EQ(windows->queries, 3);

    // Released over another program: the cross goes at once, and the values stay.
    release({-310, 45});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(box("edtText"), QStringLiteral("Caption"));
}

// "Click anywhere on the form": the instructions above the boxes are no place of their own.
TEST_F(HandleFinderTest, APressOnTheInstructionsStartsTheDragToo)
{
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(finder));
    QWindow *window = finder->windowHandle();
    const QPoint onText = part("memoInfo").geometry().center() + part("pnlInfo").pos();
    QTest::mousePress(window, Qt::LeftButton, {}, onText);
    windows->underPointer = editBox();
    QTest::mouseMove(window, onText + QPoint(30, 60));
    EXPECT_EQ(box("edtCommand"), QStringLiteral("HANDLE 73, 8B, \"Edit\""));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onText + QPoint(30, 60));
    EXPECT_TRUE(part<QPlainTextEdit>("memoInfo").textCursor().selectedText().isEmpty());
}

TEST_F(HandleFinderTest, TheCrossIsSetOnceAndAMoveWithoutTheButtonRestoresIt)
{
    open();
    press();
    windows->underPointer = editBox();
    for (int x = 0; x < 5; ++x)
        move({x, 10});
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    // One restore must clear it: the moves did not stack a cursor each.
    move({10, 10}, Qt::NoButton);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A move without the button inspects nothing.
    EXPECT_EQ(windows->queries, 5);

    // Hiding in the middle of a drag does not leave the cross either.
    press();
    move({20, 20});
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    finder->close();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(HandleFinderTest, CtrlAWithAnyOtherModifiersSelectsAllOfABox)
{
    open();
    press();
    windows->underPointer = editBox();
    move({0, 0});
    release({0, 0});
    for (const char *name : {"edtHandle", "edtClass", "edtText", "edtCommand"}) {
        for (Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier,
              Qt::ControlModifier | Qt::AltModifier}) {
            QLineEdit &edit = part<QLineEdit>(name);
            edit.deselect();
            QTest::keyClick(&edit, Qt::Key_A, modifiers);
            EXPECT_EQ(edit.selectedText(), edit.text()) << name << " " << int(modifiers);
        }
    }
    // Without Ctrl, A is only a key of a read-only box.
    QLineEdit &command = part<QLineEdit>("edtCommand");
    command.deselect();
    QTest::keyClick(&command, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(command.selectedText().isEmpty());
}

TEST_F(HandleFinderTest, TheCopyButtonPutsTheCommandOnTheClipboard)
{
    open();
    press();
    windows->underPointer = topLevel();
    move({0, 0});
    release({0, 0});
    QApplication::clipboard()->setText(QStringLiteral("before"));
    part<QCheckBox>("cbStayOnTop").setFocus();
    QTest::mouseClick(&part<QToolButton>("bitbtnCopy"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("HANDLE 00, 00, \"QTest\""));
    QLineEdit &command = part<QLineEdit>("edtCommand");
    EXPECT_EQ(command.selectedText(), command.text());
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &command; }));
}

TEST_F(HandleFinderTest, StayOnTopSwitchesAndTheWindowStaysShownWhereItWas)
{
    open();
    const QPoint at = finder->pos();
    QCheckBox &box = part<QCheckBox>("cbStayOnTop");
    box.click();
    EXPECT_FALSE(finder->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(finder->pos(), at);
    box.click();
    EXPECT_TRUE(finder->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(finder->pos(), at);
}

TEST_F(HandleFinderTest, ClosingHidesItAndTheToolsCommandBringsBackItsValues)
{
    open();
    press();
    windows->underPointer = editBox();
    move({0, 0});
    release({0, 0});
    main.hide();
    EXPECT_TRUE(finder->close());
    EXPECT_FALSE(finder->isVisible());
    EXPECT_TRUE(main.isVisible()) << "closing brings the main window back";
    const QPointer<HandleFinder> alive(finder);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive) << "closing only hides the finder";

    finder->showFinder();
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(box("edtCommand"), QStringLiteral("HANDLE 73, 8B, \"Edit\""));
    EXPECT_EQ(label("lblTopLeft2"), QStringLiteral("Top Left: (115,139)"));
}

TEST_F(HandleFinderTest, WithoutAnInspectableScreenItSaysWhyAndTheDragDoesNothing)
{
    const QString reason = QStringLiteral(
        "Windows cannot be inspected under Wayland: the handle finder needs an X11 session.");
    windows->reason = reason;
    windows->underPointer = editBox();
    open();
    EXPECT_EQ(finder->unavailableReason(), reason);
    EXPECT_EQ(part<QPlainTextEdit>("memoInfo").toPlainText(), reason);
    press();
    move({-50, -50});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(windows->queries, 0);
    EXPECT_TRUE(box("edtCommand").isEmpty());
    release({-50, -50});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
