#include "dialogs/EditorOptionsDialog.h"
#include "support/ChangedSettings.h"
#include "support/Parts.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "widgets/FontSettings.h"
#include "widgets/HotKeyEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

using namespace quillon;

namespace {

constexpr ShortCut Ctrl = ShortCutMod::Ctrl;

class EditorOptionsDialogTest : public ::testing::Test
{
protected:
    ScriptedPrompts prompts;
    EditorOptionsDialog dialog {prompts};

    // Runs the dialog modally on the values; act runs once it is shown.
    bool runModal(EditorOptions &o, CompletionSettings &c, const std::function<void()> &act)
    {
        QTimer::singleShot(0, &dialog, [this, act] {
            act();
            if (dialog.isVisible())
                dialog.reject(); // a step that left it open ends it, so the test goes on
        });
        return dialog.execute(&o, &c);
    }
    QTreeWidget &keyList() { return part<QTreeWidget>(dialog, "KeyList"); }
    QComboBox &command() { return part<QComboBox>(dialog, "cKeyCommand"); }
    HotKeyEdit &key1() { return part<HotKeyEdit>(dialog, "eKeystroke1"); }
    HotKeyEdit &key2() { return part<HotKeyEdit>(dialog, "eKeystroke2"); }
    void click(const char *name) { part<QPushButton>(dialog, name).click(); }
    // The dialog filled with the values, then read back into values that hold only what putData
    // keeps from its target (the options it does not show; the editor's background, which is
    // the highlighting dialog's): the values it was given.
    void expectBoxesGiveBack(const EditorOptions &given, const CompletionSettings &completion)
    {
        dialog.getData(given, completion);
        EditorOptions o;
        o.maxUndo = given.maxUndo;
        o.hideSelection = given.hideSelection;
        o.options = given.options;
        o.color = given.color;
        CompletionSettings c;
        dialog.putData(o, c);
        EXPECT_EQ(o, given);
        EXPECT_EQ(c, completion);
    }
    // Clicks into a shortcut box of the shown dialog, as a user starts typing there.
    QComboBox &clickIntoShortCutBox(const char *name)
    {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(3);
        auto &box = part<QComboBox>(dialog, name);
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.lineEdit()->geometry().center());
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &box; })) << name;
        return box;
    }
    void chooseCommand(const char *name)
    {
        command().setCurrentIndex(command().findText(QLatin1String(name)));
    }
};

TEST_F(EditorOptionsDialogTest, BoxesGiveBackWhatTheyWereGiven)
{
    EditorOptions odd;
    odd.options = 0x07FFFFFF;
    odd.wantTabs = false;
    odd.insertCaret = CaretType::HalfBlock;
    odd.overwriteCaret = CaretType::HorizontalLine;
    odd.rightEdge = -3;
    odd.rightEdgeColor = 0x80000014;
    odd.gutter.color = Color::None;
    odd.gutter.zeroStart = true;
    odd.maxUndo = 7;
    odd.hideSelection = true;
    odd.font = {QStringLiteral("No Such Font"), 0, 0x123456, 13, FontStyle::Italic};
    odd.keyStrokes = {};
    EditorOptions unshownOnly;
    unshownOnly.options = EditorOption::DropFiles | EditorOption::NoCaret
        | EditorOption::NoSelection | EditorOption::ScrollHintFollows
        | EditorOption::SpecialLineDefaultFg | EditorOption::TabIndent;
    CompletionSettings completion;
    completion.color = 0x80000005;
    completion.commandShortCut = 0;
    completion.numberOfLines = -2;
    for (const EditorOptions &given :
         {EditorOptions {}, builtInEditorOptions(), odd, unshownOnly}) {
        expectBoxesGiveBack(given, completion);
    }
}

// Every key of the settings store's lists of editor and completion keys changed at once, then
// each on its own: the boxes give back what they were given, so a key added to the lists that
// the dialog drops fails.
TEST_F(EditorOptionsDialogTest, BoxesGiveBackEveryKeyOfTheSettings)
{
    for (int i = -1;; ++i) {
        EditorOptions given = builtInEditorOptions();
        CompletionSettings completion;
        const SettingsChange change = changeEditorOptions(given, completion, i);
        if (!change)
            break;
        SCOPED_TRACE(i < 0 ? std::string("every key") : change.key.toStdString());
        expectBoxesGiveBack(given, completion);
    }
}

