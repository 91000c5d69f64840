#include "commands/TreeStream.h"

#include "base/AtomicFile.h"
#include "base/GuardedRead.h"

#include <QFile>
#include <QtEndian>

#include <new>
#include <vector>

namespace quillon {

namespace {

// Chunk types. Every chunk is an i32 type and an i32 body size, then the body.
constexpr qint32 NodeChunk = 1;
constexpr qint32 BaseChunk = 2;
constexpr qint32 CaptionChunk = 3;
constexpr qint32 UserChunk = 4;
constexpr qsizetype ChunkHeaderSize = 8;
// Chunk sizes and string lengths are signed 32-bit fields.
constexpr qsizetype LargestField = 0x7FFFFFFF;

constexpr qsizetype MagicSize = 12;
constexpr char16_t MagicFirst = 0x2045;
constexpr char16_t MagicLast = 0x2046;
constexpr quint16 CurrentVersion = 2;
// Versions 0 and 1 have no node count: the reader goes on to the end of the stream.
constexpr quint32 UncountedNodes = 0x7FFFFFFF;

// Fixed part of a base chunk: ChildCount, NodeHeight, States, Align, CheckState, CheckType
// and a reserved u32; versions 0 and 1 have a single states byte and no reserved field.
constexpr qsizetype BaseSize = 17;
constexpr qsizetype OldBaseSize = 12;

// The transient state bits (1, 2, 4, 9, 13) are never written.
constexpr quint16 StoredStatesMask = 0xDDE9;

enum class Failure {
    WrongFormat,
    UnknownVersion,
    NotEnoughData,
    AnchorMissing,
    UnexpectedData,
    ReadError
};

[[noreturn]] void fail(Failure failure)
{
    switch (failure) {
    case Failure::WrongFormat:
        throw TreeStreamError(QStringLiteral("Unable to load tree structure, the format is wrong."),
                              2002);
    case Failure::UnknownVersion:
        throw TreeStreamError(
            QStringLiteral("Unable to load tree structure, the version is unknown."), 2003);
    case Failure::NotEnoughData:
        throw TreeStreamError(
            QStringLiteral("Unable to load tree structure, not enough data available."), 2004);
    case Failure::AnchorMissing:
        throw TreeStreamError(
            QStringLiteral("Stream data corrupt. A node's anchor chunk is missing."), 2005);
    case Failure::UnexpectedData:
        throw TreeStreamError(
            QStringLiteral("Stream data corrupt. Unexpected data after node's end position."),
            2006);
    case Failure::ReadError:
        break;
    }
    throw TreeStreamError(QStringLiteral("Stream read error"), 0);
}

// Appends size bytes to out and returns where they start; the writers fill them in with store(),
// so that a node costs a few appends instead of one per field.
char *grow(QByteArray &out, qsizetype size)
{
    const qsizetype at = out.size();
    out.resize(at + size);
    return out.data() + at;
}

template<class T>
void store(char *&at, T value)
{
    qToLittleEndian<T>(value, at);
    at += sizeof(T);
}

void storeUtf16(char *&at, QStringView text)
{
    if (text.isEmpty())
        return; // an empty view may have no data pointer at all
    qToLittleEndian<quint16>(text.utf16(), text.size(), at);
    at += 2 * text.size();
}

template<class T>
void put(QByteArray &out, T value)
{
    char *at = grow(out, qsizetype(sizeof(T)));
    store<T>(at, value);
}

template<class T>
T get(const char *at)
{
    return qFromLittleEndian<T>(at);
}

QString getUtf16(const char *at, qsizetype units)
{
    if (units == 0)
        return {};
    QString text(units, Qt::Uninitialized);
    qFromLittleEndian<quint16>(at, units, text.data());
    return text;
}

// What the writer cannot put into a field: the stream would be damaged, so nothing is written.
[[noreturn]] void failWrite()
{
    throw TreeStreamError(QStringLiteral("Stream write error"), 0);
}

// Sets the size of the chunk that starts at start to everything written after its header.
void endChunk(QByteArray &out, qsizetype start)
{
    const qsizetype size = out.size() - start - ChunkHeaderSize;
    if (size > LargestField)
        failWrite();
    qToLittleEndian<qint32>(qint32(size), out.data() + start + 4);
}

class Writer
{
public:
    Writer(NodeTree &tree, QByteArray &out)
        : m_tree(tree)
        , m_out(out)
    { }

