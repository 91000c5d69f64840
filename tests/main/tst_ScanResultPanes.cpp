/*
 * Tests the scan result panes: the name comparison and type-ahead helpers, the label and variable
 * models with their views, the splitting and painting of use rows, jumps into the script editor,
 * and a main window fed by background scanners. Each model takes a whole result at once through
 * setLabels or setGroups. The tests check that sorting, open groups and the current row survive a
 * refresh only while the set of names stays the same. Views report double clicks through
 * jumpRequested, and jumpToScanResult places the caret and selection in a ScriptEditor.
 */
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "main/BackgroundScanThreads.h"
#include "main/DocumentTabs.h"
#include "main/ScanResultPanes.h"

#include "support/ConnectorDotsCheck.h"
#include "support/Wait.h"
#include "support/WindowFixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Reads the column 0 text of every row under parent, or of the top-level rows with the default
// parent. It reads the model afresh on each call, so it can be polled inside waitUntilEqual.
QStringList rowTexts(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

// The stored text is "mov " followed by the name, so the default column 4 is the 0-based index
// where the name starts. For example, "count" starts at index 4 of "mov count".
ScannedVariable use(const QString &name, int line, int column = 4)
{
    return {name, QStringLiteral("mov ") + name, column, line};
}

// A group's line is the line of its first use, or 0 when it has no uses.
VariableGroup group(const QString &name, QList<ScannedVariable> uses)
{
    return {name, uses.isEmpty() ? 0 : uses.first().line, uses};
}

} // namespace

// The expected signs fit a comparison of upper-cased code units: '[' (0x5B) and '_' (0x5F) sort
// after 'Z' (0x5A), '$' (0x24) sorts before 'A', and a prefix sorts before any longer name that
// starts with it.
TEST(ScanPanes, NamesCompareFoldedUpAndPrefixFirst)
{
    struct Case
    {
        const char16_t *a;
        const char16_t *b;
        int sign;
    } cases[] = {
        {u"ab", u"a_b", -1}, // "_" folds after the letters
        {u"abc", u"ABD", -1},   {u"ab", u"abc", -1}, {u"Foo", u"foo", 0},
        {u"$RESULT", u"a", -1}, {u"z", u"[", -1},
    };
    for (const Case &c : cases) {
        // (r > 0) - (r < 0) turns any result into -1, 0 or 1, so only the sign of compareScanNames
        // is checked, not its size.
        const int r = compareScanNames(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
    }
}

// Only as many characters as the shorter text are compared, without regard to case. So "st"
// matches "s", "sx" fails at 'x', and empty typed text never matches.
TEST(ScanPanes, LabelTypeAheadMatchesOverTheShorterText)
{
    struct Case
    {
        const char16_t *typed;
        const char16_t *name;
        bool matches;
    } cases[] = {
        {u"st", u"start", true}, {u"st", u"s", true},    {u"st", u"sx", false},
        {u"ST", u"start", true}, {u"", u"start", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelMatchesTyped(c.typed, c.name), c.matches)
            << QString::fromUtf16(c.typed).toStdString() << " / "
            << QString::fromUtf16(c.name).toStdString();
}

TEST(ScanPanes, LabelsSortByNameOrLineAndKeepTheSelection)
{
    LabelsView view;
    LabelsModel &model = view.labelsModel();
    // Fatal mode stops the test on the first inconsistent signal or index that the model gives
    // during its resets and row moves.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setLabels({{"b", 3}, {"a", 7}, {"ab", 9}, {"a_b", 10}});
    EXPECT_EQ(rowTexts(model), (QStringList {"b", "a", "ab", "a_b"}));
    // Row 0 is "b". After sorting, "b" moves to row 3, and the current index must follow it there.
    view.setCurrentIndex(model.index(0));
    model.setSorted(true);
    // Sorted order is "a" < "ab" < "a_b" < "b" because '_' sorts after the letters.
    EXPECT_EQ(rowTexts(model), (QStringList {"a", "ab", "a_b", "b"}));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("b"));
    // A result arrives sorted like the rows before it.
    model.setLabels({{"b", 3}, {"a", 7}, {"ab", 9}, {"a_b", 10}});
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("b"));
    model.setSorted(false);
    EXPECT_EQ(rowTexts(model), (QStringList {"b", "a", "ab", "a_b"}));

    // The same names on other lines keep the selection; other names start afresh.
    model.setLabels({{"b", 4}, {"a", 8}, {"ab", 10}, {"a_b", 11}});
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(model.labels().first().line, 4);
    // "c" replaces "a", so the name set differs and the current index is dropped.
    model.setLabels({{"b", 4}, {"c", 8}});
    EXPECT_FALSE(view.currentIndex().isValid());
    model.setLabels({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ScanPanes, LabelTypeAheadSelectsTheFirstMatch)
{
    LabelsView view;
    view.labelsModel().setLabels({{"loop", 1}, {"start", 2}, {"stop", 3}});
    // "start" and "stop" both match "s"; the first match in row order wins.
    view.keyboardSearch(QStringLiteral("s"));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("start"));
    // Taken together with the earlier "s", the typed text is "sto", and only "stop" matches it.
    view.keyboardSearch(QStringLiteral("to"));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("stop"));
}