TEST_F(EditorOptionsDialogTest, OkGivesTheChangesCancelNothing)
{
    EditorOptions o;
    CompletionSettings c;
    const EditorOptions before = o;
    const CompletionSettings completionBefore = c;
    const auto change = [this] {
        part<QLineEdit>(dialog, "eTabWidth").setText(QStringLiteral("3"));
        part<QCheckBox>(dialog, "cbGutterVisible").setChecked(false);
        part<QLineEdit>(dialog, "edtNumberOfLines").setText(QStringLiteral("6x"));
        part<QCheckBox>(dialog, "cbCompleteInLowercase").setChecked(true);
    };
    EXPECT_FALSE(runModal(o, c, [&] {
        change();
        part<QPushButton>(dialog, "btnCancel").click();
    }));
    EXPECT_EQ(o, before);
    EXPECT_EQ(c, completionBefore);

    // Cancel dropped the completion page's edits too: the next showing has the old values.
    EXPECT_TRUE(runModal(o, c, [&] {
        EXPECT_FALSE(part<QCheckBox>(dialog, "cbCompleteInLowercase").isChecked());
        change();
        part<QPushButton>(dialog, "btnOk").click();
    }));
    EXPECT_EQ(o.tabWidth, 3);
    EXPECT_FALSE(o.gutter.visible);
    EXPECT_EQ(c.numberOfLines, 6);
    EXPECT_TRUE(c.completeInLowercase);
    EXPECT_EQ(o.keyStrokes, before.keyStrokes); // OK adds no binding
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(EditorOptionsDialogTest, EveryShowingStartsOnTheFirstPage)
{
    EditorOptions o;
    CompletionSettings c;
    auto &pages = part<QTabWidget>(dialog, "PageControl1");
    runModal(o, c, [&] { pages.setCurrentIndex(2); });
    runModal(o, c, [&] { EXPECT_EQ(pages.currentIndex(), 0); });
    EXPECT_FALSE(dialog.execute(nullptr, &c));
}

TEST_F(EditorOptionsDialogTest, ShortcutBoxesRefuseWhatNamesNoKey)
{
    const struct
    {
        const char *box;
        const char *text;
        const char *shown;
        const char *message;
    } cases[] = {
        {"comboCmdShortCut", "ctrl+space", "Ctrl+Space", nullptr},
        {"comboCmdShortCut", "^f2", "Ctrl+F2", nullptr},
        {"comboCmdShortCut", "Ctrl+", "Ctrl+Space", "error: Invalid Commands shortcut"},
        {"comboCmdShortCut", "", "Ctrl+Space", "error: Invalid Commands shortcut"},
        {"comboLblVarShortCut", "Ctrl+", "Shift+Ctrl+Space",
         "error: Invalid Labels/Variables Shortcut"},
    };
    for (const auto &t : cases) {
        prompts.asked.clear();
        EditorOptions o;
        CompletionSettings c;
        bool stayedOpen = false;
        QString shown;
        const bool accepted = runModal(o, c, [&] {
            auto &box = part<QComboBox>(dialog, t.box);
            box.setEditText(QLatin1String(t.text));
            part<QPushButton>(dialog, "btnOk").click();
            stayedOpen = dialog.isVisible();
            shown = box.currentText();
        });
        EXPECT_EQ(shown, QLatin1String(t.shown)) << t.text;
        if (t.message) {
            EXPECT_TRUE(stayedOpen) << t.text;
            EXPECT_FALSE(accepted);
            EXPECT_EQ(prompts.asked, QStringList {QLatin1String(t.message)});
        } else {
            EXPECT_TRUE(accepted) << t.text;
            EXPECT_TRUE(prompts.asked.isEmpty()) << t.text;
        }
    }
}

// Typed as a user types, into the focused box: the box's suggestions must not complete a half
// key into a whole one that Enter would then save.
TEST_F(EditorOptionsDialogTest, TypedHalfShortcutIsRefusedOnEnter)
{
    for (const char *name : {"comboCmdShortCut", "comboLblVarShortCut"}) {
        prompts.asked.clear();
        EditorOptions o;
        CompletionSettings c;
        const CompletionSettings before = c;
        bool stayedOpen = false;
        QString shown;
        const bool accepted = runModal(o, c, [&] {
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(3);
            auto &box = part<QComboBox>(dialog, name);
            box.setFocus(Qt::TabFocusReason);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier); // select all
            QTest::keyClick(focus, Qt::Key_Backspace);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ctrl+"));
            EXPECT_EQ(box.currentText(), QStringLiteral("Ctrl+")) << name;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !prompts.asked.isEmpty(); })) << name;
            stayedOpen = dialog.isVisible();
            shown = box.currentText();
        });
        EXPECT_FALSE(accepted) << name;
        EXPECT_TRUE(stayedOpen) << name;
        EXPECT_EQ(shown,
                  QLatin1String(QLatin1String(name) == QLatin1String("comboCmdShortCut")
                                    ? "Ctrl+Space"
                                    : "Shift+Ctrl+Space"));
        EXPECT_EQ(prompts.asked.value(0).startsWith(QStringLiteral("error: Invalid")), true)
            << prompts.asked.join(u'\n').toStdString();
        EXPECT_EQ(c.commandShortCut, before.commandShortCut);
        EXPECT_EQ(c.labelShortCut, before.labelShortCut);
    }
}