    // Children lie inside their parent's base chunk, before the parent's record and caption;
    // an explicit stack replaces the recursion over the depth of the tree.
    void writeNode(TreeNode &top)
    {
        m_stack.clear();
        beginNode(top);
        while (!m_stack.empty()) {
            Frame &frame = m_stack.back();
            if (frame.nextChild < frame.node->childCount()) {
                beginNode(*frame.node->child(frame.nextChild++));
                continue;
            }
            const Frame done = frame;
            m_stack.pop_back();
            finishNode(done);
        }
    }

private:
    struct Frame
    {
        TreeNode *node;
        qsizetype nodeStart;
        qsizetype baseStart;
        int nextChild;
    };

    void beginNode(TreeNode &node)
    {
        m_tree.initializeNode(node);
        // Node and base chunk headers with placeholder sizes, then the base's fixed bytes.
        const qsizetype nodeStart = m_out.size();
        const qsizetype baseStart = nodeStart + ChunkHeaderSize;
        char *at = grow(m_out, 2 * ChunkHeaderSize + BaseSize);
        store<qint32>(at, NodeChunk);
        store<qint32>(at, 0);
        store<qint32>(at, BaseChunk);
        store<qint32>(at, 0);
        store<quint32>(at, quint32(node.childCount()));
        store<quint32>(at, node.nodeHeight());
        store<quint16>(at, node.states() & StoredStatesMask);
        store<quint8>(at, node.align());
        store<quint8>(at, quint8(node.checkState()));
        store<quint8>(at, quint8(node.checkType()));
        store<quint32>(at, 0); // reserved
        m_stack.push_back({&node, nodeStart, baseStart, 0});
    }

    void finishNode(const Frame &frame)
    {
        TreeNode &node = *frame.node;
        endChunk(m_out, frame.baseStart);

        const qsizetype userStart = m_out.size();
        put<qint32>(m_out, UserChunk);
        put<qint32>(m_out, 0);
        if (const auto &onSaveNode = m_tree.streamHandlers().onSaveNode) {
            RecordWriter writer(m_out);
            onSaveNode(node, writer);
        }
        if (m_out.size() == userStart + ChunkHeaderSize)
            m_out.truncate(userStart); // nothing written: no user chunk at all
        else
            endChunk(m_out, userStart);

        if (const QString &caption = node.caption(); !caption.isEmpty()) {
            if (caption.size() > LargestField / 2)
                failWrite();
            char *at = grow(m_out, ChunkHeaderSize + 2 * caption.size());
            store<qint32>(at, CaptionChunk);
            store<qint32>(at, qint32(2 * caption.size()));
            storeUtf16(at, caption);
        }
        endChunk(m_out, frame.nodeStart);
    }

    NodeTree &m_tree;
    QByteArray &m_out;
    std::vector<Frame> m_stack;
};

// The bytes a load reads: a whole stream in memory, or a device read piece by piece as the
// loader gets to them. From a device only a window around the position is held, so a file is
// never read into memory as a whole, and sizes that a damaged file claims allocate nothing
// beyond the bytes that are really there.
class Source
{
public:
    explicit Source(QByteArrayView stream)
        : m_view(stream)
    { }
    // A device that knows its size (a file) has no bytes beyond it: a size claimed past its end
    // is found at once, before anything is read or allocated for it. A size of 0 is not trusted
    // (files under /proc tell it and still have bytes); an empty file ends at once anyway.
    explicit Source(QIODevice &device)
        : m_device(&device)
        , m_end(device.isSequential() || device.size() <= 0
                    ? -1
                    : qMax<qint64>(device.size() - device.pos(), 0))
    { }

    qsizetype pos() const { return m_pos; }

    // Whether `bytes` more bytes follow the position; reads them from the device when needed.
    bool has(qsizetype bytes)
    {
        if (bytes <= held())
            return true;
        if (m_end >= 0 && bytes > m_end - m_pos)
            return false;
        return m_device && pull(bytes);
    }
    // The bytes at the position; as many as has() confirmed.
    const char *data() const { return m_view.data() + (m_pos - m_viewStart); }
    void advance(qsizetype bytes) { m_pos += bytes; }

