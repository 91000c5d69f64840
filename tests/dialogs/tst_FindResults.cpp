/*
 * Tests the find-in-documents helpers: mapping a character index to a line and column, trimming a
 * line for display, searching a list of documents into a grouped or flat result tree, splitting a
 * result row into display segments, keeping a search history, and the item model that shows the
 * tree. The `doc` and `search` helpers build the inputs, so each test states only the texts, the
 * pattern and the mode. In grouped mode each top row stands for a document and its hits are
 * children; in flat mode every hit is a top row and carries the caption in its prefix.
 */
#include "dialogs/FindResults.h"
#include "dialogs/RegexSearchEngine.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

TEST(CharIndexToLineCol, WalksLinesWithTwoCharacterBreaks)
{
    const QStringList lines {"ab", "cd"};
    const struct
    {
        int index, column, line;
    } cases[] = {{0, 1, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 2}, {7, 4, 2}, {8, 1, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(charIndexToLineCol(lines, c.index), std::make_pair(c.column, c.line)) << c.index;
    EXPECT_EQ(charIndexToLineCol({}, 0), std::make_pair(1, 1));
}

// `lead` reports how many characters were cut from the front: "\t \x01" is 3. An all-blank string
// trims to empty and still counts its whole length as the lead.
TEST(TrimControlsAndBlanks, TrimsOnlyCodesUpTo32)
{
    int lead = -1;
    EXPECT_EQ(trimControlsAndBlanks(u"\t \x01x y\x1f ", &lead), QStringLiteral("x y"));
    EXPECT_EQ(lead, 3);
    // A no-break space is not trimmed.
    EXPECT_EQ(trimControlsAndBlanks(u"\u00a0x"), QStringLiteral("\u00a0x"));
    EXPECT_EQ(trimControlsAndBlanks(u"   ", &lead), QString());
    EXPECT_EQ(lead, 3);
}

SearchedDocument doc(const QString &text, quint64 id, const QString &caption,
                     const QString &fileName = {})
{
    // The aggregate order is text, file name, caption, id, which differs from the order of the
    // parameters.
    return {text, fileName, caption, id};
}

FindResultTree search(const QList<SearchedDocument> &docs, const QString &pattern, bool grouped,
                      bool regex = false)
{
    PlainSearchEngine plain;
    RegexSearchEngine expression;
    // The cast gives both branches of the conditional the common type `SearchEngine &`; the two
    // concrete engines have no common type of their own.
    SearchEngine &engine = regex ? static_cast<SearchEngine &>(expression) : plain;
    engine.setOptions(0);
    engine.setPattern(pattern);
    return findInDocuments(docs, engine, grouped);
}

// A hit keeps the trimmed line and a column counted from 0 within it: "  xcd" trims to "xcd", so
// "cd" sits at column 1. Only the group row carries the file name; the hit's own file name is
// empty.
TEST(FindInDocuments, FillsTheRecordOfAHit)
{
    const auto grouped = search({doc(QStringLiteral("ab\r\n  xcd"), 7, QStringLiteral("Untitled1"),
                                     QStringLiteral("/s/a.vsc"))},
                                QStringLiteral("cd"), true);
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(grouped[0].row.fileName, QStringLiteral("/s/a.vsc"));
    EXPECT_FALSE(grouped[0].row.isResult());
    ASSERT_EQ(grouped[0].children.size(), 1u);
    const FindResult &hit = grouped[0].children[0];
    EXPECT_EQ(hit.lineNo, 2);
    EXPECT_EQ(hit.lineText, QStringLiteral("xcd"));
    EXPECT_EQ(hit.col, 1);
    EXPECT_EQ(hit.hitLength, 2);
    EXPECT_EQ(hit.prefix, QStringLiteral("(2): "));
    EXPECT_EQ(hit.pattern, QStringLiteral("cd"));
    EXPECT_EQ(hit.documentId, 7u);
    EXPECT_TRUE(hit.fileName.isEmpty());

    const auto flat = search({doc(QStringLiteral("ab\r\n  xcd"), 7, QStringLiteral("Untitled1"))},
                             QStringLiteral("cd"), false);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_TRUE(flat[0].children.empty());
    EXPECT_EQ(flat[0].row.prefix, QStringLiteral("Untitled1(2): "));
}

// Columns are shifted by the trimmed lead and are not clamped. A hit " x" at raw column 1 in "  x"
// loses a lead of 2 and becomes -1. A hit made of trailing blanks ends up at or past the end of
// the trimmed text.
TEST(FindInDocuments, ColumnsOutsideTheTrimmedLine)
{
    auto rows
        = search({doc(QStringLiteral("  x"), 1, QStringLiteral("A"))}, QStringLiteral(" x"), true);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].children.size(), 1u);
    EXPECT_EQ(rows[0].children[0].col, -1);
    rows = search({doc(QStringLiteral("x  \r\ny"), 1, QStringLiteral("A"))}, QStringLiteral("  "),
                  true);
    ASSERT_EQ(rows[0].children.size(), 1u);
    EXPECT_GE(rows[0].children[0].col, rows[0].children[0].lineText.size());
}