// Leaving a shortcut box checks it, by Tab as by a click into another field: a text that names
// a key is shown by its name and kept; any other text (an emptied box included) brings the
// message, the last good text back and the focus back into the box.
TEST_F(EditorOptionsDialogTest, ShortcutBoxesAreCheckedWhenLeft)
{
    enum class Leave { Tab, Click };
    const struct
    {
        const char *box;
        const char *typed;
        Leave leave;
        const char *shown;
        const char *message;
        ShortCut stored;
    } cases[] = {
        {"comboCmdShortCut", "ctrl+f5", Leave::Tab, "Ctrl+F5", nullptr, ShortCut(Ctrl | 116)},
        {"comboCmdShortCut", "ctrl+f5", Leave::Click, "Ctrl+F5", nullptr, ShortCut(Ctrl | 116)},
        {"comboLblVarShortCut", "alt+x", Leave::Click, "Alt+X", nullptr,
         ShortCut(ShortCutMod::Alt | 'X')},
        {"comboCmdShortCut", "", Leave::Click, "Ctrl+Space", "error: Invalid Commands shortcut",
         ShortCut(Ctrl | ' ')},
        {"comboCmdShortCut", "Ctrl+", Leave::Tab, "Ctrl+Space", "error: Invalid Commands shortcut",
         ShortCut(Ctrl | ' ')},
        {"comboLblVarShortCut", "", Leave::Tab, "Shift+Ctrl+Space",
         "error: Invalid Labels/Variables Shortcut", ShortCut(ShortCutMod::Shift | Ctrl | ' ')},
        {"comboLblVarShortCut", "nonsense", Leave::Click, "Shift+Ctrl+Space",
         "error: Invalid Labels/Variables Shortcut", ShortCut(ShortCutMod::Shift | Ctrl | ' ')},
    };
    for (const auto &t : cases) {
        const std::string label = std::string(t.box) + " '" + t.typed + "' left by "
            + (t.leave == Leave::Tab ? "Tab" : "a click");
        prompts.asked.clear();
        EditorOptions o;
        CompletionSettings c;
        c.commandShortCut = Ctrl | ' ';
        c.labelShortCut = ShortCutMod::Shift | Ctrl | ' ';
        QString shown;
        bool focusBack = false;
        const bool accepted = runModal(o, c, [&] {
            auto &box = clickIntoShortCutBox(t.box);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(t.typed));
            if (t.leave == Leave::Tab)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::mouseClick(&part(dialog, "edtNumberOfLines"), Qt::LeftButton);
            if (t.message) {
                ASSERT_TRUE(waitUntil([&] { return !prompts.asked.isEmpty(); })) << label;
                ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &box; }, 2000))
                    << label;
                focusBack = true;
            } else {
                EXPECT_TRUE(
                    waitUntil([&] { return box.currentText() == QLatin1String(t.shown); }, 2000))
                    << label;
                EXPECT_NE(QApplication::focusWidget(), &box) << label;
            }
            shown = box.currentText();
            QTest::mouseClick(&part(dialog, "btnOk"), Qt::LeftButton);
        });
        EXPECT_EQ(shown, QLatin1String(t.shown)) << label;
        EXPECT_EQ(focusBack, t.message != nullptr) << label;
        EXPECT_EQ(prompts.asked,
                  t.message ? QStringList {QLatin1String(t.message)} : QStringList {})
            << label;
        EXPECT_TRUE(accepted) << label;
        EXPECT_EQ(QLatin1String(t.box) == QLatin1String("comboCmdShortCut") ? c.commandShortCut
                                                                            : c.labelShortCut,
                  t.stored)
            << label;
    }
}