    template<class T>
    T take()
    {
        const T value = get<T>(data());
        m_pos += qsizetype(sizeof(T));
        return value;
    }

    // Passes over `bytes` bytes without keeping them; false when the stream ends first.
    bool skip(qsizetype bytes)
    {
        if (bytes <= held() || !m_device) {
            if (bytes > held())
                return false;
            m_pos += bytes;
            return true;
        }
        if (m_end >= 0 && bytes > m_end - m_pos)
            return false;
        bytes -= held();
        m_pos += held();
        dropHeld();
        const qint64 skipped = m_device->skip(bytes);
        if (skipped < 0)
            fail(Failure::ReadError);
        m_pos += qsizetype(skipped);
        m_viewStart = m_pos;
        return skipped == bytes;
    }

private:
    // Read ahead in pieces of this size; a claimed size is only ever met with bytes read.
    static constexpr qsizetype ReadAhead = 64 * 1024;
    static constexpr qsizetype LargestPiece = 1024 * 1024;

    qsizetype held() const { return m_viewStart + m_view.size() - m_pos; }

    void dropHeld()
    {
        m_buffer.remove(0, m_pos - m_viewStart);
        m_viewStart = m_pos;
        m_view = m_buffer;
    }

    bool pull(qsizetype bytes)
    {
        dropHeld();
        while (m_buffer.size() < bytes) {
            const qsizetype missing = bytes - m_buffer.size();
            const qsizetype piece = qMin(qMax(missing, ReadAhead), LargestPiece);
            const qsizetype at = m_buffer.size();
            if (m_buffer.capacity() < at + piece)
                m_buffer.reserve(qMax(2 * m_buffer.capacity(), at + piece)); // a long chunk
            m_buffer.resize(at + piece);
            const qint64 got = m_device->read(m_buffer.data() + at, piece);
            m_buffer.truncate(at + qMax<qint64>(got, 0));
            m_view = m_buffer;
            if (got < 0)
                fail(Failure::ReadError);
            if (got == 0)
                return false;
        }
        return true;
    }

    QIODevice *m_device = nullptr;
    qsizetype m_end = -1; // stream position of the device's end, -1 when it is not known
    QByteArray m_buffer; // from a device: the bytes held, starting at m_viewStart
    QByteArrayView m_view; // the bytes held: the whole stream, or m_buffer
    qsizetype m_viewStart = 0; // stream position of m_view's first byte
    qsizetype m_pos = 0;
};

// Reads node chunks without recursion. A stream that ends early is reported deterministically:
// when a node's own chunk header (its anchor) is cut short, "A node's anchor chunk is missing"
// (2005), since the node chunk is not there; when anything inside a node is cut short (a
// sub-chunk header, the fixed base bytes, a record, a caption or a skipped body), "Unexpected
// data after node's end position" (2006), since the node's content does not reach its end.
// Nothing is ever read past the end of the stream.
class Loader
{
public:
    Loader(NodeTree &tree, Source &source, quint16 version)
        : m_tree(tree)
        , m_source(source)
        , m_version(version)
    { }

    void readNode(TreeNode &top)
    {
        m_stack.clear();
        beginNode(top);
        while (!m_stack.empty()) {
            Frame &frame = m_stack.back();
            if (frame.childrenLeft > 0) {
                // Each child is appended before its chunk is read, so a failure inside it
                // leaves the half-read child in place.
                --frame.childrenLeft;
                beginNode(*m_tree.appendNode(frame.node));
                continue;
            }
            if (m_source.pos() < frame.end) {
                readSubChunk(frame);
                continue;
            }
            if (m_source.pos() != frame.end)
                fail(Failure::UnexpectedData);
            m_stack.pop_back();
        }
    }

private:
    struct Frame
    {
        TreeNode *node;
        qsizetype end;
        quint32 childrenLeft;
    };

    bool has(qsizetype bytes) { return m_source.has(bytes); }

    template<class T>
    T take()
    {
        return m_source.take<T>();
    }