TEST(FindInDocuments, GroupsOnlyDocumentsWithHitsInTabOrder)
{
    const QList<SearchedDocument> docs {
        doc(QStringLiteral("nothing"), 1, QStringLiteral("A"), QStringLiteral("/a")),
        doc(QStringLiteral("mov\r\nx\r\nmov mov"), 2, QStringLiteral("Untitled2")),
        doc(QStringLiteral("mov"), 3, QStringLiteral("C"), QStringLiteral("/c")),
    };
    const auto grouped = search(docs, QStringLiteral("mov"), true);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].row.fileName, QString()); // untitled
    ASSERT_EQ(grouped[0].children.size(), 3u);
    EXPECT_EQ(grouped[0].children[0].lineNo, 1);
    EXPECT_EQ(grouped[0].children[1].lineNo, 3);
    EXPECT_EQ(grouped[0].children[2].col, 4);
    EXPECT_EQ(grouped[1].row.fileName, QStringLiteral("/c"));

    const auto flat = search(docs, QStringLiteral("mov"), false);
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[3].row.prefix, QStringLiteral("C(1): "));
    EXPECT_TRUE(search(docs, QStringLiteral("zzz"), true).empty());
}

TEST(FindInDocuments, SkipsHitsPastTheLastLine)
{
    // A zero-length hit after a final line break, and any hit in an empty document.
    const auto rows = search({doc(QStringLiteral("ab\r\n"), 1, QStringLiteral("A")),
                              doc(QString(), 2, QStringLiteral("B"))},
                             QStringLiteral("x*"), true, true);
    ASSERT_EQ(rows.size(), 1u);
    // The document with empty text contributes no group at all.
    ASSERT_EQ(rows[0].children.size(), 4u); // 0, 1 and 2 of "ab", 0 of the empty last line
    EXPECT_EQ(rows[0].children[3].lineNo, 2);
    const auto end = search({doc(QStringLiteral("ab"), 1, QStringLiteral("A"))},
                            QStringLiteral("\\z"), true, true);
    ASSERT_EQ(end.size(), 1u);
    // "\z" matches at the end of "ab", so its column equals the length of the line.
    EXPECT_EQ(end[0].children[0].col, 2);
}

// A regex hit records the length of its match, not the length of the pattern: "b333" is 4 long,
// and segment 2 is exactly the matched text.
TEST(FindInDocuments, RegexRowsCarryTheHitLength)
{
    const auto rows = search({doc(QStringLiteral("a1 b333"), 1, QStringLiteral("A"))},
                             QStringLiteral("[a-z]\\d+"), true, true);
    ASSERT_EQ(rows[0].children.size(), 2u);
    EXPECT_EQ(rows[0].children[1].hitLength, 4);
    EXPECT_EQ(resultSegments(rows[0].children[1])[2], QStringLiteral("b333"));
}

// The segments are the prefix, the text before the hit, the hit and the text after it, each cut to
// the line. Col -1 with length 2 covers -1..1, which clamps to "x". Col -5 with length 2 ends
// before the line starts, so the hit is empty. Col 2 with length 9 keeps only "d".
TEST(ResultSegments, ClampsToTheLine)
{
    const auto segments = [](int col, int length) {
        FindResult row;
        row.prefix = QStringLiteral("(2): ");
        row.lineText = QStringLiteral("xcd");
        row.col = col;
        row.hitLength = length;
        row.documentId = 1;
        const auto s = resultSegments(row);
        return QStringList {s[0], s[1], s[2], s[3]};
    };
    EXPECT_EQ(segments(1, 2), (QStringList {"(2): ", "x", "cd", ""}));
    EXPECT_EQ(segments(0, 1), (QStringList {"(2): ", "", "x", "cd"}));
    EXPECT_EQ(segments(-1, 2), (QStringList {"(2): ", "", "x", "cd"}));
    EXPECT_EQ(segments(-5, 2), (QStringList {"(2): ", "", "", "xcd"}));
    EXPECT_EQ(segments(2, 9), (QStringList {"(2): ", "xc", "d", ""}));
    EXPECT_EQ(segments(7, 1), (QStringList {"(2): ", "xcd", "", ""}));
}

TEST(History, NewestFirstUniqueUnderAsciiCase)
{
    QStringList history {"ABC", "x"};
    addToHistory(history, QStringLiteral("abc"));
    EXPECT_EQ(history, (QStringList {"abc", "x"}));
    addToHistory(history, QString());
    EXPECT_EQ(history, (QStringList {"abc", "x"}));
    addToHistory(history, QStringLiteral("\u00e4"));
    addToHistory(history, QStringLiteral("\u00c4"));
    EXPECT_EQ(history, (QStringList {"\u00c4", "\u00e4", "abc", "x"}));
}

TEST(FindResultsModel, PassesTheModelTesterThroughResets)
{
    FindResultsModel model;
    // In Fatal mode the tester aborts the test as soon as the model breaks a consistency rule,
    // including during each of the three resets below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<SearchedDocument> docs {
        doc(QStringLiteral("mov\r\nmov"), 1, QStringLiteral("A"), QStringLiteral("/a")),
        doc(QStringLiteral("x mov"), 2, QStringLiteral("B")),
    };
    model.setResults(search(docs, QStringLiteral("mov"), true));
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex group = model.index(0, 0);
    EXPECT_EQ(model.rowCount(group), 2);
    EXPECT_EQ(model.data(group).toString(), QStringLiteral("/a"));
    const QModelIndex hit = model.index(1, 0, group);
    EXPECT_EQ(model.parent(hit), group);
    ASSERT_NE(model.record(hit), nullptr);
    EXPECT_EQ(model.record(hit)->lineNo, 2);
    // A hit row returns an empty string as its display data; its contents are reached through
    // `record`.
    EXPECT_EQ(model.data(hit).toString(), QString());
    EXPECT_EQ(model.record(QModelIndex()), nullptr);
    model.setResults(search(docs, QStringLiteral("mov"), false));
    EXPECT_EQ(model.rowCount(), 3);
    // After a flat reset, top rows have no children.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    model.setResults({});
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
