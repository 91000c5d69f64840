/*
 * Tests the tree stream. It starts with a 12-byte magic and a 4-byte count, followed by chunks
 * that are each an int32 type, an int32 body size and the body. A node chunk (type 1) holds a base
 * chunk (type 2), then an optional record (type 4) and caption (type 3). Child node chunks lie
 * inside the base, after its 17 fixed bytes. The helpers build such streams by hand, so tests can
 * compare exact bytes or feed damaged input to the memory, device and file loaders. Each failure
 * is checked for its message and help context, and for which nodes stay in the tree.
 */
#include "commands/TreeStream.h"

#include "support/Deadline.h"
#include "support/FailingCommits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

using namespace quillon;

namespace {

// Compared exactly with TreeStreamError::message(); the tests check each message together with the
// help context it comes with.
const QString NotEnoughData
    = QStringLiteral("Unable to load tree structure, not enough data available.");
const QString WrongFormat = QStringLiteral("Unable to load tree structure, the format is wrong.");
const QString UnknownVersion
    = QStringLiteral("Unable to load tree structure, the version is unknown.");
const QString AnchorMissing
    = QStringLiteral("Stream data corrupt. A node's anchor chunk is missing.");
const QString UnexpectedData
    = QStringLiteral("Stream data corrupt. Unexpected data after node's end position.");
const QString ReadError = QStringLiteral("Stream read error");

// ---- Little-endian building blocks for hand-made streams -------------------------------------

template<class T>
QByteArray le(T value)
{
    // Writes the value's bytes least significant first: le<quint16>(0x0081) gives the bytes 81 00.
    QByteArray bytes(qsizetype(sizeof(T)), Qt::Uninitialized);
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}
QByteArray i32(qint32 v)
{
    return le<qint32>(v);
}
QByteArray u32(quint32 v)
{
    return le<quint32>(v);
}

// Two little-endian bytes per UTF-16 code unit, with no length and no terminator; a caption chunk
// body is exactly this.
QByteArray utf16(QStringView text)
{
    QByteArray out;
    for (QChar c : text)
        out += le<quint16>(c.unicode());
    return out;
}

// Six code units, 12 bytes: fixed units at positions 0, 1, 2 and 5, the version at 3 and a blank
// at 4, which the loader does not check (see the case "unit 4 not a blank").
QByteArray magic(quint16 version = 2, char16_t blank = u' ')
{
    const QChar units[] = {QChar(0x2045), u'V', u'T', QChar(version), QChar(blank), QChar(0x2046)};
    return utf16(QStringView(units, 6));
}

// The header of a version 2 stream with count top-level nodes.
QByteArray header(quint32 count)
{
    // 12 magic bytes plus a 4-byte count, 16 bytes in all; versions 0 and 1 have no count.
    return magic() + u32(count);
}

QByteArray chunk(qint32 type, const QByteArray &body)
{
    // The size counts only the body, not these 8 header bytes, so a chunk takes 8 + body.size()
    // bytes in the stream.
    return i32(type) + i32(qint32(body.size())) + body;
}

// The fixed part of a version 2 base chunk. The defaults are what a fresh childless node saves:
// height 18, states 0x0081, align 50.
struct Base
{
    quint32 childCount = 0;
    quint32 height = 18;
    quint16 states = 0x0081;
    quint8 align = 50;
    quint8 checkState = 0;
    quint8 checkType = 0;
};

QByteArray baseBody(const Base &b)
{
    // 4 + 4 + 2 + 1 + 1 + 1 + 4 = 17 bytes; the last four are always zero.
    return u32(b.childCount) + u32(b.height) + le<quint16>(b.states) + le<quint8>(b.align)
        + le<quint8>(b.checkState) + le<quint8>(b.checkType) + u32(0);
}

// Versions 0 and 1: one states byte, no reserved field.
QByteArray oldBaseBody(const Base &b)
{
    // 4 + 4 + 1 + 1 + 1 + 1 = 12 bytes; only the low byte of the states is written.
    return u32(b.childCount) + u32(b.height) + le<quint8>(quint8(b.states)) + le<quint8>(b.align)
        + le<quint8>(b.checkState) + le<quint8>(b.checkType);
}

QByteArray baseChunk(const Base &b = {}, const QByteArray &children = {})
{
    // Children are appended after the 17 fixed bytes, so the base's size covers every child chunk
    // in full.
    return chunk(2, baseBody(b) + children);
}

QByteArray nodeChunk(const QByteArray &subChunks)
{
    return chunk(1, subChunks);
}

QByteArray stringField(QStringView text)
{
    // A record string is the code-unit count, the UTF-16 units, then one zero byte, so "MYCMD"
    // takes 4 + 10 + 1 = 15 bytes.
    return i32(qint32(text.size())) + utf16(text) + QByteArray(1, '\0');
}

// A childless node with an optional record and caption.
QByteArray leaf(const QString &caption = {}, const QByteArray &record = {})
{
    // Sub-chunks in the order the writer uses: base, then record, then caption.
    QByteArray body = baseChunk();
    if (!record.isEmpty())
        body += chunk(4, record);
    if (!caption.isEmpty())
        body += chunk(3, utf16(caption));
    return nodeChunk(body);
}

QByteArray oldLeaf()
{
    // A version 0 or 1 node: a 12-byte base and nothing else.
    return nodeChunk(chunk(2, oldBaseBody({})));
}

// ---- A tree with a record like the command database's ----------------------------------------

struct Rec
{
    QString name;
    QString text;
    qint32 number = 0;
    bool flag = false;
};
using Tree = RecordTree<Rec>;

Rec named(const QString &name)
{
    Rec rec;
    rec.name = name;
    return rec;
}

QByteArray recordBytes(const Rec &r)
{
    // Writes byte for byte what the save handler from useRecords writes, so expected streams can
    // be built without a tree.
    return stringField(r.name) + stringField(r.text) + i32(r.number) + le<quint8>(r.flag);
}

// Record handlers for name, text, number and flag; events are logged when log is given.
void useRecords(Tree &tree, std::vector<QString> *log = nullptr)
{
    // Load reads the four fields in the order save wrote them; the text handler also checks that
    // it receives the caption already set on the node.
    tree.setOnSaveNode([](Tree::Node &n, RecordWriter &w) {
        w.writeString(n.data.name);
        w.writeString(n.data.text);
        w.writeInteger(n.data.number);
        w.writeFlag(n.data.flag);
    });
    tree.setOnLoadNode([log](Tree::Node &n, RecordReader &r) {
        n.data.name = r.readString();
        n.data.text = r.readString();
        n.data.number = r.readInteger();
        n.data.flag = r.readFlag();
        if (log)
            log->push_back(QStringLiteral("record ") + n.data.name);
    });
    tree.setOnNewText([log](Tree::Node &n, const QString &text) {
        EXPECT_EQ(n.caption(), text);
        if (log)
            log->push_back(QStringLiteral("text ") + text);
    });
}

Tree::Node *add(Tree &tree, TreeNode *parent, const QString &caption, Rec rec = {})
{
    Tree::Node *node = tree.appendNode(parent);
    node->setCaption(caption);
    node->data = std::move(rec);
    return node;
}

// The outcome of a load: no message on success.
struct Outcome
{
    QString message;
    int helpContext = 0;
    bool operator==(const Outcome &) const = default;
};
void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << (o.message.isEmpty() ? std::string("success") : o.message.toStdString()) << " ("
        << o.helpContext << ")";
}
const Outcome Success {};

