/*
 * Tests the snippet tree end to end. It checks the exact bytes that saveToStream writes and that
 * loadFromStream reads back, including records that overrun their chunk. It also covers the text
 * helpers, name sorting, where an added or saved-as snippet goes, focus after a delete,
 * drag-and-drop moves, and SnippetLibrary opening and storing its file. Tree builds nodes through
 * insertSnippet, and shape flattens any tree into one string, so a whole structure is checked with
 * one comparison. Library tests run in a fresh current directory each.
 */
#include "commands/TreeStream.h"
#include "tools/SnippetTree.h"

#include "support/FreshCurrentDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quillon;
using namespace Qt::StringLiterals;

namespace {

// fromHex skips characters that are not hex digits, so the spaces between bytes cost nothing; '|'
// only groups fields for the reader and becomes a space first.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace('|', ' '));
}

// Reads a little-endian 32-bit value starting at byte offset at; the caller keeps at + 4 within
// the array.
qint32 i32At(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// Same as i32At for a 16-bit value, so at + 2 must lie within the array.
quint16 u16At(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Owns a SnippetTree prepared by setUpSnippetTree before any node is added, so every test tree is
// set up the same way.
struct Tree
{
    Tree() { setUpSnippetTree(tree); }
    SnippetNode *add(TreeNode *parent, const QString &name, const QString &code = {},
                     bool group = false)
    {
        // The row is the current child count, so each add appends: a parent with two children gets
        // the new node at row 2.
        const int row = parent ? parent->childCount() : tree.topLevelCount();
        // The group flag is stored as the byte 1 or 0, and the code defaults to empty, which suits
        // groups.
        return insertSnippet(tree, {parent, row}, {name, code, quint8(group ? 1 : 0)});
    }
    SnippetNode *group(TreeNode *parent, const QString &name, bool expanded = true)
    {
        SnippetNode *node = add(parent, name, {}, true);
        // Expanded is set after insertion, and it is the only node state that shape prints.
        node->setState(NodeState::Expanded, expanded);
        return node;
    }
    SnippetTree tree;
};

// The tree as text: "name" for a snippet, "name[children]" for a group, "+" marks an expanded one.
QString shape(const TreeNode *node)
{
    const auto &n = *SnippetTree::node(node);
    QString text = n.data.name;
    // Only groups print brackets, so an empty group reads "name[]" and a snippet is its bare name;
    // for example, an expanded group G holding s reads "G+[s]".
    if (n.data.isGroup) {
        if (n.hasState(NodeState::Expanded))
            text += u'+';
        text += u'[';
        for (int row = 0; row < n.childCount(); ++row)
            text += (row ? u","_s : QString()) + shape(n.child(row));
        text += u']';
    }
    return text;
}

// Top-level nodes are joined with commas at the same level as children, so "a,g+[s],c" is three
// top-level nodes.
QString shape(const SnippetTree &tree)
{
    QStringList parts;
    for (int row = 0; row < tree.topLevelCount(); ++row)
        parts << shape(tree.topLevelNode(row));
    return parts.join(u',');
}

QString nameOf(const TreeNode *node)
{
    return node ? SnippetTree::node(node)->data.name : u"<none>"_s;
}

} // namespace

TEST(SnippetFile, OneSnippetIsTheEightyTwoByteFile)
{
    Tree t;
    t.add(nullptr, u"A"_s, u"x"_s);
    const QByteArray expected = hex("45 20 56 00 54 00 02 00 20 00 46 20 | 01 00 00 00 |"
                                    "01 00 00 00 3A 00 00 00 |"
                                    "02 00 00 00 11 00 00 00 | 00 00 00 00 | 12 00 00 00 | 81 00 |"
                                    " 32 | 00 | 00 | 00 00 00 00 |"
                                    "04 00 00 00 0F 00 00 00 | 01 00 00 00 41 00 00 |"
                                    " 01 00 00 00 78 00 00 | 00 |"
                                    "03 00 00 00 02 00 00 00 41 00");
    // Checks the literal itself first, so a mistyped hex table fails here rather than in the
    // content comparison.
    ASSERT_EQ(expected.size(), 82);
    EXPECT_EQ(saveToStream(t.tree), expected);
}

TEST(SnippetFile, GroupWithSnippetIsTheHundredFortyEightByteFile)
{
    Tree t;
    SnippetNode *g = t.group(nullptr, u"G"_s);
    t.add(g, u"s"_s, u"ab"_s);
    const QByteArray bytes = saveToStream(t.tree);
    // Each header is a 32-bit type then a 32-bit size, and the sizes chain. The chunk at 16 spans
    // 16 + 8 + 124 = 148, the whole file. The one at 24 ends at 24 + 8 + 85 = 117, where the
    // header at 117 begins. That chunk ends at 117 + 8 + 13 = 138, which is where the last one
    // starts.
    ASSERT_EQ(bytes.size(), 148);
    // (offset, expected chunk type, expected size) of each chunk header.
    const struct
    {
        qsizetype at;
        qint32 type;
        qint32 size;
    } chunks[] = {
        {16, 1, 124}, {24, 2, 85}, {49, 1, 60},  {57, 2, 17},
        {82, 4, 17},  {107, 3, 2}, {117, 4, 13}, {138, 3, 2},
    };
    for (const auto &c : chunks) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(i32At(bytes, c.at), c.type);
        EXPECT_EQ(i32At(bytes, c.at + 4), c.size);
    }
    EXPECT_EQ(i32At(bytes, 32), 1); // the group's child count
    // Offsets 40 and 73 each lie 16 bytes past a type-2 header (at 24 and 57), so the group and
    // the snippet are compared at the same position.
    EXPECT_EQ(u16At(bytes, 40), 0x00E1);
    EXPECT_EQ(u16At(bytes, 73), 0x0081);
    // The 13 bytes start right after the type-4 header at 117, so they are that chunk's body.
    EXPECT_EQ(bytes.mid(125, 13), hex("01 00 00 00 47 00 00 | 00 00 00 00 00 | 01"));
}

