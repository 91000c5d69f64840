#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reading a file that the user or the disk hands over: a script, a settings file, a tree file, a
// highlighter. Such a path may name a FIFO (a read waits for a writer forever), a device such as
// /dev/zero (a read never ends) or a sparse file of a size no program wrote. Every reader of
// such a file goes through here.
namespace quillon {

// The largest file that is read. The editor keeps a script's text in UTF-8 with int positions
// (up to three bytes for each byte of the file) besides the copies made while it is read and
// decoded: far beyond any script, settings or tree file, and far below what would exhaust memory.
inline constexpr qsizetype MaxReadFileSize = 256 * 1024 * 1024;

// The reason given for a path that names something other than a regular file or a folder (a FIFO,
// a device, a socket): it is neither read nor written over.
QString notRegularFileReason();

// Why a file was not opened or read; empty when it was.
struct ReadRefusal
{
    QString reason; // the system's reason, or why the file is not read
    bool missing = false; // nothing is there under that name (the reason says so too)

    bool refused() const { return !reason.isEmpty(); }
};

// Opens the file for reading without blocking and looks at what was opened before a byte is
// read: only a regular file of at most maxSize bytes is kept open in file (read-only,
// unbuffered, the descriptor owned by file). Otherwise file stays closed and the refusal says
// why: a folder, "It is not a regular file." (FIFO, device, socket), a file too large, or
// whatever the system said.
ReadRefusal openForReading(const QString &path, QFile &file, qsizetype maxSize = MaxReadFileSize);

// Reads the whole file after openForReading(). The bytes read never pass maxSize, also when the
// file grows while it is read or tells no size (those under /proc). On a refusal the bytes are
// empty.
struct FileBytes
{
    QByteArray bytes;
    ReadRefusal refusal;
};
FileBytes readWholeFile(const QString &path, qsizetype maxSize = MaxReadFileSize);

} // namespace quillon