Outcome load(NodeTree &tree, QByteArrayView bytes)
{
    // Turns a TreeStreamError into an Outcome, so one EXPECT_EQ covers both message and help
    // context; other exceptions pass through.
    try {
        loadFromStream(tree, bytes);
        return Success;
    } catch (const TreeStreamError &e) {
        return {e.message(), e.helpContext()};
    }
}
Outcome load(NodeTree &tree, const QByteArray &bytes)
{
    return load(tree, QByteArrayView(bytes));
}

// Every field of two trees, node by node in tree order.
void expectSameTrees(const Tree &expected, const Tree &actual)
{
    // Both walks start at nullptr and advance together; an extra or missing node leaves one
    // pointer non-null when the loop ends.
    TreeNode *e = expected.nextNode(nullptr);
    TreeNode *a = actual.nextNode(nullptr);
    for (; e && a; e = expected.nextNode(e), a = actual.nextNode(a)) {
        SCOPED_TRACE(e->caption().toStdString());
        EXPECT_EQ(a->level(), e->level());
        EXPECT_EQ(a->row(), e->row());
        EXPECT_EQ(a->childCount(), e->childCount());
        EXPECT_EQ(a->states(), e->states());
        EXPECT_EQ(a->nodeHeight(), e->nodeHeight());
        EXPECT_EQ(a->align(), e->align());
        EXPECT_EQ(a->checkState(), e->checkState());
        EXPECT_EQ(a->checkType(), e->checkType());
        EXPECT_EQ(a->caption(), e->caption());
        EXPECT_EQ(Tree::node(a)->data.name, Tree::node(e)->data.name);
        EXPECT_EQ(Tree::node(a)->data.text, Tree::node(e)->data.text);
        EXPECT_EQ(Tree::node(a)->data.number, Tree::node(e)->data.number);
        EXPECT_EQ(Tree::node(a)->data.flag, Tree::node(e)->data.flag);
    }
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(a, nullptr);
}

// A small nested tree with records and captions: P[C1[G] C2] Q.
void fillNested(Tree &tree)
{
    // Five nodes over three levels: C2 has no caption, and G's text holds a CR LF plus the number
    // -7.
    Tree::Node *p = add(tree, nullptr, QStringLiteral("P"), {QStringLiteral("p"), {}, 1, true});
    Tree::Node *c1
        = add(tree, p, QStringLiteral("C1"), {QStringLiteral("c1"), QStringLiteral("x")});
    add(tree, c1, QStringLiteral("G"), {QStringLiteral("g"), QStringLiteral("y\r\nz"), -7});
    add(tree, p, {}, named(QStringLiteral("c2")));
    add(tree, nullptr, QStringLiteral("Q"), named(QStringLiteral("q")));
}

} // namespace

// ---- Record fields ---------------------------------------------------------------------------

TEST(TreeStreamRecord, FieldsFollowTheRecordConvention)
{
    QByteArray bytes;
    // The writer appends to the array it was given. The expected bytes are the length 5, ten bytes
    // of UTF-16 and a zero byte, then an empty string (length 0 and its zero byte), then one flag
    // byte.
    RecordWriter w(bytes);
    w.writeString(u"MYCMD");
    w.writeString(u"");
    w.writeFlag(false);
    EXPECT_EQ(bytes,
              QByteArray::fromHex("05000000 4d00590043004d004400 00"
                                  "00000000 00"
                                  "00"));

    // An empty string, non-ASCII characters, a surrogate pair and an embedded NUL must all come
    // back unchanged, along with the extreme integers.
    const QString texts[] = {QString(), QStringLiteral("\u00e4\u20ac"),
                             QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0)) + u'a'};
    const qint32 numbers[] = {INT_MIN, -1, 0, INT_MAX};
    bytes.clear();
    for (const QString &t : texts)
        w.writeString(t);
    for (qint32 n : numbers)
        w.writeInteger(n);
    w.writeFlag(true);
    bytes += '\x02'; // any non-zero byte reads as set

    RecordReader r(bytes);
    for (const QString &t : texts)
        EXPECT_EQ(r.readString(), t);
    for (qint32 n : numbers)
        EXPECT_EQ(r.readInteger(), n);
    EXPECT_TRUE(r.readFlag());
    EXPECT_TRUE(r.readFlag());
    // The reads used up exactly the bytes that were written.
    EXPECT_TRUE(r.atEnd());
}

// Each case lacks something readString needs: the full length field, the claimed units or the
// terminator. Each must throw ReadError with help context 0 instead of reading on.
TEST(TreeStreamRecord, ReaderNeverReadsPastItsRecord)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"huge string length", i32(INT_MAX) + QByteArray(16, 'a')},
        {"negative string length", i32(-1) + QByteArray(16, 'a')},
        {"string without its terminator", i32(2) + utf16(u"ab")},
        {"short length", QByteArray(3, '\0')},
        {"empty", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly sized copies, so that a read past the end is caught by the sanitizer.
        const auto copy = std::make_unique<char[]>(size_t(c.bytes.size()));
        memcpy(copy.get(), c.bytes.constData(), size_t(c.bytes.size()));
        RecordReader r(QByteArrayView(copy.get(), c.bytes.size()));
        try {
            r.readString();
            ADD_FAILURE() << "no error";
        } catch (const TreeStreamError &e) {
            EXPECT_EQ(e.message(), ReadError);
            EXPECT_EQ(e.helpContext(), 0);
        }
    }
    // An integer needs 4 bytes and a flag 1; three bytes and zero bytes fall short.
    RecordReader three(QByteArrayView("abc", 3));
    EXPECT_THROW(three.readInteger(), TreeStreamError);
    RecordReader none(QByteArrayView("", 0));
    EXPECT_THROW(none.readFlag(), TreeStreamError);
}

// ---- Writer ----------------------------------------------------------------------------------

TEST(TreeStreamWriter, EmptyTreeIsSixteenBytes)
{
    Tree tree;
    // The magic with version 2, then a count of 0.
    EXPECT_EQ(saveToStream(tree), QByteArray::fromHex("452056005400020020004620 00000000"));
}

TEST(TreeStreamWriter, NodeWithoutRecordOrCaptionIs33Bytes)
{
    // The node chunk claims 25 bytes: an 8-byte base header plus its 17-byte body. The node takes
    // 33 bytes, and with the header the stream takes 16 + 33 = 49.
    const QByteArray expected = QByteArray::fromHex("452056005400020020004620 01000000"
                                                    "01000000 19000000"
                                                    "02000000 11000000"
                                                    "00000000 12000000 8100 32 00 00 00000000");
    Tree plain;
    plain.appendNode(nullptr);
    EXPECT_EQ(saveToStream(plain), expected);

    // A save handler that writes nothing leaves no user chunk behind.
    Tree silent;
    int calls = 0;
    silent.setOnSaveNode([&](Tree::Node &, RecordWriter &) { ++calls; });
    silent.appendNode(nullptr);
    EXPECT_EQ(saveToStream(silent), expected);
    // The handler still ran once for the node.
    EXPECT_EQ(calls, 1);
}

