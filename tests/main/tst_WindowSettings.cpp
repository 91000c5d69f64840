#include "support/WindowFixture.h"

#include "commands/CommandReference.h"
#include "editor/ScriptEditor.h"
#include "main/CommandInserter.h"
#include "main/DocumentTabs.h"
#include "main/ItemsPaneModel.h"
#include "support/ChangedSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

bool checked(MainWindow &w, const char *name)
{
    return w.action(QLatin1String(name))->isChecked();
}

} // namespace

// A window read before any settings holds what it is built with.
TEST(WindowSettings, AFreshWindowReadsAsItIsBuilt)
{
    WindowFixture f;
    const WindowSettings s = f.make().settings();
    const WindowLayout &l = s.layout;
    EXPECT_TRUE(l.toolbarBookmarks && l.toolbar && l.statusBar && l.infoPane && l.itemsPane
                && l.registersStrip);
    EXPECT_FALSE(l.maximised);
    EXPECT_EQ(l.infoPaneHeight, 198);
    EXPECT_EQ(l.itemsPaneWidth, 209);
    EXPECT_EQ(l.groups[ItemsPaneModel::Snippets], (WindowLayout::Group {true, 146}));
    EXPECT_EQ(l.groups[ItemsPaneModel::Commands], (WindowLayout::Group {true, 262}));
    EXPECT_TRUE(l.groups[ItemsPaneModel::Labels].shown);
    EXPECT_EQ(s.view, ViewSwitches {});
    EXPECT_EQ(s.editor, builtInEditorOptions());
    EXPECT_EQ(s.completion, CompletionSettings {});
}

// What the store hands back at start-up is what the window shows, and reads back the same.
TEST(WindowSettings, LoadedSettingsAreAppliedAndReadBack)
{
    WindowFixture f;
    f.hooks.changeSettings = [](WindowSettings &s) {
        s.layout.toolbarBookmarks = false;
        s.layout.toolbar = false;
        s.layout.statusBar = false;
        s.layout.infoPane = false;
        s.layout.itemsPane = false;
        s.layout.registersStrip = false;
        s.layout.groups[ItemsPaneModel::Labels] = {false, 0};
        s.layout.groups[ItemsPaneModel::Commands] = {true, 200};
        s.view = {false, true, true, true, true};
        s.editor.tabWidth = 4;
        s.editor.font.size = 12;
        s.completion.completeInLowercase = true;
    };
    MainWindow &w = f.make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    EXPECT_FALSE(part(w, "ActionToolBar1").isVisible());
    EXPECT_FALSE(w.statusBar()->isVisible());
    EXPECT_FALSE(part(w, "pcInfo").isVisible());
    EXPECT_FALSE(part(w, "pnlKeyItems").isVisible());
    EXPECT_FALSE(part(w, "pnlRegFlag").isVisibleTo(&part(w, "pnlKeyItems")));
    EXPECT_FALSE(part(w, "gbLabels").isVisibleTo(&part(w, "pnlKeyItems")));
    EXPECT_FALSE(part(w, "BookmarkButtons").isVisibleTo(&w));
    for (const char *name :
         {"ViewShowBookmarks1", "ViewShowToolbar1", "ViewShowStatusBar1", "ViewShowInfo1",
          "ViewShowKeyItems1", "ViewShowRegisters1", "ViewShowLabels1", "ViewAutoSelect1"})
        EXPECT_FALSE(checked(w, name)) << name;
    EXPECT_TRUE(checked(w, "ViewShowCommands1"));
    EXPECT_TRUE(checked(w, "ViewWordWrap1"));
    EXPECT_EQ(w.editor()->wrapMode(), QsciScintilla::WrapWord);
    for (const char *box : {"cbSortLabels", "cbSortVariables", "cbOnlyDeclared"})
        EXPECT_TRUE(part<QCheckBox>(w, box).isChecked()) << box;
    EXPECT_EQ(w.editor()->options().tabWidth, 4);
    EXPECT_EQ(part<ScriptEditor>(w, "seInfo").options().font.size, 12);
    EXPECT_TRUE(w.commandInserter().completeInLowercase());

    const WindowSettings s = w.settings();
    EXPECT_FALSE(s.layout.toolbar || s.layout.statusBar || s.layout.infoPane || s.layout.itemsPane
                 || s.layout.registersStrip || s.layout.toolbarBookmarks);
    EXPECT_FALSE(s.layout.groups[ItemsPaneModel::Labels].shown);
    EXPECT_TRUE(s.layout.groups[ItemsPaneModel::Commands].shown);
    EXPECT_EQ(s.view, (ViewSwitches {false, true, true, true, true}));
    EXPECT_EQ(s.editor.tabWidth, 4);
    EXPECT_TRUE(s.completion.completeInLowercase);
}