// A click on Cancel from a box holding no key drops the text with the rest, without a message.
TEST_F(EditorOptionsDialogTest, CancelFromAShortcutBoxChecksNothing)
{
    EditorOptions o;
    CompletionSettings c;
    const CompletionSettings before = c;
    bool closed = false;
    const bool accepted = runModal(o, c, [&] {
        clickIntoShortCutBox("comboCmdShortCut");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
        QWidget &cancel = part(dialog, "btnCancel");
        QTest::mousePress(&cancel, Qt::LeftButton);
        QTest::qWait(50); // the time a real click takes, for a check to come between
        QTest::mouseRelease(&cancel, Qt::LeftButton);
        closed = waitUntil([&] { return !dialog.isVisible(); }, 2000);
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
    EXPECT_EQ(c, before);
}

// A shortcut stored empty means "no shortcut": its box shows nothing, and passing through it or
// confirming the dialog keeps it so, without a message.
TEST_F(EditorOptionsDialogTest, AnUntouchedEmptyShortcutBoxPasses)
{
    for (const bool passThrough : {false, true}) {
        prompts.asked.clear();
        EditorOptions o;
        CompletionSettings c;
        c.commandShortCut = 0;
        c.labelShortCut = 0;
        const bool accepted = runModal(o, c, [&] {
            EXPECT_EQ(part<QComboBox>(dialog, "comboCmdShortCut").currentText(), QString());
            if (passThrough) {
                clickIntoShortCutBox("comboCmdShortCut");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // into the other box
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::qWait(50);
            }
            QTest::mouseClick(&part(dialog, "btnOk"), Qt::LeftButton);
        });
        EXPECT_TRUE(accepted) << passThrough;
        EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
        EXPECT_EQ(c.commandShortCut, 0);
        EXPECT_EQ(c.labelShortCut, 0);
    }
}

// A press on a colour panel's arrow opens the colour menu under the panel's own left edge, not
// under the arrow, with the arrow shown pressed while the menu is open; the entry chosen gives
// the panel its colour. (On a screen with room below the panel the test checks the height too.)
TEST_F(EditorOptionsDialogTest, ColourMenuOpensUnderItsPanel)
{
    const struct
    {
        const char *panel;
        const char *entry;
        Color32 value;
    } cases[] = {
        {"pnlGutterColor", "Window", 0x80000005u},
        {"pnlRightEdgeColor", "None", Color::None},
    };
    for (const auto &t : cases) {
        EditorOptions o;
        o.gutter.color = 0x00FF0000;
        o.rightEdgeColor = 0x0000FF00;
        CompletionSettings c;
        QPoint opened, expected;
        bool arrowDown = false;
        const bool accepted = runModal(o, c, [&] {
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto &panel = part(dialog, t.panel);
            auto &arrow = part<QToolButton>(dialog, (std::string(t.panel) + "Arrow").c_str());
            expected = panel.mapToGlobal(QPoint(-1, panel.height() - 1));
            QTimer::singleShot(0, &dialog, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu) {
                    ADD_FAILURE() << "no menu opened";
                    return;
                }
                opened = menu->pos();
                // A menu taller than the room below its point is moved up by the screen; its
                // left edge still tells where it was opened.
                if (expected.y() + menu->height() > menu->screen()->availableGeometry().bottom())
                    expected.setY(opened.y());
                arrowDown = arrow.isDown();
                for (QAction *action : menu->actions()) {
                    if (action->text() == QLatin1String(t.entry)) {
                        QTest::mouseClick(menu, Qt::LeftButton, {},
                                          menu->actionGeometry(action).center());
                        return;
                    }
                }
                menu->close();
            });
            QTest::mouseClick(&arrow, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
            EXPECT_FALSE(arrow.isDown()) << t.panel;
            QTest::mouseClick(&part(dialog, "btnOk"), Qt::LeftButton);
        });
        EXPECT_TRUE(accepted) << t.panel;
        EXPECT_EQ(opened, expected) << t.panel;
        EXPECT_TRUE(arrowDown) << t.panel;
        EXPECT_EQ(QLatin1String(t.panel) == QLatin1String("pnlGutterColor") ? o.gutter.color
                                                                            : o.rightEdgeColor,
                  t.value)
            << t.panel;
    }
}

// The gutter font's label and button follow "Use Gutter Font", from the start and on a click.
TEST_F(EditorOptionsDialogTest, UseGutterFontEnablesItsFont)
{
    for (const bool use : {false, true}) {
        EditorOptions o;
        o.gutter.useFontStyle = use;
        CompletionSettings c;
        runModal(o, c, [&] {
            auto &box = part<QCheckBox>(dialog, "cbGutterFont");
            auto &label = part<QLabel>(dialog, "lblGutterFont");
            auto &button = part<QPushButton>(dialog, "btnGutterFont");
            EXPECT_EQ(box.isChecked(), use);
            EXPECT_EQ(label.isEnabled(), use);
            EXPECT_EQ(button.isEnabled(), use);
            box.click();
            EXPECT_EQ(label.isEnabled(), !use);
            EXPECT_EQ(button.isEnabled(), !use);
        });
    }
}

TEST_F(EditorOptionsDialogTest, EditorAndGutterFontsOfferFixedPitchOnly)
{
    QList<bool> monospaced;
    dialog.setFontChooser([&](const QFont &initial, bool mono, QWidget *) {
        monospaced << mono;
        QFont f = initial;
        f.setFamily(QStringLiteral("Chosen Mono"));
        f.setPointSize(11);
        f.setBold(true);
        return std::optional<QFont>(f);
    });
    EditorOptions o;
    CompletionSettings c;
    EXPECT_TRUE(runModal(o, c, [&] {
        click("btnFont");
        click("btnCompletionFont");
        click("btnGutterFont");
        EXPECT_EQ(part<QLabel>(dialog, "labFont").text(), QStringLiteral("Chosen Mono 11pt"));
        click("btnOk");
    }));
    EXPECT_EQ(monospaced, (QList<bool> {true, false, true}));
    EXPECT_EQ(o.font.name, QStringLiteral("Chosen Mono"));
    EXPECT_EQ(o.font.size, 11);
    EXPECT_EQ(o.font.style, FontStyle::Bold);
    EXPECT_EQ(o.font.charset, EditorOptions {}.font.charset); // kept: the dialog has none
    EXPECT_EQ(c.font.name, QStringLiteral("Chosen Mono"));
}

// A stored font that is not installed (Courier New on most Linux machines) opens the font dialog
// on the installed face it is drawn with, in that face's own style of the stored weight and
// slant; confirming that unchanged keeps the stored font, name included.
TEST_F(EditorOptionsDialogTest, FontDialogsOpenOnTheDrawnFaceAndOkUnchangedKeepsIt)
{
    const QStringList families = QFontDatabase::families();
    for (const quint8 style : {quint8(0), quint8(FontStyle::Bold)}) {
        QList<QFont> initials;
        dialog.setFontChooser([&](const QFont &initial, bool, QWidget *) {
            initials << initial;
            return std::optional<QFont>(initial);
        });
        EditorOptions o;
        o.font.name = QStringLiteral("Courier New");
        o.font.style = style;
        o.gutter.useFontStyle = true;
        o.gutter.font = o.font;
        CompletionSettings c;
        c.font.name = QStringLiteral("No Such Face Anywhere");
        c.font.style = style;
        const EditorOptions before = o;
        const CompletionSettings completionBefore = c;
        EXPECT_TRUE(runModal(o, c, [&] {
            click("btnFont");
            click("btnGutterFont");
            click("btnCompletionFont");
            click("btnOk");
        }));
        ASSERT_EQ(initials.size(), 3);
        for (const QFont &initial : initials) {
            const QString family = initial.families().value(0);
            EXPECT_TRUE(families.contains(family)) << family.toStdString();
            EXPECT_FALSE(initial.styleName().isEmpty()) << family.toStdString();
            EXPECT_FALSE(QFontDatabase::italic(family, initial.styleName()))
                << family.toStdString() << " / " << initial.styleName().toStdString();
            EXPECT_EQ(QFontDatabase::weight(family, initial.styleName()) >= QFont::DemiBold,
                      style == FontStyle::Bold)
                << family.toStdString() << " / " << initial.styleName().toStdString();
        }
        EXPECT_EQ(o.font, before.font);
        EXPECT_EQ(o.gutter.font, before.gutter.font);
        EXPECT_EQ(c.font, completionBefore.font);
    }
}

// The same with the system's font dialog, confirmed as it opens.
TEST_F(EditorOptionsDialogTest, SystemFontDialogConfirmedUnchangedChangesNothing)
{
    EditorOptions o;
    o.font.name = QStringLiteral("Courier New");
    o.font.size = 10;
    CompletionSettings c;
    const EditorOptions before = o;
    QFont shown;
    EXPECT_TRUE(runModal(o, c, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            if (auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget())) {
                shown = fonts->currentFont();
                fonts->accept();
            }
        });
        click("btnFont");
        click("btnOk");
    }));
    EXPECT_FALSE(shown.italic()) << shown.toString().toStdString();
    EXPECT_EQ(o.font, before.font);
}

