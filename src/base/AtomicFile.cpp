#include "base/AtomicFile.h"

#include "base/GuardedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace quillon {

namespace {

CommitFaultsForTesting commitFaults;
InPlaceFaultsForTesting inPlaceFaults;

// 0 or the error of the sync to the disk.
int syncFile(int fd)
{
    int synced;
    do
        synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    return synced == 0 ? 0 : errno;
}

// syncFile() for the atomic replace, which a test may make fail.
int syncToDisk(int fd)
{
    return commitFaults.syncError != 0 ? commitFaults.syncError : syncFile(fd);
}

// The reason for a save that did not touch the file, saying so: an in-place write that fails
// otherwise leaves it damaged, and the user must know which of the two happened.
QString keptAsItWas(int error)
{
    return qt_error_string(error) + QStringLiteral(". The file was left as it was.");
}

// Writes bytes [from, to) of data at the same offsets of the file. 0 or the error.
int writeRange(int fd, QByteArrayView data, qsizetype from, qsizetype to)
{
    while (from < to) {
        const ssize_t written = ::pwrite(fd, data.data() + from, size_t(to - from), from);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        from += qsizetype(written);
    }
    return 0;
}

// writeRange() for the file written in place, in pieces, between which a test may step in.
int writeOverFile(int fd, QByteArrayView data, qsizetype from, qsizetype to)
{
    constexpr qsizetype piece = qsizetype(1) << 20;
    for (; from < to; from += piece) {
        if (inPlaceFaults.beforeWrite) {
            if (const int error = inPlaceFaults.beforeWrite(from); error != 0)
                return error;
        }
        if (const int error = writeRange(fd, data, from, std::min(to, from + piece)); error != 0)
            return error;
    }
    return 0;
}

// 0 or the error of the sync; a file system that cannot sync (EINVAL) has nothing to wait for.
int syncInPlace(int fd)
{
    const int error = syncFile(fd);
    return error == EINVAL ? 0 : error;
}

// A whole copy of the text being saved, kept across an in-place write. The copy holds the new
// text rather than the old one: a crash in the middle leaves the file part new and part old, and
// takes the unsaved editor text with it, so the new text is what would be lost; the old text is
// only the last save.
struct KeptCopy
{
    QString path;
    int error = 0; // why no copy could be kept
};

// Gives the copy the first of "<name>.saving~", "<name>.saving-2~", ... in folder that take()
// takes (0, or its error; EEXIST for a name in use), so that neither a user's file nor the copy
// of an earlier crash is overwritten. 0 or the error.
int takeFreeName(const QString &folder, const QString &name, QString &path,
                 const std::function<int(const QByteArray &candidate)> &take)
{
    int error = EEXIST;
    for (int n = 1; n <= 100 && error == EEXIST; ++n) {
        path = QDir(folder).filePath(n == 1 ? name + QStringLiteral(".saving~")
                                            : QStringLiteral("%1.saving-%2~").arg(name).arg(n));
        error = take(QFile::encodeName(path));
    }
    return error;
}

// 0 or the error of writing data to the new file and syncing it.
int fillCopy(int fd, QByteArrayView data)
{
    const int error = writeRange(fd, data, 0, data.size());
    return error != 0 ? error : syncInPlace(fd);
}

// Syncs the folder's entries, so that the copy's name is on the disk too. A folder that may be
// written but not read (a drop box) cannot be opened for it: the name is then on the disk after
// the system's next write-back. 0 or the error.
int syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int error = syncInPlace(fd);
    ::close(fd);
    return error;
}

// Writes and syncs a copy of data in folder, readable by its owner alone (it may be a private
// script). It is written as a file without a name, named once it is whole, so that a crash
// before leaves none; on a file system without such files (NFS, FUSE mounts) it is named from
// the start.
KeptCopy copyInFolder(const QString &folder, const QString &name, QByteArrayView data)
{
    const QByteArray folderName = QFile::encodeName(folder);
    KeptCopy copy;
    int fd = inPlaceFaults.namedCopy
        ? -1
        : ::open(folderName.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        copy.error = fillCopy(fd, data);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (copy.error == 0) {
            copy.error = takeFreeName(folder, name, copy.path, [&](const QByteArray &candidate) {
                return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(),
                                AT_SYMLINK_FOLLOW)
                        == 0
                    ? 0
                    : errno;
            });
        }
        ::close(fd);
    } else {
        copy.error = inPlaceFaults.namedCopy ? EOPNOTSUPP : errno;
        if (copy.error != EOPNOTSUPP && copy.error != EISDIR && copy.error != EINVAL)
            return copy;
        copy.error = takeFreeName(folder, name, copy.path, [&](const QByteArray &candidate) {
            fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return fd < 0 ? errno : 0;
        });
        if (copy.error != 0)
            return copy;
        copy.error = fillCopy(fd, data);
        if (::close(fd) != 0 && copy.error == 0)
            copy.error = errno;
        if (copy.error != 0)
            ::unlink(QFile::encodeName(copy.path).constData());
    }
    if (copy.error == 0) {
        copy.error = syncFolder(folderName);
        if (copy.error != 0)
            ::unlink(QFile::encodeName(copy.path).constData());
    }
    return copy;
}