TEST(SnippetFile, EmptyNameHasNoCaptionAndLoadsBackEmpty)
{
    Tree t;
    t.add(nullptr, QString(), QString(), true);
    const QByteArray bytes = saveToStream(t.tree);
    EXPECT_EQ(bytes.right(19), hex("04 00 00 00 0B 00 00 00 | 00 00 00 00 00 00 00 00 00 00 01"));

    Tree back;
    // Loading the saved bytes back shows that the empty name stays empty and is not replaced, and
    // that the group flag survives.
    loadFromStream(back.tree, bytes);
    ASSERT_EQ(back.tree.topLevelCount(), 1);
    EXPECT_EQ(back.tree.topLevelNode(0)->data.name, QString());
    EXPECT_EQ(back.tree.topLevelNode(0)->data.isGroup, 1);
}

TEST(SnippetFile, RoundTripKeepsNamesCodeNestingAndExpandedStates)
{
    Tree t;
    SnippetNode *outer = t.group(nullptr, u"Outer \U0001F600"_s, true);
    SnippetNode *inner = t.group(outer, u"inner"_s, false);
    t.add(inner, u"deep"_s, u"line 1\r\nline 2"_s);
    t.group(outer, u"empty open"_s, true);
    t.add(nullptr, u"same"_s, u"a"_s);
    t.add(nullptr, u"same"_s, u"b"_s);
    const QByteArray bytes = saveToStream(t.tree);
    // A name with a surrogate pair counts two code units for the emoji.
    EXPECT_EQ(i32At(bytes, bytes.indexOf(hex("4f 00 75 00 74 00")) - 4), 8);

    Tree back;
    loadFromStream(back.tree, bytes);
    // The collapsed inner group has no '+', the empty expanded group shows "+[]", and both "same"
    // snippets survive in their order.
    EXPECT_EQ(shape(back.tree), u"Outer \U0001F600+[inner[deep],empty open+[]],same,same"_s);
    EXPECT_EQ(back.tree.topLevelNode(0)->child(0)->child(0)->caption(), u"deep"_s);
    EXPECT_EQ(SnippetTree::node(back.tree.topLevelNode(0)->child(0)->child(0))->data.code,
              u"line 1\r\nline 2"_s);
    // Saving the loaded tree gives the same bytes, so loading keeps everything that saving wrote.
    EXPECT_EQ(saveToStream(back.tree), bytes);
}

