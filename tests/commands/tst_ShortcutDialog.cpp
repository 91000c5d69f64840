// The find-command-by-shortcut dialog: key presses and releases as the dialog gets them, the
// texts and the command panel they give, and keys that must not close the dialog.
#include "commands/ShortcutDialog.h"

#include "support/Wait.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// The panel's colors when no command was found (red) and when one was (lime).
const QColor red(0xFF, 0x00, 0x00);
const QColor lime(0x00, 0xFF, 0x00);

class ShortcutDialogTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so main exists before the dialog is created with it
    // as parent. Destroying main later also deletes the dialog.
    ShortcutDialogTest()
        : dialog(new ShortcutDialog(main))
    { }

    // Shows the dialog and fails the test if waitUntil reports that it never became visible, so
    // keys are only sent to a shown dialog.
    void open()
    {
        dialog->show();
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    }

    // Reads a child label's text, found by its object name.
    QString label(const char *name) const
    {
        return dialog->findChild<QLabel *>(QLatin1String(name))->text();
    }
    QString description() const
    {
        return dialog->findChild<QPlainTextEdit *>(QStringLiteral("memoDesc"))->toPlainText();
    }
    // The command panel's window color, which these tests expect to be red or lime.
    QColor panel() const
    {
        return dialog->findChild<QFrame *>(QStringLiteral("pnlCommand"))
            ->palette()
            .color(QPalette::Window);
    }

public:
    // Key events as X11 delivers them: a modifier key's own press does not carry its modifier
    // yet, its release no longer does.
    void down(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyPress(dialog, key, held);
    }
    void up(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyRelease(dialog, key, held);
    }

    QWidget main;
    ShortcutDialog *dialog; // the main window's child
};

TEST_F(ShortcutDialogTest, OpensWithEveryFieldNoneAndARedPanel)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find Command by Shortcut"));
    EXPECT_EQ(dialog->size(), QSize(505, 273));
    EXPECT_EQ(dialog->findChild<QPlainTextEdit *>(QStringLiteral("memoCaption"))->toPlainText(),
              QStringLiteral("Press an VellDbg keyboard shortcut to find out which script command "
                             "(if any) is used to simulate it.\nE.g. Pressing CTRL+F9 (Execute "
                             "till return) will return the command RTR"));
    for (const char *name : {"lblShortcut", "lblVKCode", "lblHex", "lblCmd"})
        EXPECT_EQ(label(name), QStringLiteral("None")) << name;
    EXPECT_TRUE(description().isEmpty());
    EXPECT_EQ(panel(), red);
}

TEST_F(ShortcutDialogTest, KeysGiveTheShortcutTextsAndTheCommand)
{
    open();
    // Each case sends keys, then states the four label texts. A null command means lblCmd shows
    // None, the panel stays red and commandFound is false. The cases run in order on one open
    // dialog, so a case can rely on keys still held from the one before, as the Ctrl release does.
    const struct
    {
        const char *what;
        std::function<void(ShortcutDialogTest &)> keys;
        const char16_t *shortcut, *keyName, *hex, *command; // command nullptr: none
    } cases[] = {
        {"Ctrl+F9, F9 released",
         [](ShortcutDialogTest &t) {
             // Ctrl's own press carries no Control modifier, as on X11, and F9 then arrives with
             // it held.
             t.down(Qt::Key_Control);
             t.down(Qt::Key_F9, Qt::ControlModifier);
             t.up(Qt::Key_F9, Qt::ControlModifier);
         },
         u"CTRL+F9", u"VK_F9", u"0x78", u"RTR"},
        {"then Ctrl released: the same lookup again",
         [](ShortcutDialogTest &t) { t.up(Qt::Key_Control); }, u"CTRL+F9", u"VK_F9", u"0x78",
         u"RTR"},
        {"Shift+Ctrl+F9",
         [](ShortcutDialogTest &t) {
             // No modifier presses are sent first, so the held modifiers ride on the F9 events
             // alone. This combination has no command.
             t.down(Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
             t.up(Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
         },
         u"SHIFT+CTRL+F9", u"VK_F9", u"0x78", nullptr},
        {"Ctrl+A: a letter has no VK_ name",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_A, Qt::ControlModifier);
             t.up(Qt::Key_A, Qt::ControlModifier);
         },
         u"CTRL+A", u"None", u"0x41", u"AN"},
        {"the semicolon key",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_Semicolon);
             t.up(Qt::Key_Semicolon);
         },
         u"OEM_1", u"VK_OEM_1", u"0xBA", u"CMT"},
        {"Shift+semicolon arrives as a colon",
         [](ShortcutDialogTest &t) {
             // Qt reports the shifted key as Key_Colon, yet it maps back to the same OEM_1 code,
             // 0xBA, as the plain semicolon.
             t.down(Qt::Key_Colon, Qt::ShiftModifier);
             t.up(Qt::Key_Colon, Qt::ShiftModifier);
         },
         u"SHIFT+OEM_1", u"VK_OEM_1", u"0xBA", u"LBL"},
        {"Shift alone",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_Shift);
             t.up(Qt::Key_Shift);
         },
         u"SHIFT+", u"VK_SHIFT", u"0x10", nullptr},
        {"Alt+O",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_Alt);
             t.down(Qt::Key_O, Qt::AltModifier);
             t.up(Qt::Key_O, Qt::AltModifier);
         },
         u"ALT+O", u"None", u"0x4F", u"SETOPTIONS"},
        {"Space",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_Space);
             t.up(Qt::Key_Space);
         },
         u"SPACE", u"VK_SPACE", u"0x20", u"ASM"},
        {"the mute key of a multimedia keyboard",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_VolumeMute);
             t.up(Qt::Key_VolumeMute);
         },
         u"VOLUME_MUTE", u"VK_VOLUME_MUTE", u"0xAD", nullptr},
        {"Ctrl with the play key",
         [](ShortcutDialogTest &t) {
             t.down(Qt::Key_MediaPlay, Qt::ControlModifier);
             t.up(Qt::Key_MediaPlay, Qt::ControlModifier);
         },
         u"CTRL+MEDIA_PLAY_PAUSE", u"VK_MEDIA_PLAY_PAUSE", u"0xB3", nullptr},
        {"a key without a code, Alt held",
         [](ShortcutDialogTest &t) {
             // (QTest cannot type it.)
             for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                 // A Key_unknown event sent straight to the dialog yields no key code, so the hex
                 // label is empty while the held Alt still shows as ALT+.
                 QKeyEvent key(type, Qt::Key_unknown, Qt::AltModifier);
                 QApplication::sendEvent(t.dialog, &key);
             }
         },
         u"ALT+", u"None", u"", nullptr},
    };
    for (const auto &c : cases) {
        c.keys(*this);
        EXPECT_EQ(label("lblShortcut"), QStringView(c.shortcut).toString()) << c.what;
        EXPECT_EQ(label("lblVKCode"), QStringView(c.keyName).toString()) << c.what;
        EXPECT_EQ(label("lblHex"), QStringView(c.hex).toString()) << c.what;
        // A null command maps to the None text that the label shows when nothing matches.
        const QString command
            = c.command ? QStringView(c.command).toString() : QStringLiteral("None");
        EXPECT_EQ(label("lblCmd"), command) << c.what;
        EXPECT_EQ(panel(), c.command ? lime : red) << c.what;
        EXPECT_EQ(dialog->commandFound(), c.command != nullptr) << c.what;
    }
}