    void beginNode(TreeNode &node)
    {
        if (!has(ChunkHeaderSize))
            fail(Failure::AnchorMissing);
        const qint32 type = take<qint32>();
        const qint32 size = take<qint32>();
        if (type != NodeChunk)
            fail(Failure::AnchorMissing);
        // A negative size puts the end before the body: the end check fails at once.
        m_stack.push_back({&node, m_source.pos() + size, 0});
    }

    void readSubChunk(Frame &frame)
    {
        if (!has(ChunkHeaderSize))
            fail(Failure::UnexpectedData);
        const qint32 type = take<qint32>();
        const qint32 size = take<qint32>();
        TreeNode &node = *frame.node;

        if (type == UserChunk && size <= 0)
            return; // an empty record is passed over
        // Any other negative size would move backwards (and could loop forever).
        if (size < 0)
            fail(Failure::UnexpectedData);

        if (type == BaseChunk) {
            // The base chunk's size also counts the children that follow; it is not used.
            readBase(frame);
            return;
        }
        if (type != UserChunk && type != CaptionChunk) {
            if (!m_source.skip(size))
                fail(Failure::UnexpectedData);
            return;
        }
        if (!has(size))
            fail(Failure::UnexpectedData);
        const char *body = m_source.data();
        if (type == UserChunk) {
            if (const auto &onLoadNode = m_tree.streamHandlers().onLoadNode) {
                RecordReader reader(QByteArrayView(body, size));
                onLoadNode(node, reader);
            }
        } else {
            // An odd last byte belongs to no code unit and is dropped.
            const QString caption = getUtf16(body, size / 2);
            node.setCaption(caption);
            if (const auto &onNewText = m_tree.streamHandlers().onNewText)
                onNewText(node, caption);
        }
        // Whatever a record handler read, the next chunk starts right after this body.
        m_source.advance(size);
    }

    void readBase(Frame &frame)
    {
        if (!has(m_version == CurrentVersion ? BaseSize : OldBaseSize))
            fail(Failure::UnexpectedData);
        TreeNode &node = *frame.node;
        const quint32 childCount = take<quint32>();
        node.setNodeHeight(quint16(take<quint32>()));
        quint16 states;
        if (m_version == CurrentVersion) {
            states = take<quint16>();
        } else {
            states = take<quint8>();
            if (states & NodeState::Visible)
                states |= NodeState::Selected;
            states |= NodeState::Visible;
        }
        // No tree of the program allows several selected nodes.
        states &= quint16(~NodeState::Selected);
        // A second base chunk in the same node must not hide the children already read.
        if (node.childCount() > 0)
            states |= NodeState::HasChildren;
        node.setStates(states);
        node.setAlign(take<quint8>());
        node.setCheckState(CheckState(take<quint8>()));
        node.setCheckType(CheckType(take<quint8>()));
        if (m_version == CurrentVersion)
            take<quint32>(); // reserved
        // No reserve(): the count comes from the stream. Every child needs its own chunk, so
        // a huge count ends at the end of the stream.
        frame.childrenLeft = childCount;
    }