// Each key of the settings file alone changed away from what the window is built with, as the
// store hands it over at start-up: the window applies it and reads it back (the sizes the panes
// share may move the others). The group that fills the items pane has the height the others
// leave it, so a key the first window does not take goes to a second one where the labels group
// is hidden and another group fills. The changes walk the store's own lists of keys, so a key
// added to them that the window does not apply fails.
TEST(WindowSettings, EachKeyOfTheFileIsAppliedAndReadBack)
{
    const WindowSettings built = WindowFixture().make().settings();
    for (int i = 0;; ++i) {
        if (!settingsValue(built, i))
            break;
        QStringList readBack;
        for (const bool labelsShown : {true, false}) {
            WindowSettings base = built;
            base.layout.groups[ItemsPaneModel::Labels].shown = labelsShown;
            const auto change = [i, labelsShown](WindowSettings &s) {
                s.layout.groups[ItemsPaneModel::Labels].shown = labelsShown;
                return changeSettings(s, i);
            };
            WindowSettings changed = built;
            const SettingsChange made = change(changed);
            SCOPED_TRACE(made.key.toStdString());
            ASSERT_NE(settingsValue(base, i).value, made.value);
            WindowFixture f;
            f.hooks.storedSettings = true;
            f.hooks.changeSettings = [change](WindowSettings &s) { change(s); };
            readBack << settingsValue(f.make().settings(), i).value;
            if (readBack.last() == made.value)
                break;
            if (!labelsShown)
                ADD_FAILURE() << "read back as " << readBack.join(" and ").toStdString()
                              << " instead of " << made.value.toStdString();
        }
    }
}

// The close hands the store the window's state as the user left it.
TEST(WindowSettings, TheCloseSavesTheLayoutAsTheUserLeftIt)
{
    WindowFixture f;
    MainWindow &w = f.make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.action(QStringLiteral("ViewShowToolbar1"))->trigger();
    w.action(QStringLiteral("ViewWordWrap1"))->trigger();
    w.action(QStringLiteral("ViewShowSnippets1"))->trigger();
    part<QCheckBox>(w, "cbSortVariables").setChecked(true);
    EXPECT_TRUE(w.close());
    ASSERT_TRUE(f.hooks.savedLayout);
    const WindowSettings &s = *f.hooks.savedLayout;
    EXPECT_FALSE(s.layout.toolbar);
    EXPECT_TRUE(s.layout.statusBar);
    EXPECT_FALSE(s.layout.groups[ItemsPaneModel::Snippets].shown);
    EXPECT_TRUE(s.view.wordWrap);
    EXPECT_TRUE(s.view.sortVariables);
    EXPECT_FALSE(s.view.sortLabels);
}

// A group hidden by its View entry keeps the height it had, and the close writes that height,
// not the 0 the hidden group takes in the pane; one hidden when the settings were read keeps
// the height read for it.
TEST(WindowSettings, AHiddenGroupIsSavedWithTheHeightItKeeps)
{
    WindowFixture f;
    f.hooks.changeSettings = [](WindowSettings &s) {
        s.layout.groups[ItemsPaneModel::Snippets] = {false, 180};
    };
    MainWindow &w = f.make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int labels = part<QWidget>(w, "gbLabels").height();
    ASSERT_GT(labels, 27);
    w.action(QStringLiteral("ViewShowLabels1"))->trigger();
    ASSERT_TRUE(part<QWidget>(w, "gbLabels").isHidden());
    EXPECT_TRUE(w.close());
    ASSERT_TRUE(f.hooks.savedLayout);
    const auto &groups = f.hooks.savedLayout->layout.groups;
    EXPECT_EQ(groups[ItemsPaneModel::Labels], (WindowLayout::Group {false, labels}));
    EXPECT_EQ(groups[ItemsPaneModel::Snippets], (WindowLayout::Group {false, 180}));
    EXPECT_TRUE(groups[ItemsPaneModel::Commands].shown);
}