TEST(SnippetFile, CaptionChunkSetsTheNameUnchanged)
{
    // A caption with leading and trailing blanks comes back untrimmed, while an empty caption
    // leaves the name "X" as it was.
    for (const auto &[caption, expected] :
         {std::pair {u"  Y "_s, u"  Y "_s}, std::pair {QString(), u"X"_s}}) {
        SCOPED_TRACE(caption.toStdString());
        Tree t;
        SnippetNode *node = t.add(nullptr, u"X"_s, u"c"_s);
        node->setCaption(caption);
        Tree back;
        loadFromStream(back.tree, saveToStream(t.tree));
        EXPECT_EQ(back.tree.topLevelNode(0)->data.name, expected);
        EXPECT_EQ(back.tree.topLevelNode(0)->caption(), expected);
    }
}

TEST(SnippetFile, RecordThatDoesNotFitItsChunkStopsAtTheBadFieldAndTheRestLoads)
{
    const struct
    {
        const char *what;
        std::function<void(RecordWriter &)> write;
        SnippetRecord expected;
    } cases[] = {
        {"huge name length", [](RecordWriter &w) { w.writeInteger(0x7FFFFFFF); }, {}},
        {"negative name length", [](RecordWriter &w) { w.writeInteger(-1); }, {}},
        {"code length past the chunk",
         [](RecordWriter &w) {
             w.writeString(u"N"_s);
             w.writeInteger(1000);
         },
         {u"N"_s, {}, 0}},
        {"cut before IsGroup",
         [](RecordWriter &w) {
             w.writeString(u"N"_s);
             w.writeString(u"c"_s);
         },
         {u"N"_s, u"c"_s, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SnippetTree raw;
        // This handler replaces normal record writing: row 0 gets the malformed record and row 1 a
        // well-formed one. That shows whether a bad chunk spoils the node after it.
        raw.setOnSaveNode([&](SnippetNode &node, RecordWriter &w) {
            if (node.row() == 0) {
                c.write(w);
            } else {
                w.writeString(u"next"_s);
                w.writeString(u"n"_s);
                w.writeByte(0);
            }
        });
        // Nodes are appended directly, not through insertSnippet, so only the handler decides the
        // bytes of each record.
        raw.appendNode(nullptr);
        raw.appendNode(nullptr)->setCaption(u"next"_s);
        const QByteArray bytes = saveToStream(raw);

        Tree back;
        // Loading must not throw. Fields read before the bad one keep their values and later ones
        // stay default; for example, "code length past the chunk" keeps the name N with empty code
        // and group flag 0.
        ASSERT_NO_THROW(loadFromStream(back.tree, bytes));
        ASSERT_EQ(back.tree.topLevelCount(), 2);
        const SnippetRecord &bad = back.tree.topLevelNode(0)->data;
        EXPECT_EQ(bad.name, c.expected.name);
        EXPECT_EQ(bad.code, c.expected.code);
        EXPECT_EQ(bad.isGroup, c.expected.isGroup);
        EXPECT_EQ(back.tree.topLevelNode(1)->data.name, u"next"_s);
        EXPECT_EQ(back.tree.topLevelNode(1)->data.code, u"n"_s);
    }
}

TEST(SnippetText, Helpers)
{
    // Trailing spaces, CR, LF and tabs are stripped, leading blanks stay, and a trailing no-break
    // space is kept.
    EXPECT_EQ(trimRightBlanks(u"abc \r\n\t\r\n"_s), u"abc"_s);
    EXPECT_EQ(trimRightBlanks(u"  x"_s), u"  x"_s);
    EXPECT_EQ(trimRightBlanks(u"x\u00A0"_s), u"x\u00A0"_s);
    // A lone LF and a lone CR each become CRLF, while an existing CRLF is not doubled.
    EXPECT_EQ(toCrLf(u"a\nb\rc\r\nd"_s), u"a\r\nb\r\nc\r\nd"_s);
    // Line endings become CRLF and trailing blank or whitespace-only lines are dropped, so
    // "a\nb\n\n  \n" gives "a\r\nb".
    EXPECT_EQ(snippetCode(u"a\nb\n\n  \n"_s), u"a\r\nb"_s);
    const std::pair<QString, QString> names[] = {
        {u"/p/loop.vsc"_s, u"loop"_s},
        {u"a.b.vsc"_s, u"a.b"_s},
        {u"noext"_s, u"noext"_s},
        {u".vsc"_s, QString()},
    };
    // The folder and only the last ".vsc" are removed, a name without it is kept whole, and ".vsc"
    // alone gives an empty name.
    for (const auto &[path, name] : names)
        EXPECT_EQ(snippetNameForFile(path), name) << path.toStdString();
}

TEST(SnippetSort, ProgramNameOrderStableAtEveryLevel)
{
    Tree t;
    SnippetNode *g = t.group(nullptr, u"g"_s);
    for (const QString &name : {u"_b"_s, u"a"_s, u"Z"_s, u"[x"_s, u"abc"_s, u"ABC"_s, u"ab"_s}) {
        t.add(nullptr, name);
        t.add(g, name);
    }
    sortSnippets(t.tree);
    // The order ignores case, and '[' and '_' sort after letters. "abc" stays ahead of "ABC"
    // because the sort is stable. Group g sorts among snippets by name, and its children are
    // sorted too.
    EXPECT_EQ(shape(t.tree), u"a,ab,abc,ABC,g+[a,ab,abc,ABC,Z,[x,_b],Z,[x,_b"_s);
}

TEST(SnippetPlacement, AddAndSaveAs)
{
    Tree t;
    SnippetNode *g = t.group(nullptr, u"g"_s);
    SnippetNode *inG = t.add(g, u"in g"_s);
    t.add(g, u"last in g"_s);
    SnippetNode *top = t.add(nullptr, u"top"_s);
    t.add(nullptr, u"end"_s);

    const struct
    {
        const char *what;
        Placement (*rule)(const SnippetTree &, const TreeNode *);
        const TreeNode *focused;
        const TreeNode *parent;
        int row;
    } cases[] = {
        {"add, group focused: first child", addPlacement, g, g, 0},
        {"add, nested snippet: next sibling", addPlacement, inG, g, 1},
        {"add, top-level snippet: next sibling", addPlacement, top, nullptr, 2},
        {"add, nothing focused: last top-level", addPlacement, nullptr, nullptr, 3},
        {"save as, nested: last child of its parent", saveAsPlacement, inG, g, 2},
        {"save as, group: beside it at the end", saveAsPlacement, g, nullptr, 3},
        {"save as, top-level: last top-level", saveAsPlacement, top, nullptr, 3},
        {"save as, nothing: last top-level", saveAsPlacement, nullptr, nullptr, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Placement at = c.rule(t.tree, c.focused);
        EXPECT_EQ(at.parent, c.parent);
        EXPECT_EQ(at.row, c.row);
    }
    // Adding with the group focused puts the new node first in g. The node comes back already
    // Initialized, with its caption equal to the name.
    SnippetNode *added = insertSnippet(t.tree, addPlacement(t.tree, g), {u"New Item"_s, {}, 0});
    EXPECT_EQ(shape(t.tree), u"g+[New Item,in g,last in g],top,end"_s);
    EXPECT_TRUE(added->hasState(NodeState::Initialized));
    EXPECT_EQ(added->caption(), u"New Item"_s);
}

TEST(SnippetDelete, FocusMovesToThePreviousNodeOrTheRuleForTheFirst)
{
    Tree t;
    SnippetNode *first = t.add(nullptr, u"first"_s);
    SnippetNode *closed = t.group(nullptr, u"closed"_s, false);
    SnippetNode *hidden = t.add(closed, u"hidden"_s);
    SnippetNode *after = t.add(nullptr, u"after"_s);
    // Focus goes to the previous node in tree order even when it sits inside a collapsed group.
    EXPECT_EQ(nameOf(focusAfterDelete(t.tree, after)), u"hidden"_s); // inside a collapsed group
    EXPECT_EQ(nameOf(focusAfterDelete(t.tree, hidden)), u"closed"_s);
    EXPECT_EQ(nameOf(focusAfterDelete(t.tree, closed)), u"first"_s);
    // The first node has no previous one, so the next node in tree order takes the focus.
    EXPECT_EQ(nameOf(focusAfterDelete(t.tree, first)), u"closed"_s); // next in tree order

    Tree groups;
    SnippetNode *lone = groups.group(nullptr, u"lone"_s);
    groups.add(lone, u"child"_s);
    // The lone group's only other node is its own child, which is deleted with it, so nothing is
    // left to focus.
    EXPECT_EQ(nameOf(focusAfterDelete(groups.tree, lone)), u"<none>"_s);
    groups.add(nullptr, u"sibling"_s);
    // Once a sibling exists, it is chosen.
    EXPECT_EQ(nameOf(focusAfterDelete(groups.tree, lone)), u"sibling"_s);

    Tree snippets;
    SnippetNode *only = snippets.add(nullptr, u"only"_s);
    EXPECT_EQ(nameOf(focusAfterDelete(snippets.tree, only)), u"<none>"_s);
}

TEST(SnippetDrop, ModesAndRefusals)
{
    const struct
    {
        const char *what;
        const char *dragged;
        const char *target; // nullptr: empty space
        DropMode mode;
        bool changes;
        QString result;
    } cases[] = {
        {"nowhere: first top-level", "b", nullptr, DropMode::Nowhere, true, u"b,a,g+[s,h+[t]],c"_s},
        {"above", "c", "a", DropMode::Above, true, u"c,a,b,g+[s,h+[t]]"_s},
        {"above a later sibling", "a", "c", DropMode::Above, true, u"b,g+[s,h+[t]],a,c"_s},
        {"on a group: first child", "c", "h", DropMode::OnNode, true, u"a,b,g+[s,h+[c,t]]"_s},
        {"on a snippet: after it", "a", "s", DropMode::OnNode, true, u"b,g+[s,a,h+[t]],c"_s},
        {"below an expanded group: its sibling", "a", "g", DropMode::Below, true,
         u"b,g+[s,h+[t]],a,c"_s},
        {"below a later sibling", "a", "b", DropMode::Below, true, u"b,a,g+[s,h+[t]],c"_s},
        {"group with children out of its parent", "h", "a", DropMode::Above, true,
         u"h+[t],a,b,g+[s],c"_s},
        {"on itself", "g", "g", DropMode::OnNode, false, u"a,b,g+[s,h+[t]],c"_s},
        {"into its own subtree", "g", "t", DropMode::Below, false, u"a,b,g+[s,h+[t]],c"_s},
        {"onto its own child group", "g", "h", DropMode::OnNode, false, u"a,b,g+[s,h+[t]],c"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The tree is rebuilt for each case, so one case's move never affects the next.
        Tree t;
        QHash<QString, TreeNode *> nodes;
        nodes[u"a"_s] = t.add(nullptr, u"a"_s);
        nodes[u"b"_s] = t.add(nullptr, u"b"_s);
        SnippetNode *g = t.group(nullptr, u"g"_s);
        nodes[u"g"_s] = g;
        nodes[u"s"_s] = t.add(g, u"s"_s);
        SnippetNode *h = t.group(g, u"h"_s);
        nodes[u"h"_s] = h;
        nodes[u"t"_s] = t.add(h, u"t"_s);
        nodes[u"c"_s] = t.add(nullptr, u"c"_s);
        TreeNode *dragged = nodes.value(QString::fromLatin1(c.dragged));
        TreeNode *target = c.target ? nodes.value(QString::fromLatin1(c.target)) : nullptr;
        // acceptsDrop agrees with whether the drop changes the tree, except that a node dropped on
        // itself is accepted while changing nothing.
        EXPECT_EQ(acceptsDrop(dragged, target), c.changes || dragged == target);
        EXPECT_EQ(dropSnippet(t.tree, dragged, target, c.mode), c.changes);
        // Refused drops leave the shape exactly as built.
        EXPECT_EQ(shape(t.tree), c.result);
    }
}

namespace {

// Each test runs in a fresh, empty current directory, where "CodeSnippets.dat" is looked up.
class SnippetLibraryTest : public FreshCurrentDirTest
{
protected:
    // Bytes of a known-good file, reused as the source of damaged and loadable files.
    static QByteArray twoSnippets()
    {
        Tree t;
        t.add(nullptr, u"one"_s, u"1"_s);
        t.add(nullptr, u"two"_s, u"2"_s);
        return saveToStream(t.tree);
    }
};

} // namespace

TEST_F(SnippetLibraryTest, MissingFileStartsEmptyAndStoreCreatesIt)
{
    SnippetLibrary library;
    // A missing file is not an error: found is false, the error is empty and the tree is empty.
    const auto opened = library.open();
    EXPECT_FALSE(opened.found);
    EXPECT_TRUE(opened.error.isEmpty());
    EXPECT_TRUE(library.tree().isEmpty());
    insertSnippet(library.tree(), {}, {u"New Group"_s, {}, 1});
    // An empty notice means the store succeeded; a second library then finds the file it created.
    EXPECT_EQ(library.store(), QString());
    SnippetLibrary again;
    EXPECT_TRUE(again.open().found);
    EXPECT_EQ(shape(again.tree()), u"New Group[]"_s);
}

// The damaged file is kept under the first backup name that is free: a backup of the user's own
// under "CodeSnippets.dat.bak" stays as it was.
TEST_F(SnippetLibraryTest, DamagedFileKeepsWhatLoadedAndIsSetAsideBeforeTheFirstWrite)
{
    const QByteArray good = twoSnippets();
    // Cutting the last 30 bytes damages the file while leaving its first record loadable.
    const QByteArray damaged = good.left(good.size() - 30);
    for (const bool usersBackup : {false, true}) {
        SCOPED_TRACE(usersBackup);
        // Each case in a folder of its own, as the current one.
        const QString place = path(QString::number(usersBackup));
        ASSERT_TRUE(QDir().mkpath(place));
        ASSERT_TRUE(QDir::setCurrent(place));
        writeRaw(SnippetLibrary::fileName(), damaged);
        if (usersBackup)
            writeRaw(u"CodeSnippets.dat.bak"_s, "the user's own copy");
        // The damaged file takes ".bak" when that name is free, and otherwise ".bak1".
        const QString keptAs = usersBackup ? u"CodeSnippets.dat.bak1"_s : u"CodeSnippets.dat.bak"_s;
        SnippetLibrary library;
        const auto opened = library.open();
        EXPECT_TRUE(opened.found);
        EXPECT_FALSE(opened.error.isEmpty());
        EXPECT_EQ(nameOf(library.tree().topLevelNode(0)), u"one"_s);
        // The forecast names the backup before anything has been written.
        EXPECT_EQ(library.setAsideForecast(),
                  u"The damaged file will be kept as \""_s + keptAs
                      + u"\" when the code snippets are next saved."_s);

        // Only the first store after a damaged open sets the file aside and returns a notice.
        const QString notice = library.store();
        EXPECT_EQ(notice,
                  u"The file \"CodeSnippets.dat\" could not be read when the program started; "
                  "it was kept as \""_s
                      + keptAs + u"\"."_s);
        EXPECT_EQ(readRaw(keptAs), damaged);
        if (usersBackup) {
            EXPECT_EQ(readRaw(u"CodeSnippets.dat.bak"_s), "the user's own copy");
        }
        // The second write replaces the file only.
        insertSnippet(library.tree(), {}, {u"three"_s, {}, 0});
        // A later store returns no notice and leaves the kept copy untouched.
        EXPECT_EQ(library.store(), QString());
        EXPECT_EQ(readRaw(keptAs), damaged);
        // The folder holds just the new file and the kept copy, plus the user's own backup when
        // there is one.
        EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                  usersBackup ? 3 : 2);
        SnippetLibrary again;
        EXPECT_TRUE(again.open().error.isEmpty());
        ASSERT_GE(again.tree().topLevelCount(), 2);
        // The empty placement put "three" ahead of "one", and the reopened file loads without an
        // error.
        EXPECT_EQ(nameOf(again.tree().topLevelNode(0)), u"three"_s);
        EXPECT_EQ(nameOf(again.tree().topLevelNode(1)), u"one"_s);
    }
}

TEST_F(SnippetLibraryTest, ChosenFileThatFailsToLoadKeepsTheTree)
{
    SnippetLibrary library;
    insertSnippet(library.tree(), {}, {u"mine"_s, u"m"_s, 0});
    writeRaw(u"broken.dat"_s, twoSnippets().left(40));
    // Both the truncated and the missing file throw, and the tree built before them stays as it
    // was.
    EXPECT_THROW(library.loadFile(u"broken.dat"_s), TreeStreamError);
    EXPECT_THROW(library.loadFile(u"missing.dat"_s), TreeStreamError);
    EXPECT_EQ(shape(library.tree()), u"mine"_s);

    writeRaw(u"good.dat"_s, twoSnippets());
    library.loadFile(u"good.dat"_s);
    EXPECT_EQ(shape(library.tree()), u"one,two"_s);
    // The loaded nodes are written by the working tree's own handlers.
    library.saveFile(u"copy.dat"_s);
    // The copy equals the original bytes, so a loaded tree saves exactly as it was read.
    EXPECT_EQ(readRaw(u"copy.dat"_s), twoSnippets());
}