// Families whose upright face has a slanted sibling named "Oblique", not "Italic" (the most
// common faces on Linux): each font button hands the font dialog the installed face of the
// stored weight and slant that the text is drawn with (an italic font its "Oblique" face), the
// system's font dialog opens on it, and confirming it as it opened keeps the stored font,
// upright or italic.
TEST_F(EditorOptionsDialogTest, FontDialogsOpenOnTheStoredSlantWhereTheFamilyHasAnObliqueFace)
{
    const QStringList families = QFontDatabase::families();
    for (const char *family : {"DejaVu Sans Mono", "DejaVu Sans"}) {
        ASSERT_TRUE(families.contains(QLatin1String(family))) << family << " is not installed";
        ASSERT_TRUE(
            QFontDatabase::styles(QLatin1String(family)).contains(QStringLiteral("Oblique")))
            << family;
    }
    const struct
    {
        const char *family;
        quint8 style;
        const char *button;
        const char *fontLabel;
    } cases[] = {
        {"DejaVu Sans Mono", 0, "btnFont", "labFont"},
        {"DejaVu Sans Mono", FontStyle::Bold, "btnFont", "labFont"},
        {"DejaVu Sans Mono", FontStyle::Italic, "btnFont", "labFont"},
        {"DejaVu Sans Mono", FontStyle::Bold | FontStyle::Italic, "btnFont", "labFont"},
        {"DejaVu Sans Mono", 0, "btnGutterFont", "lblGutterFont"},
        {"DejaVu Sans Mono", FontStyle::Italic, "btnGutterFont", "lblGutterFont"},
        {"DejaVu Sans", 0, "btnCompletionFont", "lblCompletionFont"},
        {"DejaVu Sans", FontStyle::Bold, "btnCompletionFont", "lblCompletionFont"},
        {"DejaVu Sans", FontStyle::Italic, "btnCompletionFont", "lblCompletionFont"},
    };
    using Case = std::remove_reference_t<decltype(cases[0])>;
    const auto name = [](const Case &t) {
        return QStringLiteral("%1 style %2 by %3")
            .arg(QLatin1String(t.family))
            .arg(t.style)
            .arg(QLatin1String(t.button))
            .toStdString();
    };
    // The case's font, stored for each of the three buttons.
    const auto store = [](const Case &t, EditorOptions &o, CompletionSettings &c) {
        o.font = {QLatin1String(t.family), 1, Color::WindowText, 10, t.style};
        o.gutter.useFontStyle = true;
        o.gutter.font = o.font;
        c.font = o.font;
    };
    for (const auto &t : cases) {
        const std::string label = name(t);
        EditorOptions o;
        CompletionSettings c;
        store(t, o, c);
        const EditorOptions before = o;
        const CompletionSettings completionBefore = c;
        QFont shown;
        QString shownStyle, drawnStyle;
        EXPECT_TRUE(runModal(o, c, [&] {
            drawnStyle = QFontInfo(part<QLabel>(dialog, t.fontLabel).font()).styleName();
            QTimer::singleShot(0, &dialog, [&] {
                if (auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget())) {
                    shown = fonts->currentFont();
                    shownStyle = shown.styleName();
                    fonts->accept();
                }
            });
            click(t.button);
            click("btnOk");
        })) << label;
        EXPECT_EQ(shown.family(), QLatin1String(t.family)) << label;
        const bool italic = t.style & FontStyle::Italic;
        EXPECT_EQ(shown.style() != QFont::StyleNormal, italic)
            << label << ": opened on " << shownStyle.toStdString();
        EXPECT_EQ(shownStyle.contains(QLatin1String("Oblique")), italic)
            << label << ": opened on " << shownStyle.toStdString();
        // The face the text is drawn with, not a condensed cut of it.
        EXPECT_EQ(shownStyle, drawnStyle) << label;
        EXPECT_EQ(o.font, before.font) << label;
        EXPECT_EQ(o.gutter.font, before.gutter.font) << label;
        EXPECT_EQ(c.font, completionBefore.font) << label;
    }

    // The face the button hands over, taken back as it came. (The system's dialog above finds
    // the slanted face of a font that asks for italic by itself.)
    QFont handed;
    dialog.setFontChooser([&handed](const QFont &initial, bool, QWidget *) {
        handed = initial;
        return std::optional<QFont>(initial);
    });
    for (const auto &t : cases) {
        const std::string label = name(t);
        EditorOptions o;
        CompletionSettings c;
        store(t, o, c);
        QString drawnStyle;
        handed = QFont();
        EXPECT_TRUE(runModal(o, c, [&] {
            drawnStyle = QFontInfo(part<QLabel>(dialog, t.fontLabel).font()).styleName();
            click(t.button);
            click("btnOk");
        })) << label;
        const bool italic = t.style & FontStyle::Italic;
        EXPECT_EQ(handed.family(), QLatin1String(t.family)) << label;
        EXPECT_EQ(handed.styleName(), drawnStyle) << label;
        EXPECT_EQ(handed.styleName().contains(QLatin1String("Oblique")), italic)
            << label << ": handed " << handed.styleName().toStdString();
        EXPECT_EQ(handed.italic(), italic) << label;
        EXPECT_EQ(o.font.style, t.style) << label;
        EXPECT_EQ(o.gutter.font.style, t.style) << label;
        EXPECT_EQ(c.font.style, t.style) << label;
    }
}