// Writes and syncs the copy of data for the file at path: beside it, or in keptCopyFolder() where
// its folder takes no new file (which is one reason to write in place).
KeptCopy keepCopy(const QString &path, QByteArrayView data)
{
    const QFileInfo file(path);
    KeptCopy copy = copyInFolder(file.absolutePath(), file.fileName(), data);
    if (copy.error != EACCES && copy.error != EPERM && copy.error != EROFS)
        return copy;
    const QString folder = keptCopyFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return copy; // with the reason of the file's folder
    return copyInFolder(folder, file.fileName(), data);
}

// Reserves the room for the first length bytes of the file: 0 or the error. fallocate(2) is
// called itself: where the file system cannot reserve, glibc's posix_fallocate falls back to
// writing into every block, which fails on a file opened for writing only.
int reserveRoom(int fd, off_t length)
{
    if (inPlaceFaults.reserve)
        return inPlaceFaults.reserve(fd, length);
    int reserved;
    do
        reserved = ::fallocate(fd, 0, 0, length);
    while (reserved != 0 && errno == EINTR);
    return reserved == 0 ? 0 : errno;
}

// Makes sure of the room on a file system that cannot reserve it (NFS version 3, FUSE mounts,
// ext2) by taking it: the part of the new text past the old length is written first, which
// touches no old byte. Overwriting old bytes takes no new room there, except where the file has
// holes: the free room must cover them. What this cannot know is a file system that needs new
// room to overwrite a block (a server's copy-on-write disk): a write that fails there later
// leaves the kept copy. 0 or the error; on an error the file may have grown.
int takeRoomByWriting(int fd, QByteArrayView data, const struct stat &status)
{
    const qint64 oldLength = status.st_size;
    if (data.size() > oldLength) {
        if (const int error = writeOverFile(fd, data, qsizetype(oldLength), data.size());
            error != 0)
            return error;
    }
    const qint64 holes = std::min<qint64>(std::min<qint64>(oldLength, data.size()),
                                          oldLength - qint64(status.st_blocks) * 512);
    struct statvfs room;
    if (holes <= 0 || ::fstatvfs(fd, &room) != 0 || room.f_blocks == 0)
        return 0; // nothing to cover, or a file system that does not tell its room
    return qint64(room.f_bavail) * qint64(room.f_frsize) < holes ? ENOSPC : 0;
}

// The reason for a failure after the first old byte was written: the file may be damaged, the
// copy is whole.
QString writtenInPart(int error, const QString &copy)
{
    return qt_error_string(error)
        + QStringLiteral(". The file may hold only part of the new text; all of it is kept in "
                         "\"%1\".")
              .arg(QDir::toNativeSeparators(copy));
}

// Writes data over the file from its start and then cuts it to that length. Used only where the
// atomic replace cannot keep the file. Before a byte of the old text is touched, a copy of data
// is kept (keepCopy) and the room for the new length is reserved: a disk too full for either, or
// a size limit below it, leaves the file as it was and the save fails. Once reserved, the writes
// cannot run out of room part-way on a file system that allocates its blocks in place.
QString writeInPlace(const QString &path, QByteArrayView data)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return qt_error_string(error);
    }
    const KeptCopy copy = keepCopy(path, data);
    if (copy.error != 0) {
        ::close(fd);
        return keptAsItWas(copy.error);
    }
    const QByteArray copyName = QFile::encodeName(copy.path);
    // Over the whole new length, not only past the old one: a sparse file's holes take room once
    // written.
    int error = data.isEmpty() ? 0 : reserveRoom(fd, off_t(data.size()));
    // Where the room was taken by writing the end of the new text, that end is written.
    qsizetype toWrite = data.size();
    if (error == EOPNOTSUPP || error == ENOSYS) {
        error = takeRoomByWriting(fd, data, status);
        toWrite = std::min(toWrite, qsizetype(status.st_size));
    }
    if (error != 0) {
        // A reservation that failed part-way may have made the file longer. The old text is all
        // there: the copy is not needed.
        const int cut = ::ftruncate(fd, status.st_size) == 0 ? 0 : errno;
        ::close(fd);
        ::unlink(copyName.constData());
        if (cut != 0)
            return qt_error_string(error)
                + QStringLiteral(". The file keeps its old text, but bytes after it could not be "
                                 "cut off: %1.")
                      .arg(qt_error_string(cut));
        return keptAsItWas(error);
    }
    error = writeOverFile(fd, data, 0, toWrite);
    if (error == 0 && ::ftruncate(fd, off_t(data.size())) != 0)
        error = errno;
    if (error == 0)
        error = syncInPlace(fd);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return writtenInPart(error, copy.path);
    ::unlink(copyName.constData());
    return QString();
}

