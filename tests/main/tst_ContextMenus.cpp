/*
 * Checks the main window's context menus by sending a context-menu event to a widget, waiting for
 * the popup, then clicking its entries with simulated mouse clicks. The fixture activates the
 * window before each test and closes any popup still open afterwards. recordActions rewires every
 * window action so a test can check which one ran by object name. The other tests let the actions
 * do their work and check the editor text and the document captions instead.
 */
#include "support/WindowFixture.h"

#include "editor/ScriptEditor.h"
#include "main/DocumentTabs.h"
#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class ContextMenus : public ::testing::Test, protected WindowFixture
{
protected:
    void SetUp() override { makeActive(); }
    // An ASSERT that fails while a menu is open returns early; closing the popup here keeps it
    // from lasting into the next test.
    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QTabBar &tabBar() { return *window->documents()->tabBar(); }

    // Right-clicks a widget at a point and returns the menu that opened.
    static QMenu *rightClick(QWidget &widget, QPoint at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &event);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions
        // returning void; callers check the returned pointer, which is null when no QMenu opened.
        EXPECT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    // The viewport gets the event, as a right-click in the text area would, at a point near its
    // top-left corner.
    QMenu *editorMenu() { return rightClick(*editor().viewport(), {20, 10}); }

    // The entries as "caption" (a sub-menu as "caption >"), separators as "-".
    static QStringList entries(const QMenu &menu)
    {
        QStringList list;
        // Captions keep their '&' mnemonic markers, so the bookmark sub-menu reads "Toggle
        // Boo&kmarks >".
        for (const QAction *a : menu.actions())
            list << (a->isSeparator() ? QStringLiteral("-")
                         : a->menu()  ? a->text() + QStringLiteral(" >")
                                      : a->text());
        return list;
    }

    // Matches the exact caption, '&' included; returns the first match or null.
    static QAction *entry(const QMenu &menu, const QString &text)
    {
        for (QAction *a : menu.actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

    // Clicks an entry of an open menu.
    static void click(QMenu &menu, QAction &entry)
    {
        // The entry's geometry only makes sense while the menu is open, so this must follow
        // rightClick or a sub-menu wait.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&entry).center());
    }

    // Makes every action of the window record that it ran instead of doing its work.
    void recordActions()
    {
        for (QAction *a : window->actions()) {
            // Removing every triggered connection drops the window's own handlers, so clicks
            // record only; using the action as context ties the lambda's lifetime to it.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, a, [this, a] { ran << a->objectName(); });
        }
    }

    // Object names of the actions that ran, in order; cleared before each click.
    QStringList ran;
};

} // namespace

// A right click in the script editor opens the window's menu, not the editor control's own.
// Each entry runs the window's action: Close Page is Close.
TEST_F(ContextMenus, TheEditorsMenuRunsTheWindowsActions)
{
    recordActions();
    QMenu *menu = editorMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("EditorPopupMenu"));
    EXPECT_EQ(entries(*menu),
              (QStringList {"&Undo", "&Redo", "-", "&Cut", "C&opy", "&Paste", "&Delete", "-",
                            "Select &All", "-", "Toggle &Comment", "Toggle Boo&kmarks >", "-",
                            "Close Page"}));
    // Each case below opens a fresh menu.
    menu->close();

    struct Case
    {
        const char *entry;
        const char *action;
    };
    const Case cases[] = {
        {"&Undo", "EditUndo1"},
        {"&Redo", "EditRedo1"},
        {"&Cut", "EditCut1"},
        {"C&opy", "EditCopy1"},
        {"&Paste", "EditPaste1"},
        {"&Delete", "EditDelete1"},
        {"Select &All", "EditSelectAll1"},
        {"Toggle &Comment", "FormatToggleComment1"},
        {"Close Page", "FileClose1"},
    };
    for (const Case &c : cases) {
        ran.clear();
        QMenu *open = editorMenu();
        ASSERT_NE(open, nullptr) << c.entry;
        QAction *a = entry(*open, QLatin1String(c.entry));
        ASSERT_NE(a, nullptr) << c.entry;
        click(*open, *a);
        // Waiting for the popup to close lets the check see the state after the menu has finished.
        EXPECT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }))
            << c.entry;
        EXPECT_EQ(ran, QStringList {QLatin1String(c.action)}) << c.entry;
    }

    // The bookmark entries, in their sub-menu.
    for (int n = 0; n < 10; ++n) {
        ran.clear();
        QMenu *open = editorMenu();
        ASSERT_NE(open, nullptr);
        QAction *sub = entry(*open, QStringLiteral("Toggle Boo&kmarks"));
        ASSERT_TRUE(sub && sub->menu());
        // A sub-menu entry opens its sub-menu instead of closing the menu, hence the wait for
        // visibility.
        click(*open, *sub);
        QMenu &bookmarks = *sub->menu();
        ASSERT_TRUE(waitUntil([&] { return bookmarks.isVisible(); })) << n;
        const QString caption = QStringLiteral("Bookmark &") + QString::number(n);
        // value(n) yields an empty string past the end, so a short list fails the comparison
        // instead of crashing.
        EXPECT_EQ(entries(bookmarks).value(n), caption);
        QAction *mark = entry(bookmarks, caption);
        ASSERT_NE(mark, nullptr) << n;
        click(bookmarks, *mark);
        EXPECT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; })) << n;
        // Bookmark actions carry no "1" suffix: n = 3 expects "Bookmark3".
        EXPECT_EQ(ran, QStringList {QStringLiteral("Bookmark") + QString::number(n)});
    }
}

