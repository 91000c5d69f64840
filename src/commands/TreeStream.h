#pragma once

#include "base/Error.h"
#include "commands/NodeTree.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

// The tree stream: the binary container of the command database, the snippet files and the
// in-memory copies between trees. The stream holds the tree's structure, each node's state and
// caption; each tree writes and reads its own per-node record through its stream handlers
// (NodeTree::setStreamHandlers), following the record convention of RecordWriter/RecordReader.
namespace quillon {

// A failed load or save. The tree's own failures carry their help context (2002 to 2006);
// the stream's read error and the file errors carry 0.
class TreeStreamError : public Error
{
public:
    TreeStreamError(QString message, int helpContext);

    int helpContext() const noexcept { return m_helpContext; }

private:
    int m_helpContext;
};

// Appends the fields of a node record: a string is an i32 length in UTF-16 code units, the
// code units in UTF-16LE and one 0x00 byte; an integer is an i32; a flag is one byte 0 or 1.
class RecordWriter
{
public:
    explicit RecordWriter(QByteArray &out)
        : m_out(out)
    { }

    void writeString(QStringView text);
    void writeInteger(qint32 value);
    void writeFlag(bool value);
    void writeByte(quint8 value); // a flag kept as the byte it was read as

private:
    QByteArray &m_out;
};

// Reads the fields of one node record, never past the record's own bytes: a field that does
// not fit (a string length that is negative or larger than what is left, an integer or flag
// past the end) fails with "Stream read error" and allocates nothing.
class RecordReader
{
public:
    explicit RecordReader(QByteArrayView record)
        : m_data(record)
    { }

    QString readString();
    qint32 readInteger();
    bool readFlag();
    quint8 readByte();

    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos == m_data.size(); }

private:
    void need(qsizetype bytes) const;

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// Appends the whole tree (version 2) to stream. Nodes that were never initialized are
// initialized first (onInitNode), so saving may change the tree. If a handler throws, the
// stream is restored to its old length. What does not fit its 32-bit field (a chunk, a caption
// or a string of 2 GiB or more) fails with "Stream write error" in the same way, so a stream
// that was written is never damaged.
void saveToStream(NodeTree &tree, QByteArray &stream);
QByteArray saveToStream(NodeTree &tree);

// Replaces the content of tree with the stream. The tree is cleared first, before the header
// is checked; on a failure inside the nodes the tree keeps every node read so far, the node
// being read included with what was read of it. Returns the number of bytes read: bytes after
// the last counted node are left alone. Throws TreeStreamError, also when memory runs out.
qsizetype loadFromStream(NodeTree &tree, QByteArrayView stream);

// The same from a device, read from its current position only as far as the load gets: never
// past the last counted node, and no more into memory at a time than the chunk being read needs.
// On a device that knows its size (a file), a size that claims more than the bytes left is
// damage found before anything is read or allocated for it. A device that fails to read fails
// with "Stream read error".
qsizetype loadFromDevice(NodeTree &tree, QIODevice &device);

// Writes the whole tree to a file, replacing it only once every byte is written.
// Fails with "Cannot create file "<name>". <reason>".
void saveToFile(NodeTree &tree, const QString &fileName);
// The largest tree file that is loaded: far beyond the shipped command list with its
// descriptions or thousands of snippets, and the whole tree is held in memory.
inline constexpr qsizetype MaxTreeFileSize = 64 * 1024 * 1024;

// Loads the file as loadFromDevice() does. A file that cannot be opened, or that is refused
// before a byte is read (openForReading: a FIFO, a device, a folder, larger than
// MaxTreeFileSize), fails with "Cannot open file "<name>". <reason>" and leaves the tree
// untouched.
void loadFromFile(NodeTree &tree, const QString &fileName);
// Fails as loadFromFile() does when the file would be refused before a byte of it is read, so
// that a window can say so before it starts to replace what it shows.
void checkTreeFile(const QString &fileName);

// Copies a whole tree into another through one memory stream: source saved with its
// handlers, target loaded with its own. Both must agree on the record.
void copyTree(NodeTree &source, NodeTree &target);

} // namespace quillon