    NodeTree &m_tree;
    Source &m_source;
    quint16 m_version;
    std::vector<Frame> m_stack;
};

} // namespace

TreeStreamError::TreeStreamError(QString message, int helpContext)
    : Error(std::move(message))
    , m_helpContext(helpContext)
{ }

void RecordWriter::writeString(QStringView text)
{
    if (text.size() > LargestField / 2)
        failWrite();
    char *at = grow(m_out, 4 + 2 * text.size() + 1);
    store<qint32>(at, qint32(text.size()));
    storeUtf16(at, text);
    *at = 0; // the low byte of the terminating zero code unit
}

void RecordWriter::writeInteger(qint32 value)
{
    put<qint32>(m_out, value);
}

void RecordWriter::writeFlag(bool value)
{
    writeByte(value ? 1 : 0);
}

void RecordWriter::writeByte(quint8 value)
{
    put<quint8>(m_out, value);
}

void RecordReader::need(qsizetype bytes) const
{
    if (bytes < 0 || bytes > remaining())
        fail(Failure::ReadError);
}

QString RecordReader::readString()
{
    const qint32 length = readInteger();
    // Checked before anything is allocated: 2L code unit bytes and the terminator byte.
    need(length < 0 ? -1 : 2 * qsizetype(length) + 1);
    QString text = getUtf16(m_data.data() + m_pos, length);
    m_pos += 2 * qsizetype(length) + 1;
    return text;
}

qint32 RecordReader::readInteger()
{
    need(4);
    const qint32 value = get<qint32>(m_data.data() + m_pos);
    m_pos += 4;
    return value;
}

bool RecordReader::readFlag()
{
    return readByte() != 0;
}

quint8 RecordReader::readByte()
{
    need(1);
    return quint8(m_data[m_pos++]);
}

void saveToStream(NodeTree &tree, QByteArray &stream)
{
    const qsizetype start = stream.size();
    try {
        put<quint16>(stream, MagicFirst);
        put<quint16>(stream, u'V');
        put<quint16>(stream, u'T');
        put<quint16>(stream, CurrentVersion);
        put<quint16>(stream, u' ');
        put<quint16>(stream, MagicLast);
        put<quint32>(stream, quint32(tree.topLevelCount()));
        Writer writer(tree, stream);
        for (int i = 0; i < tree.topLevelCount(); ++i)
            writer.writeNode(*tree.topLevelNode(i));
    } catch (...) {
        stream.truncate(start);
        throw;
    }
}

QByteArray saveToStream(NodeTree &tree)
{
    QByteArray stream;
    saveToStream(tree, stream);
    return stream;
}

namespace {

qsizetype load(NodeTree &tree, Source &source)
{
    tree.clear();
    // Whatever cannot be allocated while the tree is read (a record or a caption larger than
    // memory) is a damaged stream like any other: the nodes read so far stay.
    try {
        if (!source.has(MagicSize))
            fail(Failure::NotEnoughData);
        const auto unit = [&](int i) { return get<quint16>(source.data() + 2 * i); };
        // The version (unit 3) and the blank (unit 4) are not part of the signature.
        if (unit(0) != MagicFirst || unit(1) != u'V' || unit(2) != u'T' || unit(5) != MagicLast)
            fail(Failure::WrongFormat);
        const quint16 version = unit(3);
        if (version > CurrentVersion)
            fail(Failure::UnknownVersion);
        source.advance(MagicSize);

        quint32 count = UncountedNodes;
        if (version == CurrentVersion) {
            if (!source.has(4))
                fail(Failure::ReadError);
            count = source.take<quint32>();
        }
        // A count larger than the chunks present loads what is there; bytes after the last
        // counted node are not read.
        Loader loader(tree, source, version);
        while (count != 0 && source.has(1)) {
            --count;
            loader.readNode(*tree.appendNode(nullptr));
        }
    } catch (const std::bad_alloc &) {
        fail(Failure::ReadError);
    }
    return source.pos();
}

} // namespace

qsizetype loadFromStream(NodeTree &tree, QByteArrayView stream)
{
    Source source(stream);
    return load(tree, source);
}

qsizetype loadFromDevice(NodeTree &tree, QIODevice &device)
{
    Source source(device);
    return load(tree, source);
}

void saveToFile(NodeTree &tree, const QString &fileName)
{
    const QByteArray bytes = saveToStream(tree);
    const QString reason = writeFileAtomically(fileName, bytes);
    if (!reason.isEmpty())
        throw TreeStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason),
                              0);
}

namespace {

void openTreeFile(const QString &fileName, QFile &file)
{
    const ReadRefusal refusal = openForReading(fileName, file, MaxTreeFileSize);
    if (refusal.refused())
        throw TreeStreamError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, refusal.reason), 0);
}

} // namespace

void checkTreeFile(const QString &fileName)
{
    QFile file;
    openTreeFile(fileName, file);
}

void loadFromFile(NodeTree &tree, const QString &fileName)
{
    QFile file;
    openTreeFile(fileName, file);
    loadFromDevice(tree, file);
}

void copyTree(NodeTree &source, NodeTree &target)
{
    const QByteArray stream = saveToStream(source);
    loadFromStream(target, stream);
}

} // namespace quillon