// Closing with no document open: the items pane is hidden then but not by the user, so it is
// stored as shown, and its width is the one it had while it was shown.
TEST(WindowSettings, TheCloseWithNoDocumentKeepsTheItemsPane)
{
    WindowFixture f;
    MainWindow &w = f.make();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int width = part<QWidget>(w, "pnlKeyItems").width();
    w.action(QStringLiteral("FileCloseAll1"))->trigger();
    ASSERT_TRUE(part<QWidget>(w, "pnlKeyItems").isHidden());
    EXPECT_TRUE(w.close());
    ASSERT_TRUE(f.hooks.savedLayout);
    const WindowLayout &layout = f.hooks.savedLayout->layout;
    EXPECT_TRUE(layout.itemsPane);
    EXPECT_FALSE(layout.itemsPaneShown);
    EXPECT_EQ(layout.itemsPaneWidth, width);
}

// The scanners read the shown document's lines and put their results into the two panes.
TEST(WindowSettings, ScannersReadTheLinesAndShowTheirResults)
{
    WindowFixture f;
    MainWindow &w = f.make();
    ASSERT_EQ(f.hooks.panes, &w.scanPanes());
    w.editor()->setAllText(QStringLiteral("start:\r\nmov x, 1\r\n\r\njmp start"));
    const LineSnapshot lines = f.hooks.panes->scanLines();
    QStringList read;
    for (LineSnapshot::Reader reader(lines); reader.next();)
        read << reader.line().toString();
    EXPECT_EQ(read,
              (QStringList {QStringLiteral("start:"), QStringLiteral("mov x, 1"), QString(),
                            QStringLiteral("jmp start")}));
    EXPECT_FALSE(f.hooks.panes->onlyDeclaredVariables());
    part<QCheckBox>(w, "cbOnlyDeclared").setChecked(true);
    EXPECT_TRUE(f.hooks.panes->onlyDeclaredVariables());
    EXPECT_EQ(f.hooks.panes->scanUserCommands(), &w.commandReference().userCommands());

    // Each document stamps its own id on what the scanners read; none without a document.
    const quint64 first = f.hooks.panes->scannedDocument();
    EXPECT_NE(first, 0u);
    w.action(QStringLiteral("FileNew1"))->trigger();
    const quint64 second = f.hooks.panes->scannedDocument();
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    w.documents()->selectDocument(0);
    EXPECT_EQ(f.hooks.panes->scannedDocument(), first);
    w.action(QStringLiteral("FileCloseAll1"))->trigger();
    EXPECT_EQ(f.hooks.panes->scannedDocument(), 0u);

    auto &labels = part<QTreeView>(w, "vstLabels");
    f.hooks.panes->showLabels({{"start", 1}, {"loop", 7}});
    ASSERT_EQ(labels.model()->rowCount(), 2);
    EXPECT_EQ(labels.model()->index(1, 0).data().toString(), QStringLiteral("loop"));
    f.hooks.panes->showLabels({});
    EXPECT_EQ(labels.model()->rowCount(), 0);

    auto &variables = part<QTreeView>(w, "vstVariables");
    f.hooks.panes->showVariables(
        {{"x", 2, {{"x", "mov x, 1", 4, 2}, {"x", "add x, x", 4, 5}, {"x", "add x, x", 7, 5}}}});
    const QAbstractItemModel &model = *variables.model();
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex group = model.index(0, 0);
    EXPECT_EQ(group.data().toString(), QStringLiteral("x"));
    ASSERT_EQ(model.rowCount(group), 3);
    EXPECT_EQ(model.index(2, 0, group).data().toString(), QStringLiteral("add x, x"));

    w.action(QStringLiteral("FileCloseAll1"))->trigger();
    const LineSnapshot none = f.hooks.panes->scanLines();
    EXPECT_FALSE(LineSnapshot::Reader(none).next()); // no document, no lines
}