TEST(TreeStreamWriter, CaptionedParentAndChildIs102Bytes)
{
    // The inner node is 25 bytes of base plus 10 of a one-unit caption, 35. The outer base is 17 +
    // 8 + 35 = 60, the outer node 68 + 10 = 78, and the stream 16 + 8 + 78 = 102. The parent's
    // states 0x00C1 differ from the child's 0x0081 by 0x0040, set on the node that has a child.
    Tree tree;
    add(tree, add(tree, nullptr, QStringLiteral("A")), QStringLiteral("B"));
    const QByteArray bytes = saveToStream(tree);
    EXPECT_EQ(bytes,
              QByteArray::fromHex("452056005400020020004620 01000000"
                                  "01000000 4e000000" // outer node, 78
                                  "02000000 3c000000" // its base, 60
                                  "01000000 12000000 c100 32 00 00 00000000"
                                  "01000000 23000000" // inner node, 35
                                  "02000000 11000000" // its base, 17
                                  "00000000 12000000 8100 32 00 00 00000000"
                                  "03000000 02000000 4200"
                                  "03000000 02000000 4100"));
    EXPECT_EQ(bytes.size(), 102);
}

TEST(TreeStreamWriter, ChildrenLieInTheBaseChunkBeforeTheParentsRecordAndCaption)
{
    Tree tree;
    useRecords(tree);
    const Rec parentRec {QStringLiteral("parent"), QStringLiteral("text"), 42, true};
    const Rec firstRec = named(QStringLiteral("one"));
    const Rec secondRec {QStringLiteral("two"), {}, -1};
    Tree::Node *parent = add(tree, nullptr, QStringLiteral("P"), parentRec);
    add(tree, parent, QStringLiteral("1"), firstRec);
    add(tree, parent, {}, secondRec);

    const QByteArray first = leaf(QStringLiteral("1"), recordBytes(firstRec));
    const QByteArray second = leaf({}, recordBytes(secondRec));
    // The first child has a caption and the second none, so only the first leaf carries a type 3
    // chunk.
    const QByteArray expected = header(1)
        + nodeChunk(chunk(2, baseBody({2, 18, 0x00C1}) + first + second)
                    + chunk(4, recordBytes(parentRec)) + chunk(3, utf16(u"P")));
    EXPECT_EQ(saveToStream(tree), expected);
    // The base chunk's size counts its 17 bytes and both whole child chunks.
    EXPECT_EQ(qFromLittleEndian<qint32>(expected.constData() + 28),
              17 + first.size() + second.size());
}

// The 17-byte base begins at offset 32 (16 header, 8 node header, 8 base header). States of 0xFFFF
// are saved as 0xDDE9, so the bits 0x2216 are dropped. Height, align, check state and check type
// are written as set, even when out of range.
TEST(TreeStreamWriter, MasksTransientStatesAndKeepsRawFields)
{
    Tree tree;
    TreeNode *node = tree.appendNode(nullptr);
    node->setStates(0xFFFF);
    node->setNodeHeight(0xFFFF);
    node->setAlign(7);
    node->setCheckState(CheckState(5));
    node->setCheckType(CheckType(9)); // out of range, kept as it is
    const QByteArray bytes = saveToStream(tree);
    EXPECT_EQ(bytes.mid(32, 17), QByteArray::fromHex("00000000 ffff0000 e9dd 07 05 09 00000000"));
    EXPECT_EQ(node->states(), 0xFFFF); // the node itself keeps its transient bits
}