TEST(ScanPanes, VariablesSortEveryLevelStably)
{
    HighlighterAttributes attributes;
    VariablesView view(attributes, nullptr);
    VariablesModel &model = view.variablesModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Two uses of x on line 5 (columns 4 and 10) keep their order in both modes; Foo and foo
    // are equal by name and keep the order of the scan.
    model.setGroups({group("y", {use("y", 2)}), group("x", {use("x", 5), use("x", 5, 10)}),
                     group("Foo", {use("Foo", 6)}), group("foo", {use("foo", 7)})});
    EXPECT_EQ(rowTexts(model), (QStringList {"y", "x", "Foo", "foo"}));
    view.expand(model.index(1, 0));
    // Makes the second use of x, the one at column 10, the current row.
    view.setCurrentIndex(model.index(1, 0, model.index(1, 0)));

    model.setSorted(true);
    EXPECT_EQ(rowTexts(model), (QStringList {"Foo", "foo", "x", "y"}));
    // After sorting, x is row 2 of "Foo", "foo", "x", "y". The test checks that its expansion and
    // current child moved with it.
    const QModelIndex x = model.index(2, 0);
    EXPECT_TRUE(view.isExpanded(x));
    EXPECT_EQ(model.useAt(view.currentIndex())->column, 10);
    // Within x, the use at column 4 still comes before the one at column 10, so the child sort is
    // stable too.
    EXPECT_EQ(model.useAt(model.index(0, 0, x))->column, 4);

    model.setSorted(false);
    EXPECT_EQ(rowTexts(model), (QStringList {"y", "x", "Foo", "foo"}));
    EXPECT_TRUE(view.isExpanded(model.index(1, 0)));
}

TEST(ScanPanes, VariablesRefreshKeepsOpenGroupsOnlyWhenTheNamesStay)
{
    HighlighterAttributes attributes;
    VariablesView view(attributes, nullptr);
    VariablesModel &model = view.variablesModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setGroups({group("a", {use("a", 1), use("a", 2)}), group("b", {use("b", 3)})});
    view.expand(model.index(0, 0));
    view.expand(model.index(1, 0));
    view.setCurrentIndex(model.index(0, 0, model.index(1, 0)));

    // The same names, lines moved and uses added and gone: open groups stay open.
    model.setGroups({group("a", {use("a", 2)}), group("b", {use("b", 4), use("b", 5)})});
    EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
    EXPECT_TRUE(view.isExpanded(model.index(1, 0)));
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 2);
    EXPECT_EQ(model.useAt(view.currentIndex())->line, 4);
    // The group's line comes from the new result, since group() takes it from the first use.
    EXPECT_EQ(model.groups()[1].line, 4);

    // Another name: every group closed, no current row.
    model.setGroups({group("a", {use("a", 2)}), group("c", {use("c", 4)})});
    EXPECT_FALSE(view.isExpanded(model.index(0, 0)));
    EXPECT_FALSE(view.currentIndex().isValid());
    model.setGroups({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ScanPanes, UseRowsAreColouredByTokenWithTheVariableBold)
{
    // Column 4 of "mov count, 1" is where "count" starts, so that token is the one flagged as the
    // variable.
    const auto segments = useRowSegments(u"mov count, 1", 4, nullptr);
    ASSERT_GE(segments.size(), 3u);
    EXPECT_EQ(segments[0].text, QStringLiteral("mov"));
    EXPECT_EQ(segments[0].attribute, int(HighlighterAttributes::CommandsAttri));
    EXPECT_FALSE(segments[0].variable);
    QStringList bold;
    for (const UseRowSegment &s : segments) {
        if (s.variable)
            bold << s.text;
    }
    EXPECT_EQ(bold, QStringList {"count"});
    // Only the identifier at the column is the variable: the same word elsewhere is not.
    int boldCount = 0;
    // In "add x, x", index 4 is the first x and index 7 the second. Only the second x lies at the
    // given column, so exactly one segment is bold.
    for (const UseRowSegment &s : useRowSegments(u"add x, x", 7, nullptr))
        boldCount += s.variable ? 1 : 0;
    EXPECT_EQ(boldCount, 1);
    // A NUL keeps the colour of the token before it.
    const auto withNul = useRowSegments(QStringView(u"mov\0x", 5), 4, nullptr);
    ASSERT_GE(withNul.size(), 2u);
    EXPECT_EQ(withNul[1].attribute, withNul[0].attribute);
}

// The colouring switch reaches the painting: coloured, the command of a use row shows in the
// Commands colour; plain, nothing of that colour is painted.
TEST(ScanPanes, UseRowsArePaintedInColourOnlyWhileSwitchedOn)
{
    HighlighterAttributes attributes;
    // Both this comment and the pixel check below treat 0x0000FF as red.
    attributes.setForeground(HighlighterAttributes::CommandsAttri, 0x0000FF); // red
    VariablesView view(attributes, nullptr);
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.variablesModel().setGroups({group("count", {use("count", 12)})});
    view.expandAll();
    // Clears the current row so that selection colours do not change the pixels that are counted.
    view.setCurrentIndex({});
    // Counts strongly red pixels: red above 180, with green and blue below 80. Each grab repaints
    // the viewport, so the count follows the delegate's current setting.
    const auto redPixels = [&view] {
        const QImage image = view.viewport()->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        }
        return red;
    };
    EXPECT_GT(redPixels(), 0);
    view.delegate().setColoured(false);
    EXPECT_EQ(redPixels(), 0);
    view.delegate().setColoured(true);
    EXPECT_GT(redPixels(), 0);
}