TEST_F(ShortcutDialogTest, TheDescriptionShowsEachLineOfTheKey)
{
    open();
    // Only a press is sent, and the semicolon's description already holds exactly one newline and
    // no carriage return. F9's description holds none.
    down(Qt::Key_Semicolon);
    EXPECT_EQ(description().count(u'\n'), 1) << description().toStdString();
    EXPECT_FALSE(description().contains(u'\r'));
    down(Qt::Key_F9);
    EXPECT_FALSE(description().isEmpty());
    EXPECT_FALSE(description().contains(u'\n'));
}

TEST_F(ShortcutDialogTest, EveryKeyIsAShortcutAndNoneClosesTheDialog)
{
    open();
    // These keys commonly close a dialog or move focus. Here each must leave the dialog open, with
    // no child widget taking focus.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        QTest::keyClick(dialog, key);
        EXPECT_TRUE(dialog->isVisible()) << key;
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == nullptr || focus == dialog) << "no part of the dialog takes it";
    }
    // Escape and Shift+Backtab are shown as shortcuts like any other key. Backtab, which Qt gives
    // for Shift+Tab, appears as SHIFT+TAB.
    QTest::keyPress(dialog, Qt::Key_Escape);
    EXPECT_EQ(label("lblShortcut"), QStringLiteral("ESCAPE"));
    QTest::keyPress(dialog, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(label("lblShortcut"), QStringLiteral("SHIFT+TAB"));
}

TEST_F(ShortcutDialogTest, AHeldKeyRepeatsWithoutLookingUp)
{
    open();
    // After the F9 press, a release marked as auto-repeat must not look anything up, so the
    // command stays None and the panel red. Only the real release finds RUN.
    down(Qt::Key_F9);
    // X11's repeat: a release and a press, both marked as repeated.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(dialog, &repeatUp);
    EXPECT_EQ(label("lblCmd"), QStringLiteral("None"));
    EXPECT_EQ(panel(), red);
    up(Qt::Key_F9);
    EXPECT_EQ(label("lblCmd"), QStringLiteral("RUN"));
    EXPECT_EQ(panel(), lime);
}

TEST_F(ShortcutDialogTest, EachOpeningStartsAfresh)
{
    open();
    // F7 finds a command, which turns the panel lime before the dialog is closed.
    down(Qt::Key_F7);
    up(Qt::Key_F7);
    ASSERT_EQ(panel(), lime);
    // Closing turns the panel red, and the next opening shows every field as None again.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(panel(), red) << "closing turns the panel red";
    open();
    for (const char *name : {"lblShortcut", "lblVKCode", "lblHex", "lblCmd"})
        EXPECT_EQ(label(name), QStringLiteral("None")) << name;
    EXPECT_TRUE(description().isEmpty());
    EXPECT_EQ(panel(), red);
}

} // namespace