// B is marked initialized, so the init handler runs only for A and C, before their bytes are
// written. At offset 40, A's states, align, check state and check type read 0x00C1, 50, 2, 2.
TEST(TreeStreamWriter, InitializesEveryNodeThatWasNotInitialized)
{
    Tree tree;
    std::vector<QString> initialized;
    tree.setOnInitNode([&](Tree::Node &n) {
        initialized.push_back(n.caption());
        n.setCheckType(CheckType::CheckBox);
        n.setCheckState(CheckState::CheckedNormal);
    });
    Tree::Node *a = add(tree, nullptr, QStringLiteral("A"));
    Tree::Node *b = add(tree, a, QStringLiteral("B"));
    b->setState(NodeState::Initialized, true);
    add(tree, b, QStringLiteral("C"));

    const QByteArray bytes = saveToStream(tree);
    EXPECT_EQ(initialized, (std::vector<QString> {QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(bytes.mid(40, 5), QByteArray::fromHex("c100 32 02 02")); // A after its init
    saveToStream(tree);
    // A second save calls the init handler for no node, because the first save left them all
    // initialized.
    EXPECT_EQ(initialized.size(), 2u); // once only

    Tree loaded;
    ASSERT_EQ(load(loaded, bytes), Success);
    EXPECT_EQ(loaded.nodeCount(), 3);
    // B's check type stayed None because its init never ran, and the load reads back what was
    // saved.
    EXPECT_EQ(loaded.topLevelNode(0)->child(0)->checkType(), CheckType::None); // B kept its own
}

// The handler throws on B after A was written in full. The stream passed in still holds only its
// prefix, so none of A's bytes reached it either.
TEST(TreeStreamWriter, FailedSaveLeavesTheStreamAsItWas)
{
    Tree tree;
    add(tree, nullptr, QStringLiteral("A"));
    add(tree, nullptr, QStringLiteral("B"));
    tree.setOnSaveNode([](Tree::Node &n, RecordWriter &w) {
        w.writeInteger(1);
        if (n.caption() == u"B")
            throw Error(QStringLiteral("handler failed"));
    });
    QByteArray stream("prefix");
    EXPECT_THROW(saveToStream(tree, stream), Error);
    EXPECT_EQ(stream, QByteArray("prefix"));
}

// A caption or a record string of 2^30 code units (2 GiB) does not fit its signed 32-bit size:
// the save fails before a byte of it is written, so no damaged stream is ever made, and a file
// keeps what it held.
TEST(TreeStreamWriter, WhatDoesNotFitItsSizeFieldIsRefusedAndTheOldFileStays)
{
    // 2^30 code units; written as UTF-16 that is 2^31 bytes, one more than a signed 32-bit size
    // holds.
    const QString huge(qsizetype(1) << 30, u'x');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.dat"));
    {
        Tree old;
        useRecords(old);
        add(old, nullptr, QStringLiteral("old"));
        saveToFile(old, path);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = file.readAll();
    file.close();

    // Once with the huge text as B's caption and once inside B's record; both saves must fail the
    // same way.
    for (const bool inCaption : {true, false}) {
        SCOPED_TRACE(inCaption ? "caption" : "record");
        Tree tree;
        useRecords(tree);
        add(tree, nullptr, QStringLiteral("small"));
        Rec rec;
        if (!inCaption)
            rec.text = huge;
        add(tree, nullptr, inCaption ? huge : QStringLiteral("b"), rec);
        QByteArray stream("prefix");
        try {
            saveToStream(tree, stream);
            ADD_FAILURE() << "no error";
        } catch (const TreeStreamError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Stream write error"));
        }
        EXPECT_EQ(stream, QByteArray("prefix"));
        // The file save fails too, and the file still holds the bytes of the earlier save.
        EXPECT_THROW(saveToFile(tree, path), TreeStreamError);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), oldBytes);
        file.close();
    }
}

// ---- Round trip ------------------------------------------------------------------------------

TEST(TreeStreamRoundTrip, EveryFieldSurvivesAndTheBytesAreStable)
{
    Tree source;
    useRecords(source);
    fillNested(source);
    Tree::Node *q = source.topLevelNode(1);
    q->data.text = QString::fromUtf8("\xF0\x9F\x98\x80 \u00e4");
    // Unknown bits such as 0x8000 and 0x1000 survive; none of these bits is among the 0x2216 bits
    // the writer masks.
    q->setStates(0x8000 | 0x1000 | 0x0400 | 0x0008 | 0x0020 | 0x0081); // unknown bits too
    q->setNodeHeight(13);
    q->setAlign(0);
    q->setCheckState(CheckState::MixedPressed);
    q->setCheckType(CheckType::Button);
    source.topLevelNode(0)->child(1)->setCheckState(CheckState::CheckedNormal);
    const QByteArray bytes = saveToStream(source);

    Tree target;
    useRecords(target);
    add(target, nullptr, QStringLiteral("old content"));
    // Loading returns the number of bytes consumed, here the whole stream, and the old content is
    // replaced rather than kept.
    EXPECT_EQ(loadFromStream(target, bytes), bytes.size());
    expectSameTrees(source, target);
    // Saving the loaded tree gives the same bytes, so no field changed on the way in.
    EXPECT_EQ(saveToStream(target), bytes);
}

// Saved with 0x0181 at both levels and loaded back, 0x0100 is gone at both levels. The parent
// reads 0x00C1 because it also carries 0x0040 as the node with a child.
TEST(TreeStreamRoundTrip, SelectedBitIsDroppedOnLoadAtEveryLevel)
{
    Tree source;
    TreeNode *a = source.appendNode(nullptr);
    a->setStates(0x0181);
    source.appendNode(a)->setStates(0x0181);
    Tree target;
    ASSERT_EQ(load(target, saveToStream(source)), Success);
    EXPECT_EQ(target.topLevelNode(0)->states(), 0x00C1);
    EXPECT_EQ(target.topLevelNode(0)->child(0)->states(), 0x0081);
}

// hidden has only a save handler and pane only a load handler. copyTree works only if each side
// uses its own, and the stale node in pane is replaced.
TEST(TreeStreamRoundTrip, CopyTreeUsesEachTreesOwnHandlers)
{
    struct Label
    {
        QString name;
        qint32 lineNo = 0;
    };
    RecordTree<Label> hidden;
    hidden.setOnSaveNode([](RecordTree<Label>::Node &n, RecordWriter &w) {
        w.writeString(n.data.name);
        w.writeInteger(n.data.lineNo);
    });
    hidden.appendNode(nullptr)->data = {QStringLiteral("start"), 3};
    hidden.appendNode(nullptr)->data = {QStringLiteral("loop"), 12};

    RecordTree<Label> pane;
    pane.setOnLoadNode([](RecordTree<Label>::Node &n, RecordReader &r) {
        n.data.name = r.readString();
        n.data.lineNo = r.readInteger();
    });
    pane.appendNode(nullptr)->data = {QStringLiteral("stale"), 1};
    copyTree(hidden, pane);
    ASSERT_EQ(pane.topLevelCount(), 2);
    EXPECT_EQ(pane.topLevelNode(0)->data.name, QStringLiteral("start"));
    EXPECT_EQ(pane.topLevelNode(1)->data.name, QStringLiteral("loop"));
    EXPECT_EQ(pane.topLevelNode(1)->data.lineNo, 12);
}

// ---- Reader ----------------------------------------------------------------------------------

TEST(TreeStreamReader, HeaderIsCheckedAfterTheTreeWasCleared)
{
    const QByteArray twoNodes = leaf(QStringLiteral("a")) + leaf(QStringLiteral("b"));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Outcome outcome;
        int nodes = 0;
    };
    // Each case starts from a tree holding one node, and the expected node count shows the tree
    // was cleared even when the header then fails. Fewer than 12 bytes is not enough data, a wrong
    // fixed unit is a wrong format, and a version above 2 is unknown. A version 2 magic without
    // its full 4-byte count is a read error, while versions 0 and 1 need no count.
    const Case cases[] = {
        {"empty", {}, {NotEnoughData, 2004}},
        {"eleven bytes", magic().left(11), {NotEnoughData, 2004}},
        {"unit 0", QByteArray("\x46\x20") + magic().mid(2) + u32(0), {WrongFormat, 2002}},
        {"unit 1", magic().replace(2, 1, "W") + u32(0), {WrongFormat, 2002}},
        {"unit 2", magic().replace(4, 1, "U") + u32(0), {WrongFormat, 2002}},
        {"unit 5", magic().left(10) + QByteArray("\x45\x20") + u32(0), {WrongFormat, 2002}},
        {"version 3", magic(3) + u32(0), {UnknownVersion, 2003}},
        {"version 65535", magic(0xFFFF) + u32(0), {UnknownVersion, 2003}},
        {"no count", magic(), {ReadError, 0}},
        {"half a count", magic() + QByteArray(2, '\0'), {ReadError, 0}},
        {"unit 4 not a blank", magic(2, u'x') + u32(2) + twoNodes, Success, 2},
        {"version 2, no nodes", header(0), Success, 0},
        {"version 0, no nodes", magic(0), Success, 0},
        {"version 1, no nodes", magic(1), Success, 0},
    };
    // Each case loads through the in-memory loader into a fresh tree.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        add(tree, nullptr, QStringLiteral("old"));
        EXPECT_EQ(load(tree, c.bytes), c.outcome);
        EXPECT_EQ(tree.nodeCount(), c.nodes);
    }
}

TEST(TreeStreamReader, OldVersionsHaveAShortBaseAndNoCount)
{
    struct Case
    {
        quint8 statesByte;
        quint16 states;
    };
    // The states byte is widened; bit 7 also sets bit 8 (then dropped as a selection), and
    // bit 7 is set in every case.
    const Case cases[]
        = {{0x81, 0x0081}, {0x01, 0x0081}, {0x21, 0x00A1}, {0x00, 0x0080}, {0xFF, 0x00FF}};
    for (quint16 version : {0, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "version " << version << " states " << c.statesByte);
            const QByteArray child
                = nodeChunk(chunk(2, oldBaseBody({0, 13, 0x01, 50, 2, 2})) + chunk(3, utf16(u"c")));
            const QByteArray parent
                = nodeChunk(chunk(2, oldBaseBody({1, 0x10020, c.statesByte, 7, 5, 4}) + child));
            Tree tree;
            // No count: every node up to the end of the stream.
            ASSERT_EQ(load(tree, magic(version) + parent + parent + oldLeaf()), Success);
            ASSERT_EQ(tree.topLevelCount(), 3);
            const TreeNode *p = tree.topLevelNode(0);
            EXPECT_EQ(p->states(), c.states | NodeState::HasChildren); // it has a child
            // The stored height 0x10020 keeps its low 16 bits, 0x20.
            EXPECT_EQ(p->nodeHeight(), 0x20); // the low 16 bits
            EXPECT_EQ(p->align(), 7);
            EXPECT_EQ(p->checkState(), CheckState::MixedPressed);
            EXPECT_EQ(p->checkType(), CheckType::Button);
            ASSERT_EQ(p->childCount(), 1);
            EXPECT_EQ(p->child(0)->states(), 0x0081);
            EXPECT_EQ(p->child(0)->caption(), QStringLiteral("c"));
            EXPECT_EQ(p->child(0)->checkState(), CheckState::CheckedNormal);
        }
    }
}