// The uses under a name draw the dotted connectors of the Search Results pane's rows, coloured
// or plain; the name rows are the tree's own.
TEST(ScanPanes, UseRowsDrawTheirConnectorDots)
{
    HighlighterAttributes attributes;
    VariablesView view(attributes, nullptr);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    VariablesModel &model = view.variablesModel();
    model.setGroups(
        {group("count", {use("count", 2), use("count", 5)}), group("x", {use("x", 7)})});
    view.expandAll();
    view.setCurrentIndex({});
    const QModelIndex first = model.index(0, 0), last = model.index(1, 0);
    // Each entry gives a row name, its index, whether a sibling use follows it, and whether
    // another group follows its group. The first use has both, the last use of "count" has only a
    // following group, and the use of "x" has neither.
    const ConnectorRow rows[] = {
        {"first use of the first name", model.index(0, 0, first), true, true},
        {"last use of the first name", model.index(1, 0, first), false, true},
        {"use of the last name", model.index(0, 0, last), false, false},
    };
    for (const bool coloured : {true, false}) {
        view.delegate().setColoured(coloured);
        const QImage image = view.viewport()->grab().toImage();
        // The rectangle starts at x 0 and spans the viewport's width, so that the indentation left
        // of the cell is included in the check.
        const auto rowRect = [&](const QModelIndex &index) {
            const QRect cell = view.visualRect(index);
            return QRect(0, cell.top(), view.viewport()->width(), cell.height());
        };
        const std::string mode = coloured ? "coloured, " : "plain, ";
        for (const auto &r : rows) {
            expectConnectorDots(image, rowRect(r.index), view.indentation(), r.siblingBelow,
                                r.groupBelow, mode + r.name);
        }
        // Name rows get their branch lines from the tree itself, so the check expects no connector
        // dots there.
        expectNoConnectorDots(image, rowRect(first), view.indentation(), mode + "name row");
    }
}

namespace {

struct JumpFixture
{
    ScriptEditor editor;
    JumpFixture()
    {
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("nop");
        lines[11] = QStringLiteral("    mov count, 1");
        editor.setAllText(lines.join(QStringLiteral("\r\n")));
        editor.resize(300, 100);
        editor.show();
    }
};

} // namespace

TEST(ScanPanes, JumpsGoToTheLineAndSelectTheVariable)
{
    JumpFixture f;
    jumpToScanResult(f.editor, 12, 4, 5);
    EXPECT_EQ(f.editor.caretY(), 12);
    EXPECT_EQ(f.editor.selText(), QStringLiteral("count"));
    jumpToScanResult(f.editor, 3);
    EXPECT_EQ(f.editor.caretXY(), QPoint(1, 3));
    EXPECT_TRUE(f.editor.selText().isEmpty());

    // A record of an older text: past the last line, past the line's end.
    jumpToScanResult(f.editor, 99, 0, 3);
    EXPECT_EQ(f.editor.caretY(), 20);
    EXPECT_EQ(f.editor.selText(), QStringLiteral("nop"));
    jumpToScanResult(f.editor, 12, 40, 5);
    EXPECT_EQ(f.editor.caretY(), 12);
    EXPECT_TRUE(f.editor.selText().isEmpty());
}