// Each font label is drawn in its own font: the completion font as the completion list draws
// it, not in a typewriter face.
TEST_F(EditorOptionsDialogTest, FontLabelsAreDrawnInTheirOwnFonts)
{
    EditorOptions o;
    CompletionSettings c;
    c.font.name = QStringLiteral("DejaVu Serif");
    c.font.size = 12;
    runModal(o, c, [&] {
        const QFont label = part<QLabel>(dialog, "lblCompletionFont").font();
        EXPECT_EQ(QFontInfo(label).family(), QFontInfo(fontFromSetting(c.font)).family());
        EXPECT_EQ(label.pointSize(), 12);
        EXPECT_EQ(QFontInfo(part<QLabel>(dialog, "labFont").font()).family(),
                  QFontInfo(editorFontFromSetting(o.font)).family());
    });
}

TEST_F(EditorOptionsDialogTest, KeystrokesPageAddUpdateRemove)
{
    EditorOptions o;
    KeyStroke a, b;
    a.command = EditorCommand::Copy;
    a.setShortCut(Ctrl | 'K');
    a.setShortCut2(Ctrl | 'B');
    b.command = EditorCommand::Paste;
    b.setShortCut(Ctrl | 'J');
    o.keyStrokes = {a, b};
    CompletionSettings c;
    EXPECT_TRUE(runModal(o, c, [&] {
        dialog.activateWindow();
        // The first row is selected and shown.
        EXPECT_EQ(command().currentText(), QStringLiteral("ecCopy"));
        EXPECT_EQ(key1().text(), QStringLiteral("Ctrl+K"));
        EXPECT_EQ(key2().text(), QStringLiteral("Ctrl+B"));

        // The second row takes the first one's keys: refused, nothing changed.
        keyList().setCurrentItem(keyList().topLevelItem(1));
        key1().setFocus();
        QTest::keyClick(&key1(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(&key2(), Qt::Key_B, Qt::ControlModifier);
        chooseCommand("ecCut");
        click("btnUpdateKey");
        EXPECT_EQ(prompts.asked, QStringList {QStringLiteral("error: Shortcut already exists")});
        EXPECT_EQ(keyList().topLevelItem(1)->text(0), QStringLiteral("ecPaste"));
        EXPECT_EQ(keyList().topLevelItem(1)->text(1), QStringLiteral("Ctrl+J"));

        // A free second key: the row takes command and both keys.
        QTest::keyClick(&key2(), Qt::Key_C, Qt::ControlModifier);
        click("btnUpdateKey");
        EXPECT_EQ(keyList().topLevelItem(1)->text(0), QStringLiteral("ecCut"));
        EXPECT_EQ(keyList().topLevelItem(1)->text(1), QStringLiteral("Ctrl+K Ctrl+C"));

        // Leaving an edited row applies its change.
        keyList().setCurrentItem(keyList().topLevelItem(0));
        chooseCommand("ecUndo");
        keyList().setCurrentItem(keyList().topLevelItem(1));
        EXPECT_EQ(keyList().topLevelItem(0)->text(0), QStringLiteral("ecUndo"));
        EXPECT_EQ(command().currentText(), QStringLiteral("ecCut"));

        // Add: a row without command or keys, selected.
        click("btnAddKey");
        ASSERT_EQ(keyList().topLevelItemCount(), 3);
        EXPECT_EQ(keyList().currentItem(), keyList().topLevelItem(2));
        EXPECT_EQ(keyList().topLevelItem(2)->text(0), QStringLiteral("ecNone"));
        chooseCommand("ecRedo");
        QTest::keyClick(&key1(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(&key2(), Qt::Key_Y, Qt::ControlModifier);
        click("btnUpdateKey");
        EXPECT_EQ(keyList().topLevelItem(2)->text(1), QStringLiteral("Ctrl+Y Ctrl+Y"));

        // Remove the first row: nothing selected after; OK adds nothing.
        keyList().setCurrentItem(keyList().topLevelItem(0));
        click("btnRemoveKey");
        EXPECT_EQ(keyList().topLevelItemCount(), 2);
        click("btnRemoveKey"); // no selection: nothing happens
        EXPECT_EQ(keyList().topLevelItemCount(), 2);
        click("btnOk");
    }));
    ASSERT_EQ(o.keyStrokes.size(), 2);
    EXPECT_EQ(o.keyStrokes[0].command, EditorCommand::Cut);
    EXPECT_EQ(o.keyStrokes[0].shortCut2(), Ctrl | 'C');
    EXPECT_EQ(o.keyStrokes[1].command, EditorCommand::Redo);
    EXPECT_EQ(o.keyStrokes[1].shortCut(), Ctrl | 'Y');
}

TEST_F(EditorOptionsDialogTest, CommandBoxCompletesAndFallsBackToNone)
{
    EditorOptions o;
    CompletionSettings c;
    runModal(o, c, [&] {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(2);
        command().setFocus(Qt::TabFocusReason);
        command().lineEdit()->clear();
        // The keys go where a user's go: to the focused widget.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, QStringLiteral("ecdel"));
        const QString expected = [&] {
            for (int i = 0; i < command().count(); ++i) {
                if (command().itemText(i).toUpper().startsWith(QStringLiteral("ECDEL")))
                    return command().itemText(i);
            }
            return QString();
        }();
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(command().currentText(), expected);
        EXPECT_EQ(command().lineEdit()->selectionStart(), 5);
        EXPECT_EQ(command().lineEdit()->selectedText(), expected.mid(5));
        // Leaving keeps the completed command.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(waitUntil([&] { return !command().hasFocus(); }));
        EXPECT_EQ(command().currentText(), expected);
        EXPECT_EQ(command().currentIndex(), command().findText(expected));

        // A text that names no command becomes ecNone.
        command().setFocus(Qt::TabFocusReason);
        command().setEditText(QStringLiteral("nonsense"));
        key1().setFocus();
        EXPECT_TRUE(waitUntil([&] { return command().currentText() == QStringLiteral("ecNone"); }));
        EXPECT_EQ(command().currentData().toInt(), int(EditorCommand::None));
    });
}

TEST_F(EditorOptionsDialogTest, HotKeyBoxTakesOneCombination)
{
    HotKeyEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Shift, Qt::ShiftModifier); // alone: no combination
    EXPECT_EQ(edit.shortCut(), 0);
    QTest::keyClick(&edit, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.shortCut(), ShortCut(ShortCutMod::Shift | Ctrl | 116));
    EXPECT_EQ(edit.text(), QStringLiteral("Shift+Ctrl+F5"));
    QTest::keyClick(&edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("Ctrl+Tab"));
}

// Enter confirms the dialog from any field of its pages and Escape cancels it, also once the
// focus has passed over the buttons (leaving OK must not leave the dialog without its default
// button, nor let Cancel take Enter). The command box and the hot-key boxes keep Enter for
// themselves: the one applies the binding, the others record it as a key.
TEST_F(EditorOptionsDialogTest, EnterConfirmsAndEscapeCancelsFromEveryField)
{
    const struct
    {
        const char *field;
        int page;
    } fields[] = {
        {"cbGutterVisible", 0},  {"eRightEdge", 0},       {"eTabWidth", 0},
        {"pnlGutterColor", 0},   {"ckOption3", 1},        {"cInsertCaret", 1},
        {"CompletionColour", 3}, {"edtNumberOfLines", 3}, {"comboCmdShortCut", 3},
    };
    for (const auto &f : fields) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            EditorOptions o;
            CompletionSettings c;
            bool closed = false;
            const bool accepted = runModal(o, c, [&] {
                dialog.activateWindow();
                if (!QTest::qWaitForWindowActive(&dialog)) {
                    ADD_FAILURE() << "the dialog did not become active";
                    return;
                }
                part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(f.page);
                for (const char *passed : {"btnOk", "btnCancel"})
                    part(dialog, passed).setFocus(Qt::TabFocusReason);
                QWidget &field = part(dialog, f.field);
                field.setFocus(Qt::TabFocusReason);
                QWidget *focus = QApplication::focusWidget();
                if (!focus || (focus != &field && focus != field.focusProxy())) {
                    ADD_FAILURE() << f.field << " did not take the focus";
                    return;
                }
                if (auto *edit = qobject_cast<QLineEdit *>(focus); edit && f.page == 0)
                    edit->setText(QStringLiteral("5"));
                QTest::keyClick(focus, key);
                closed = !dialog.isVisible();
            });
            EXPECT_TRUE(closed) << f.field << " key " << key;
            EXPECT_EQ(accepted, key != Qt::Key_Escape) << f.field << " key " << key;
            if (accepted) {
                // Enter left the shortcut box's text as it was.
                EXPECT_EQ(c.commandShortCut, CompletionSettings {}.commandShortCut) << f.field;
                if (QLatin1String(f.field) == QLatin1String("eTabWidth")) {
                    EXPECT_EQ(o.tabWidth, 5);
                }
            }
        }
    }
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();

    EditorOptions o;
    CompletionSettings c;
    runModal(o, c, [&] {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(2);
        command().setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        key1().setFocus();
        QTest::keyClick(&key1(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(key1().text(), QStringLiteral("Enter"));
    });
}

} // namespace