TEST(TreeStreamReader, TheCountDecidesHowManyNodesAreRead)
{
    const QByteArray node = leaf(QStringLiteral("n"));
    struct Case
    {
        quint32 count;
        int chunks;
        int loaded;
    };
    // Too few chunks load what is there; further chunks are not read at all.
    const Case cases[] = {{5, 3, 3}, {3, 5, 3}, {0, 2, 0}, {0xFFFFFFFF, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        const QByteArray bytes = header(c.count) + node.repeated(c.chunks);
        Tree tree;
        // The return value is the bytes consumed: 16 for the header plus the size of each node
        // loaded.
        EXPECT_EQ(loadFromStream(tree, bytes), 16 + c.loaded * node.size());
        EXPECT_EQ(tree.topLevelCount(), c.loaded);
    }
}

TEST(TreeStreamReader, SkipsUnknownChunksAndEmptyRecords)
{
    const Rec rec {QStringLiteral("name"), QStringLiteral("text"), 5, true};
    // An unknown type, a type 0, a record header claiming -5 bytes, an empty record and a chunk of
    // type -3 all leave the load successful. The record handler runs only for the record that has
    // bytes, and the text handler runs for the caption.
    const QByteArray bytes = header(1)
        + nodeChunk(chunk(9, "unknown body") + chunk(0, {}) + baseChunk() + (i32(4) + i32(-5))
                    + chunk(4, {}) + chunk(-3, "x") + chunk(4, recordBytes(rec))
                    + chunk(3, utf16(u"cap")));
    Tree tree;
    std::vector<QString> log;
    useRecords(tree, &log);
    ASSERT_EQ(load(tree, bytes), Success);
    EXPECT_EQ(log,
              (std::vector<QString> {QStringLiteral("record name"), QStringLiteral("text cap")}));
    EXPECT_EQ(tree.topLevelNode(0)->data.number, 5);
}

TEST(TreeStreamReader, HowMuchAHandlerReadsDoesNotShiftTheFollowingChunks)
{
    const QByteArray record = recordBytes({QStringLiteral("abc"), QStringLiteral("long text")});
    const QByteArray bytes
        = header(2) + leaf(QStringLiteral("A"), record) + leaf(QStringLiteral("B"), record);
    // Reading no field, one field, or a number taken out of the text field's bytes still leaves
    // B's caption and record intact, because each record chunk is passed over by its size.
    for (int fields : {0, 1, 2}) {
        SCOPED_TRACE(fields);
        Tree tree;
        tree.setOnLoadNode([fields](Tree::Node &n, RecordReader &r) {
            if (fields > 0)
                n.data.name = r.readString();
            if (fields > 1)
                n.data.number = r.readInteger(); // reads part of the text field instead
        });
        ASSERT_EQ(load(tree, bytes), Success);
        ASSERT_EQ(tree.topLevelCount(), 2);
        EXPECT_EQ(tree.topLevelNode(0)->caption(), QStringLiteral("A"));
        EXPECT_EQ(tree.topLevelNode(1)->caption(), QStringLiteral("B"));
        EXPECT_EQ(tree.topLevelNode(1)->data.name, fields > 0 ? QStringLiteral("abc") : QString());
    }
}

// The string claims 1000 units inside an 8-byte record chunk. The read stops at the chunk's end
// rather than running on into the 4000 caption bytes, and the load fails with ReadError.
TEST(TreeStreamReader, ARecordThatClaimsMoreThanItsChunkFails)
{
    // A record whose string runs past the user chunk, although the stream goes on after it.
    const QByteArray bytes = header(1)
        + nodeChunk(baseChunk() + chunk(4, i32(1000) + utf16(u"ab"))
                    + chunk(3, QByteArray(4000, 'x')));
    Tree tree;
    useRecords(tree);
    EXPECT_EQ(load(tree, bytes), (Outcome {ReadError, 0}));
    ASSERT_EQ(tree.topLevelCount(), 1); // the node being read stays
    // The caption chunk after the failing record is never reached.
    EXPECT_TRUE(tree.topLevelNode(0)->caption().isEmpty());
}

TEST(TreeStreamReader, CaptionReachesTheTextHandlerOncePerNodeAfterItsRecord)
{
    Tree source;
    useRecords(source);
    fillNested(source);
    Tree tree;
    std::vector<QString> log;
    useRecords(tree, &log);
    ASSERT_EQ(load(tree, saveToStream(source)), Success);
    // Children come inside the parent's base chunk, so their events come first; C2 has no
    // caption and no text event.
    const std::vector<QString> expected
        = {QStringLiteral("record g"), QStringLiteral("text G"),    QStringLiteral("record c1"),
           QStringLiteral("text C1"),  QStringLiteral("record c2"), QStringLiteral("record p"),
           QStringLiteral("text P"),   QStringLiteral("record q"),  QStringLiteral("text Q")};
    EXPECT_EQ(log, expected);
}

// A 3-byte caption body gives one unit and drops the odd byte. A 1-byte body and an empty body
// both give an empty caption, and the text handler still runs once with it.
TEST(TreeStreamReader, CaptionSizesOddAndZero)
{
    struct Case
    {
        QByteArray body;
        QString caption;
    };
    const Case cases[] = {{QByteArray::fromHex("410042"), QStringLiteral("A")},
                          {QByteArray::fromHex("41"), QString()},
                          {{}, QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toHex().toStdString());
        Tree tree;
        std::vector<QString> log;
        useRecords(tree, &log);
        tree.appendNode(nullptr);
        ASSERT_EQ(load(tree, header(1) + nodeChunk(baseChunk() + chunk(3, c.body))), Success);
        EXPECT_EQ(tree.topLevelNode(0)->caption(), c.caption);
        EXPECT_EQ(log, (std::vector<QString> {QStringLiteral("text ") + c.caption}));
    }
}

TEST(TreeStreamReader, AFailureKeepsTheNodesReadSoFar)
{
    // The second top-level chunk is not a node chunk.
    const Rec rec = named(QStringLiteral("first"));
    Tree tree;
    useRecords(tree);
    // With a count of 3, a bare base chunk stands where the second node chunk belongs, so the load
    // fails with AnchorMissing. The failed second node stays in the tree, with an empty record and
    // not marked initialized.
    EXPECT_EQ(load(tree,
                   header(3) + leaf(QStringLiteral("1"), recordBytes(rec)) + baseChunk()
                       + leaf(QStringLiteral("3"))),
              (Outcome {AnchorMissing, 2005}));
    ASSERT_EQ(tree.topLevelCount(), 2);
    EXPECT_EQ(tree.topLevelNode(0)->data.name, QStringLiteral("first"));
    EXPECT_EQ(tree.topLevelNode(1)->data.name, QString()); // appended, empty record
    EXPECT_FALSE(tree.topLevelNode(1)->hasState(NodeState::Initialized));

    // The second child's node chunk ends inside its base chunk.
    const QByteArray good = leaf(QStringLiteral("c1"));
    // A node chunk claiming 20 bytes around a 25-byte base chunk. The base is read whole (height
    // 9, states 0x0089), but it ends past the node's end, which gives UnexpectedData, and the
    // parent's caption is never read.
    const QByteArray bad = i32(1) + i32(20) + baseChunk({0, 9, 0x0089});
    const QByteArray parent = nodeChunk(baseChunk({2}, good + bad) + chunk(3, utf16(u"P")));
    EXPECT_EQ(load(tree, header(1) + parent), (Outcome {UnexpectedData, 2006}));
    ASSERT_EQ(tree.topLevelCount(), 1);
    const TreeNode *p = tree.topLevelNode(0);
    ASSERT_EQ(p->childCount(), 2);
    EXPECT_EQ(p->child(0)->caption(), QStringLiteral("c1"));
    EXPECT_EQ(p->child(1)->nodeHeight(), 9); // what was read of the half-read child
    EXPECT_EQ(p->child(1)->states(), 0x0089);
    EXPECT_TRUE(p->caption().isEmpty());
}

TEST(TreeStreamReader, CorruptInputsEndInTheirError)
{
    const Outcome anchor {AnchorMissing, 2005};
    const Outcome unexpected {UnexpectedData, 2006};
    const QByteArray base = baseChunk();
    struct Case
    {
        const char *name;
        QByteArray nodes; // after a header with a count of 2
        Outcome outcome;
    };
    // Negative sizes, and sizes that run past their container or the stream, give UnexpectedData.
    // A missing or wrongly typed header where a node must start gives AnchorMissing, for example
    // the 7 stray bytes standing in for the second counted node.
    const Case cases[] = {
        {"negative node size", i32(1) + i32(-25) + base, unexpected},
        {"negative base size", nodeChunk(i32(2) + i32(-17) + baseBody({})), unexpected},
        {"negative caption size", nodeChunk(base + i32(3) + i32(-2) + utf16(u"ab")), unexpected},
        {"negative size of an unknown chunk", nodeChunk(base + i32(7) + i32(-8)), unexpected},
        {"node larger than the stream", i32(1) + i32(1000) + base, unexpected},
        {"node smaller than its content", i32(1) + i32(20) + base, unexpected},
        {"caption past the end", nodeChunk(base + i32(3) + i32(100) + utf16(u"ab")), unexpected},
        {"record past the end", nodeChunk(base + i32(4) + i32(100) + i32(0)), unexpected},
        {"unknown chunk past the end", nodeChunk(base + i32(5) + i32(100)), unexpected},
        {"base cut short", nodeChunk(i32(2) + i32(17) + baseBody({}).left(9)), unexpected},
        {"sub-chunk header cut short", i32(1) + i32(29) + base + i32(3), unexpected},
        {"huge child count", nodeChunk(baseChunk({0xFFFFFFFF}, leaf())), anchor},
        {"child anchor of another type", nodeChunk(baseChunk({1}, base)), anchor},
        {"bytes after the last node", leaf() + QByteArray(7, '\1'), anchor},
        {"a base inside a record's place", nodeChunk(base + chunk(4, {}) + base), Success},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case has a count of 2, so a stream with one good node still looks for a second.
        const QByteArray bytes = header(2) + c.nodes;
        const auto copy = std::make_unique<char[]>(size_t(bytes.size()));
        memcpy(copy.get(), bytes.constData(), size_t(bytes.size()));
        Tree tree;
        useRecords(tree);
        EXPECT_EQ(load(tree, QByteArrayView(copy.get(), bytes.size())), c.outcome);
    }
}

namespace {

// Offsets of every node chunk of a well-formed stream (a small independent walker).
void collectAnchors(const QByteArray &bytes, qsizetype pos, std::vector<qsizetype> &anchors)
{
    anchors.push_back(pos);
    const qsizetype end = pos + 8 + qFromLittleEndian<qint32>(bytes.constData() + pos + 4);
    for (qsizetype at = pos + 8; at < end;) {
        const qint32 type = qFromLittleEndian<qint32>(bytes.constData() + at);
        const qint32 size = qFromLittleEndian<qint32>(bytes.constData() + at + 4);
        if (type == 2) {
            quint32 children = qFromLittleEndian<quint32>(bytes.constData() + at + 8);
            // The first child starts after the base header (8) and the base's fixed part (17);
            // each next child starts right after the previous child's 8 + size bytes.
            for (qsizetype child = at + 8 + 17; children > 0; --children) {
                collectAnchors(bytes, child, anchors);
                child += 8 + qFromLittleEndian<qint32>(bytes.constData() + child + 4);
            }
        }
        at += 8 + size;
    }
}

} // namespace

TEST(TreeStreamReader, TruncationAtEveryByteEndsCleanly)
{
    Tree source;
    useRecords(source);
    fillNested(source);
    const QByteArray bytes = saveToStream(source);
    std::vector<qsizetype> anchors;
    // Starts at 16, the end of the header, so a stream cut right after the count also loads with
    // no error.
    std::vector<qsizetype> topLevelEnds = {16};
    for (qsizetype pos = 16; pos < bytes.size(); pos = topLevelEnds.back()) {
        collectAnchors(bytes, pos, anchors);
        topLevelEnds.push_back(pos + 8 + qFromLittleEndian<qint32>(bytes.constData() + pos + 4));
    }
    // P, C1, G, C2 and Q.
    ASSERT_EQ(anchors.size(), 5u);
    ASSERT_EQ(topLevelEnds.back(), bytes.size());

    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const auto copy = std::make_unique<char[]>(size_t(n));
        memcpy(copy.get(), bytes.constData(), size_t(n));
        Tree tree;
        useRecords(tree);
        const Outcome outcome = load(tree, QByteArrayView(copy.get(), n));

        // Where the cut falls decides the error. Below 12 bytes the cut is inside the magic, and
        // below 16 inside the count. A cut exactly at a top-level node's end succeeds with fewer
        // nodes than counted. A cut inside any node chunk's 8-byte header gives AnchorMissing, and
        // any other cut gives UnexpectedData.
        Outcome expected {UnexpectedData, 2006};
        if (n < 12)
            expected = {NotEnoughData, 2004};
        else if (n < 16)
            expected = {ReadError, 0};
        else if (std::find(topLevelEnds.begin(), topLevelEnds.end(), n) != topLevelEnds.end())
            expected = Success; // fewer nodes than counted
        else if (std::any_of(anchors.begin(), anchors.end(),
                             [n](qsizetype a) { return n >= a && n < a + 8; }))
            expected = {AnchorMissing, 2005};
        EXPECT_EQ(outcome, expected);
    }
}

