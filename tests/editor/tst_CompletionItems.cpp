#include "editor/CompletionItems.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

QStringList names(const QList<CompletionItem> &items)
{
    QStringList result;
    for (const CompletionItem &item : items)
        result << item.kind + u' ' + item.name;
    return result;
}

} // namespace

TEST(CompletionItems, LabelsAndVariablesAreSortedByNameWithoutMerging)
{
    const LabelVariableColors colors {1, 2, 3};
    EXPECT_EQ(names(labelVariableItems({}, {}, colors)), QStringList {"variable $RESULT"});
    const auto items = labelVariableItems({"a_b", "ab", "loop"}, {"loop", "Abc"}, colors);
    EXPECT_EQ(names(items),
              (QStringList {"variable $RESULT", "variable ab", "label Abc", "variable a_b",
                            "variable loop", "label loop"}));
    // Each item keeps its own insert text and colour through the sort.
    EXPECT_EQ(items[3].insertText, QStringLiteral("a_b"));
    EXPECT_EQ(items[3].color, 1u);
    EXPECT_EQ(items[2].color, 2u);
    EXPECT_EQ(items[0].color, 3u);
}

TEST(CompletionItems, WordBeforeTheCaretEndsAtBlanksEndCharactersAndCommas)
{
    struct Case
    {
        const char16_t *line;
        int caret;
        int start;
    } cases[] = {
        {u"mov eax,va", 10, 8}, // the comma ends the word
        {u"  begi", 6, 2},
        {u"\tbegi", 5, 1},
        {u"call (fu", 8, 6},
        {u"x[ab", 4, 2},
        {u"a.b", 3, 2},
        {u"mov eax", 3, 0}, // caret inside a word
        {u"", 0, 0},
        {u"abc", 99, 0}, // past the end: the line's end
    };
    for (const Case &c : cases)
        EXPECT_EQ(completionWordStart(c.line, c.caret), c.start)
            << QString::fromUtf16(c.line).toStdString() << " @" << c.caret;
}

TEST(CompletionItems, FilterKeepsTheNamesThatBeginWithTheWord)
{
    const auto items = commandItems({"BC", "BEGINSEARCH/ENDSEARCH", "BP", "MOV"});
    EXPECT_EQ(shownRows(items, u"b", true), (QList<int> {0, 1, 2}));
    EXPECT_EQ(shownRows(items, u"BEG", true), QList<int> {1});
    EXPECT_TRUE(shownRows(items, u"x", true).isEmpty());
    EXPECT_EQ(shownRows(items, u"", true), (QList<int> {0, 1, 2, 3}));
    // Without the limit everything stays, the first match selected; a word nothing begins with
    // selects no row.
    const QList<int> all = shownRows(items, u"mo", false);
    EXPECT_EQ(all.size(), 4);
    EXPECT_EQ(bestRow(items, all, u"mo"), 3);
    EXPECT_EQ(bestRow(items, all, u"b"), 0);
    EXPECT_EQ(bestRow(items, all, u"zz"), -1);
    EXPECT_EQ(bestRow(items, all, u""), 0);
    EXPECT_EQ(bestRow(items, {}, u"zz"), -1);
}

TEST(CompletionItems, AutoInvokeOnlyInTheFirstWord)
{
    struct Case
    {
        const char16_t *line;
        int caret;
        bool opens;
    } cases[] = {
        {u"m", 1, true},       {u"    mo", 6, true}, // indented with blanks
        {u"\tmov", 4, true},   {u"mov", 1, false}, // before the rest of the word
        {u"mov(", 3, true},    {u"mov_", 3, false},  {u"mov,", 3, true},
        {u"a.b", 3, false},    {u"mo(x", 4, false}, // after an end character: no command
        {u"mov e", 5, false},  {u"    ", 4, false}, // the second word; nothing typed
        {u"x: mov", 6, false}, {u"", 0, false},      {u"mov", 9, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(autoInvokeAt(c.line, c.caret), c.opens)
            << QString::fromUtf16(c.line).toStdString() << " @" << c.caret;
}