// What the entries do, as the user sees it: the comment toggles, a bookmark is set and checked,
// the editing entries act on the script editor, Close Page closes the selected document.
TEST_F(ContextMenus, TheEditorsEntriesDoTheirWork)
{
    editor().setAllText(QStringLiteral("mov eax, 1\r\nret"));
    editor().setCaretXY({1, 2});
    // For a sub-menu entry, sub names the parent caption and text the child. An ASSERT inside this
    // lambda only returns from the lambda, not from the test.
    const auto choose = [this](const QString &text, const QString &sub = QString()) {
        QMenu *open = editorMenu();
        ASSERT_NE(open, nullptr);
        QAction *a = entry(*open, sub.isEmpty() ? text : sub);
        ASSERT_NE(a, nullptr) << text.toStdString();
        click(*open, *a);
        if (!sub.isEmpty()) {
            QMenu &menu = *a->menu();
            ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
            click(menu, *entry(menu, text));
        }
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    };
    choose(QStringLiteral("Toggle &Comment"));
    EXPECT_EQ(editor().allText(), QStringLiteral("mov eax, 1\r\n//ret"));
    choose(QStringLiteral("&Undo"));
    EXPECT_EQ(editor().allText(), QStringLiteral("mov eax, 1\r\nret"));
    choose(QStringLiteral("Bookmark &4"), QStringLiteral("Toggle Boo&kmarks"));
    int column = 0;
    int line = 0;
    // The bookmark lands on the caret's line, 2.
    EXPECT_TRUE(editor().bookmark(4, column, line));
    EXPECT_EQ(line, 2);
    EXPECT_TRUE(window->action(QStringLiteral("Bookmark4"))->isChecked());
    choose(QStringLiteral("Select &All"));
    EXPECT_EQ(editor().selText(), QStringLiteral("mov eax, 1\r\nret"));

    window->documents()->newFile();
    window->documents()->newFile();
    ASSERT_EQ(window->documents()->count(), 3);
    // Documents are Untitled1..3; closing index 1 leaves Untitled1 and Untitled3.
    window->documents()->selectDocument(1);
    editor().setFocus();
    choose(QStringLiteral("Close Page"));
    EXPECT_EQ(window->documents()->documents().captions(),
              (QStringList {"Untitled1", "Untitled3"}));
}

// The tab bar's menu holds Close, which closes the selected document, whichever tab was
// right-clicked.
TEST_F(ContextMenus, TheTabBarsMenuClosesTheSelectedDocument)
{
    window->documents()->newFile();
    window->documents()->newFile();
    window->documents()->selectDocument(0);
    // Untitled1 is selected while the right-click lands on the third tab; Close still closes
    // Untitled1, leaving Untitled2 and Untitled3.
    QMenu *menu = rightClick(tabBar(), tabBar().tabRect(2).center());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("TabPopupMenu"));
    EXPECT_EQ(entries(*menu), QStringList {QStringLiteral("&Close")});
    ASSERT_EQ(menu->actions().size(), 1);
    // The menu holds the window's Close action object itself.
    EXPECT_EQ(menu->actions().at(0), window->action(QStringLiteral("FileClose1")));
    click(*menu, *menu->actions().at(0));
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(window->documents()->documents().captions(),
              (QStringList {"Untitled2", "Untitled3"}));
}