TEST(ScanPanes, DoubleClicksAskForJumps)
{
    HighlighterAttributes attributes;
    VariablesView variables(attributes, nullptr);
    variables.resize(300, 200);
    variables.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&variables));
    VariablesModel &model = variables.variablesModel();
    model.setGroups(
        {{"count", 12, {{"count", "mov count, 1", 4, 12}, {"count", "inc count", 4, 14}}}});
    QList<QList<int>> jumps;
    QObject::connect(&variables, &VariablesView::jumpRequested,
                     [&](int line, int column, int length) {
                         jumps.append({line, column, length});
                     });
    // Scrolls the row into view first, so that its visualRect is a point inside the viewport.
    const auto doubleClick = [&](const QModelIndex &index) {
        variables.scrollTo(index);
        variables.setCurrentIndex(index);
        const QPoint at = variables.visualRect(index).center();

        // A double click is a press and release, then the double click.
        QTest::mouseClick(variables.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(variables.viewport(), Qt::LeftButton, {}, at);
    };
    // A name row jumps to its first use and selects the name there.
    doubleClick(model.index(0, 0));
    variables.expand(model.index(0, 0));
    doubleClick(model.index(1, 0, model.index(0, 0)));
    EXPECT_EQ(jumps, (QList<QList<int>> {{12, 4, 5}, {14, 4, 5}}));

    LabelsView labels;
    labels.resize(200, 200);
    labels.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&labels));
    labels.labelsModel().setLabels({{"start", 1}, {"done", 9}});
    labels.setCurrentIndex(labels.labelsModel().index(1));
    QList<int> lines;
    QObject::connect(&labels, &LabelsView::jumpRequested, [&](int line) { lines << line; });
    const QPoint at = labels.visualRect(labels.labelsModel().index(1)).center();
    QTest::mouseClick(labels.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(labels.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(lines, QList<int> {9});
}

// The real scanners behind the window: a label typed shows in the pane; a new document empties
// both panes at once, and the earlier document's results never come back.
TEST(ScanPanes, WindowShowsTheShownDocumentsResultsOnly)
{
    WindowFixture f;
    BackgroundScanThreads scanners;
    MainWindowSetup setup;
    setup.prompts = &f.prompts;
    setup.paths = SettingsPaths::inFolder(f.dir.path());
    setup.settings = &f.hooks;
    setup.scanThreads = &scanners;
    MainWindow w(setup);
    // The panes are found by object name, and their models are read directly.
    const QAbstractItemModel &labels = *part<QTreeView>(w, "vstLabels").model();
    const QAbstractItemModel &variables = *part<QTreeView>(w, "vstVariables").model();

    w.editor()->setAllText(QStringLiteral("start:\r\nmov count, 1\r\njmp start"));
    // The scanners run on background threads, so the pane contents are polled until they match.
    EXPECT_TRUE(waitUntilEqual([&] { return rowTexts(labels); }, QStringList {"start"}));
    EXPECT_TRUE(waitUntilEqual([&] { return rowTexts(variables); }, QStringList {"count"}));

    w.action(QStringLiteral("FileNew1"))->trigger();
    // These checks run without waiting, so both panes must be empty as soon as the new document is
    // created.
    EXPECT_EQ(labels.rowCount(), 0);
    EXPECT_EQ(variables.rowCount(), 0);
    // After 100 ms, the first document's pending result must still not have reached the panes.
    QTest::qWait(100);
    EXPECT_EQ(labels.rowCount(), 0);

    // Back to the first tab: its results again. "Only Show Declared Variables" lists none.
    w.documents()->selectDocument(0);
    EXPECT_TRUE(waitUntilEqual([&] { return rowTexts(labels); }, QStringList {"start"}));
    // The script only uses "count" without declaring it, so checking "cbOnlyDeclared" leaves the
    // variables pane empty.
    part<QCheckBox>(w, "cbOnlyDeclared").setChecked(true);
    EXPECT_TRUE(waitUntilEqual([&] { return variables.rowCount(); }, 0));

    w.action(QStringLiteral("FileCloseAll1"))->trigger();
    // After every document is closed, the labels pane is empty straight away, with no wait.
    EXPECT_EQ(labels.rowCount(), 0);
}