TEST(TreeStreamReader, DeepNestingIsReadAndWrittenWithoutRecursion)
{
    constexpr int depth = 100000;
    Tree source;
    TreeNode *parent = nullptr;
    // Each node is the only child of the one before it, 100000 levels deep.
    for (int i = 0; i < depth; ++i)
        parent = source.appendNode(parent);
    parent->setCaption(QStringLiteral("deepest"));
    const QByteArray bytes = saveToStream(source);

    Tree tree;
    ASSERT_EQ(load(tree, bytes), Success);
    EXPECT_EQ(tree.nodeCount(), depth);
    // Loading and saving again reproduce the bytes exactly, so no level was lost.
    EXPECT_EQ(saveToStream(tree), bytes);

    // Cut in the middle: every nesting level is still open.
    EXPECT_EQ(load(tree, bytes.left(bytes.size() / 2)), (Outcome {AnchorMissing, 2005}));
    // The nodes read before the cut stay in the tree, more than a quarter of the chain.
    EXPECT_GT(tree.nodeCount(), depth / 4);
}

// ---- Files -----------------------------------------------------------------------------------

TEST(TreeStreamFile, SaveAndLoadAWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Commands.dat"));
    Tree source;
    useRecords(source);
    fillNested(source);
    saveToFile(source, path);
    add(source, nullptr, QStringLiteral("more"));
    // The second save replaces the file; both the loaded tree and the file's bytes must match the
    // final source.
    saveToFile(source, path); // replaces the old file

    Tree tree;
    useRecords(tree);
    loadFromFile(tree, path);
    expectSameTrees(source, tree);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saveToStream(source));
}