// The atomic replace. With fallBack set, a temporary file that cannot be made (the folder takes
// no new file) leaves the target untouched and returns nullopt instead of the reason.
std::optional<QString> replaceFile(const QString &path, QByteArrayView data, bool fallBack)
{
    // Unbuffered: bytes held in the buffer would only be written by commit(), which renames the
    // file into place even when that last write fails (a full disk, a size limit), so a save
    // that lost its end would look successful. Every write is checked here instead.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (fallBack)
            return std::nullopt;
        return file.errorString();
    }
    // A short write is followed by another, which gives the system's reason.
    for (qsizetype done = 0; done < data.size();) {
        const qint64 written = file.write(data.data() + done, data.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason.isEmpty() ? qt_error_string(EIO) : reason;
        }
        done += qsizetype(written);
    }
    // The commit ignores a failed sync of the bytes to the disk (a disk error, room that a network
    // file system finds missing only now): the file would be renamed into place as saved.
    if (const int error = syncToDisk(int(file.handle())); error != 0) {
        file.cancelWriting();
        return qt_error_string(error);
    }
    if (commitFaults.beforeRename)
        commitFaults.beforeRename(path);
    if (!file.commit()) {
        // Never "" for a failure: that would read as success.
        const QString reason = file.errorString();
        return reason.isEmpty() ? qt_error_string(EIO) : reason;
    }
    return QString();
}

// Why the target must not be replaced, or "": a FIFO, a device or a folder that stands under
// the name would otherwise become a regular file (or a write to it would wait or go nowhere).
// stat() follows a symbolic link: what matters is the file that is written. exists tells whether
// status describes it.
QString targetRefusal(const QByteArray &name, struct stat &status, bool &exists)
{
    exists = ::stat(name.constData(), &status) == 0;
    if (!exists)
        return {}; // a new file, or the write tells why not
    if (S_ISDIR(status.st_mode))
        return qt_error_string(EISDIR);
    if (!S_ISREG(status.st_mode))
        return notRegularFileReason();
    return {};
}

} // namespace

QString writeFileAtomically(const QString &path, QByteArrayView data)
{
    struct stat status;
    bool exists;
    if (QString refusal = targetRefusal(QFile::encodeName(path), status, exists);
        !refusal.isEmpty())
        return refusal;
    return *replaceFile(path, data, false);
}

QString writeFileKeepingIdentity(const QString &path, QByteArrayView data)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    bool exists;
    if (QString refusal = targetRefusal(name, status, exists); !refusal.isEmpty())
        return refusal;
    if (!exists)
        return *replaceFile(path, data, false);
    // A new file made by this process would belong to this user and stand alone: the other names
    // of a hard-linked file would keep the old text, and a file saved for another user (by root,
    // say) would no longer be theirs.
    if (status.st_nlink > 1 || status.st_uid != ::geteuid() || status.st_gid != ::getegid())
        return writeInPlace(path, data);
    // The folder may refuse a new file where the file itself may be written (a folder without
    // write permission, a shared folder): the file is saved as the user asked, in place. A write
    // that fails later (a full disk) keeps the old file as it was.
    if (std::optional<QString> reason = replaceFile(path, data, true))
        return *reason;
    return writeInPlace(path, data);
}

void setCommitFaultsForTesting(CommitFaultsForTesting faults)
{
    commitFaults = std::move(faults);
}

QString keptCopyFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Quillon");
}

void setInPlaceFaultsForTesting(InPlaceFaultsForTesting faults)
{
    inPlaceFaults = std::move(faults);
}

} // namespace quillon