TEST(TreeStreamFile, FileErrorsNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    // File errors give the path in quotes, then the system's reason, with help context 0.
    const auto expectError = [](auto action, const QString &prefix) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const TreeStreamError &e) {
            EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
            EXPECT_GT(e.message().size(), prefix.size()); // the system's reason follows
            EXPECT_EQ(e.helpContext(), 0);
        }
    };
    Tree tree;
    add(tree, nullptr, QStringLiteral("kept"));

    const QString unwritable = dir.filePath(QStringLiteral("no-folder/Commands.dat"));
    expectError([&] { saveToFile(tree, unwritable); },
                QStringLiteral("Cannot create file \"") + unwritable + QStringLiteral("\". "));
    EXPECT_FALSE(QFile::exists(unwritable));

    // A missing file and a directory both fail at opening, so the tree keeps its node.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.dat")), dir.path()}) {
        expectError([&] { loadFromFile(tree, path); },
                    QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". "));
        EXPECT_EQ(tree.topLevelCount(), 1); // nothing was read, nothing cleared
    }

    const QString foreign = dir.filePath(QStringLiteral("foreign.dat"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a tree stream at all");
    file.close();
    try {
        loadFromFile(tree, foreign);
        ADD_FAILURE() << "no error";
    } catch (const TreeStreamError &e) {
        EXPECT_EQ(e.message(), WrongFormat);
        EXPECT_EQ(e.helpContext(), 2002);
    }
    // A file that opens but holds no stream clears the tree before the header check fails, just as
    // a load from memory does.
    EXPECT_TRUE(tree.isEmpty());
}

// A save whose commit fails after every byte was written (the sync to the disk, the rename into
// place) fails, naming the file and the reason, instead of passing for saved.
TEST(TreeStreamFile, ASaveWhoseCommitFailsSaysSo)
{
    // Once with a failing sync and once with a failing rename, each in a fresh directory.
    for (const auto step : {FailingCommits::Step::Sync, FailingCommits::Step::Rename}) {
        SCOPED_TRACE(int(step));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Commands.dat"));
        Tree tree;
        add(tree, nullptr, QStringLiteral("kept"));
        const FailingCommits failing(step);
        try {
            saveToFile(tree, path);
            ADD_FAILURE() << "no error";
        } catch (const TreeStreamError &e) {
            const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(path);
            EXPECT_TRUE(e.message().startsWith(prefix)) << e.message().toStdString();
            EXPECT_GT(e.message().size(), prefix.size());
        }
    }
}

// A file that tells the size 0 and still has bytes (those under /proc) is read to its end: its
// bytes are no tree stream, and that is what the load says, instead of taking it for an empty
// file (which would say the stream has too few bytes).
TEST(TreeStreamFile, AFileThatTellsTheSizeZeroIsReadToItsEnd)
{
    const QString path = QStringLiteral("/proc/self/status");
    // Precondition: the case only makes sense while this file reports size 0.
    ASSERT_EQ(QFileInfo(path).size(), 0);
    Tree tree;
    add(tree, nullptr, QStringLiteral("kept"));
    const Deadline deadline(5);
    try {
        loadFromFile(tree, path);
        ADD_FAILURE() << "no error";
    } catch (const TreeStreamError &e) {
        EXPECT_EQ(e.message(), WrongFormat);
        EXPECT_EQ(e.helpContext(), 2002);
    }
}

// ---- Devices ---------------------------------------------------------------------------------

namespace {

// A source like a pipe or a device: the bytes of a stream, then `trailing` zero bytes (without end
// when negative), at most `piece` bytes per read, and a read error once `failAt` bytes were given.
// Counts the bytes handed out and the largest read asked for. Sized, it tells its size as a file
// does (and is not sequential).
class FeedDevice : public QIODevice
{
public:
    FeedDevice(QByteArray bytes, qint64 trailing, qint64 piece = LLONG_MAX, qint64 failAt = -1,
               bool sized = false)
        : m_bytes(std::move(bytes))
        , m_trailing(trailing)
        , m_piece(piece)
        , m_failAt(failAt)
        , m_sized(sized && trailing >= 0)
    {
        // Unbuffered, so QIODevice passes reads straight to readData, and largestRequest records
        // the loader's own request sizes.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return !m_sized; }
    qint64 size() const override { return m_sized ? m_bytes.size() + m_trailing : 0; }
    qint64 handedOut() const { return m_pos; }
    qint64 largestRequest() const { return m_largest; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Recorded even for a read that then fails.
        m_largest = std::max(m_largest, maxSize);
        // Fails once m_pos reaches m_failAt; with a piece of 1 the failure lands exactly on that
        // byte.
        if (m_failAt >= 0 && m_pos >= m_failAt)
            return -1;
        // With trailing below zero the end is LLONG_MAX, so the device never runs out.
        const qint64 end = m_trailing < 0 ? LLONG_MAX : m_bytes.size() + m_trailing;
        const qint64 n = std::min({maxSize, m_piece, end - m_pos});
        for (qint64 i = 0; i < n; ++i)
            data[i] = m_pos + i < m_bytes.size() ? m_bytes[qsizetype(m_pos + i)] : '\0';
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_trailing;
    qint64 m_piece;
    qint64 m_failAt;
    bool m_sized;
    qint64 m_pos = 0;
    qint64 m_largest = 0;
};

Outcome loadDevice(NodeTree &tree, QIODevice &device)
{
    // Same as load but for a device; the outcome of success is the empty message.
    try {
        loadFromDevice(tree, device);
        return Success;
    } catch (const TreeStreamError &e) {
        return {e.message(), e.helpContext()};
    }
}

} // namespace

TEST(TreeStreamDevice, ReadsNoFurtherThanTheCountedNodes)
{
    // What follows the counted nodes never ends, like /dev/zero.
    constexpr qint64 ReadAhead = 64 * 1024;
    for (quint32 count : {0u, 1u, 2u}) {
        SCOPED_TRACE(count);
        QByteArray stream = header(count);
        for (quint32 i = 0; i < count; ++i)
            stream += leaf(QStringLiteral("n%1").arg(i));
        FeedDevice device(stream, -1);
        Tree tree;
        EXPECT_EQ(loadFromDevice(tree, device), stream.size());
        EXPECT_EQ(tree.topLevelCount(), int(count));
        EXPECT_LE(device.handedOut(), stream.size() + ReadAhead);
    }
}

TEST(TreeStreamDevice, ClaimedSizesAllocateNothingBeyondTheBytesThatAreThere)
{
    // Every claim is near 2 GiB; the device holds a few kilobytes after it.
    constexpr qint32 Huge = INT_MAX - 64;
    const QByteArray base = baseChunk();
    const Outcome unexpected {UnexpectedData, 2006};
    struct Case
    {
        const char *name;
        QByteArray nodes;
        Outcome outcome;
    };
    // Each near-2 GiB claim stands before a few thousand real bytes, and the device is unsized and
    // sequential, so only reading can reveal how much is there.
    const Case cases[] = {
        {"caption", i32(1) + i32(Huge) + base + i32(3) + i32(Huge - 41), unexpected},
        {"record", i32(1) + i32(Huge) + base + i32(4) + i32(Huge - 41), unexpected},
        {"unknown chunk", i32(1) + i32(Huge) + base + i32(9) + i32(Huge - 41), unexpected},
        {"node", i32(1) + i32(Huge) + base, unexpected},
        {"child count", nodeChunk(baseChunk({0xFFFFFFFF})), {AnchorMissing, 2005}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FeedDevice device(header(1) + c.nodes, 5000);
        Tree tree;
        useRecords(tree);
        EXPECT_EQ(loadDevice(tree, device), c.outcome);
        // No single read asked for more than 1 MiB, so none of the claims turned into a read of
        // that size.
        EXPECT_LE(device.largestRequest(), 1024 * 1024);
        // The node being read stays in the tree after the failure.
        EXPECT_EQ(tree.topLevelCount(), 1);
    }
    // A device that knows its size (a file) has a body's claim checked against the bytes left
    // before any of them is read: of 16 MiB after the claim, no more than the read-ahead is read.
    // (A node's own size is no body: what follows its base is read chunk by chunk, as from
    // memory.)
    for (const Case &c : cases) {
        if (std::string_view(c.name) == "node")
            continue;
        SCOPED_TRACE(std::string(c.name) + ", sized");
        const QByteArray stream = header(1) + c.nodes;
        // Sized, with 16 MiB of zeros after the stream, so the claims can be checked against the
        // size.
        FeedDevice device(stream, 16 << 20, LLONG_MAX, -1, true);
        Tree tree;
        useRecords(tree);
        EXPECT_EQ(loadDevice(tree, device), c.outcome);
        EXPECT_LE(device.handedOut(), stream.size() + 64 * 1024);
    }
}

TEST(TreeStreamDevice, ReadsWhatMemoryReadsWhateverPiecesTheBytesComeIn)
{
    Tree source;
    useRecords(source);
    fillNested(source);
    const QByteArray bytes = saveToStream(source);
    // For pieces of 1, 7 and 4096 bytes and every prefix length, the device load must give the
    // same outcome as the memory load and leave a tree that saves to the same bytes.
    for (qint64 piece : {1, 7, 4096}) {
        for (qsizetype n = 0; n <= bytes.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "piece " << piece << ", " << n << " bytes");
            Tree fromMemory;
            useRecords(fromMemory);
            const Outcome expected = load(fromMemory, bytes.left(n));
            FeedDevice device(bytes.left(n), 0, piece);
            Tree fromDevice;
            useRecords(fromDevice);
            ASSERT_EQ(loadDevice(fromDevice, device), expected);
            EXPECT_EQ(saveToStream(fromDevice), saveToStream(fromMemory));
        }
    }
}

TEST(TreeStreamDevice, AReadFailureOrExhaustedMemoryIsAStreamReadError)
{
    const QByteArray stream = header(3) + leaf(QStringLiteral("a")) + leaf(QStringLiteral("b"))
        + leaf(QStringLiteral("c"));
    const qsizetype twoNodes = 16 + 2 * leaf(QStringLiteral("a")).size();

    // One byte per read, failing 3 bytes into the third node chunk, after that node was appended.
    FeedDevice failing(stream, 0, 1, twoNodes + 3);
    Tree tree;
    EXPECT_EQ(loadDevice(tree, failing), (Outcome {ReadError, 0}));
    EXPECT_EQ(tree.topLevelCount(), 3); // the two read, and the one being read

    // Memory that runs out while a record is read: the nodes read so far stay.
    Tree starved;
    int records = 0;
    // The second record handler throws std::bad_alloc. The load reports it as ReadError, keeps the
    // second node and never starts the third.
    starved.setOnLoadNode([&records](Tree::Node &, RecordReader &) {
        if (++records == 2)
            throw std::bad_alloc();
    });
    const QByteArray withRecords = header(3) + leaf(QStringLiteral("a"), i32(1))
        + leaf(QStringLiteral("b"), i32(2)) + leaf(QStringLiteral("c"), i32(3));
    EXPECT_EQ(load(starved, withRecords), (Outcome {ReadError, 0}));
    ASSERT_EQ(starved.topLevelCount(), 2);
    EXPECT_EQ(starved.topLevelNode(0)->caption(), QStringLiteral("a"));
}

// A file larger than any tree file the program writes is refused before a byte is read (a
// sparse one costs no room on the disk); within the limit, bytes after the counted nodes are
// not read.
TEST(TreeStreamFile, AFileBeyondTheLimitIsRefusedAndOneWithinIsReadAsFarAsItsCountedNodes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Commands.dat"));
    Tree source;
    useRecords(source);
    fillNested(source);
    const QByteArray bytes = saveToStream(source);
    const auto writeSparse = [&](qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Growing the file past its bytes leaves zeros that take no room on the disk.
        ASSERT_TRUE(file.resize(size));
    };
    // Exactly MaxTreeFileSize loads, and the zeros after the counted nodes are not read.
    writeSparse(MaxTreeFileSize);
    Tree tree;
    useRecords(tree);
    loadFromFile(tree, path);
    expectSameTrees(source, tree);

    // One byte over the limit, and 4 GiB, fail at opening with the system's text for EFBIG.
    for (const qint64 size : {qint64(MaxTreeFileSize) + 1, qint64(4) << 30}) {
        writeSparse(size);
        try {
            loadFromFile(tree, path);
            ADD_FAILURE() << "no error";
        } catch (const TreeStreamError &e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("Cannot open file \"%1\". %2").arg(path, qt_error_string(EFBIG)));
        }
        expectSameTrees(source, tree); // untouched
    }
}

// A FIFO would wait for a writer for ever, a device such as /dev/zero never ends: both are
// refused at once, also behind a link, and the tree stays as it was.
TEST(TreeStreamFile, WhatIsNoRegularFileIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    // A FIFO with no writer, which a plain open for reading would wait on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.dat"));
    // A link, so the check must look at what the link points to, not at the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    Tree tree;
    add(tree, nullptr, QStringLiteral("kept"));
    for (const QString &path : {fifo, zero, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        const Deadline deadline(5);
        try {
            loadFromFile(tree, path);
            ADD_FAILURE() << "no error";
        } catch (const TreeStreamError &e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(path));
            EXPECT_EQ(e.helpContext(), 0);
        }
        // Each refusal leaves the tree as it was.
        EXPECT_EQ(tree.topLevelCount(), 1);
    }
}
