#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace quillon {

// Writes the whole file through a temporary file in the same folder that replaces the target
// only when every byte is on disk, so a failed write (disk full, no permission) never leaves a
// truncated or half-written file. Returns an empty string on success, else the system's reason;
// callers put the reason into their own message.
QString writeFileAtomically(const QString &path, QByteArrayView data);

// Saves a file the user edits. Replaces it atomically as writeFileAtomically() does, except when
// the replacement cannot be made (no file can be created in the file's folder, while the file
// itself may be written) or would make it another file (it belongs to another user or group, or
// has further hard links): then the bytes, complete in data, are written over the existing file,
// which is cut to their length afterwards. Such a write cannot be atomic, so a whole copy of data
// is written and synced first, beside the file as "<name>.saving~" (or "<name>.saving-<n>~", the
// first name not taken), or in keptCopyFolder() where the file's folder takes no new file; it is
// removed once the file is written and synced, and left for the user after a crash. The room for
// the bytes is reserved (on a file system that cannot reserve, taken by writing their part past
// the old length) before a byte of the old text is touched: where it cannot be had (a full disk,
// a size limit), or no copy can be kept, the file is left as it was and the reason says so. A
// failure after that leaves the copy and names it. Returns an empty string or the reason.
QString writeFileKeepingIdentity(const QString &path, QByteArrayView data);

// For tests: makes the commits of the atomic replaces that follow fail after every byte was
// written, as a disk error or a target that can no longer be replaced would. syncError stands
// for the error of the sync to the disk (0: the real sync); beforeRename runs just before the
// temporary file is renamed into place, with the target's path.
struct CommitFaultsForTesting
{
    int syncError = 0;
    std::function<void(const QString &path)> beforeRename;
};
void setCommitFaultsForTesting(CommitFaultsForTesting faults);

// Where writeFileKeepingIdentity() keeps its copy when the file's folder takes no new file: the
// user's data folder, $XDG_DATA_HOME/Quillon (~/.local/share/Quillon when that is not set).
QString keptCopyFolder();

// For tests: stands in for parts of the in-place writes that follow. reserve replaces the
// reservation of the room for length bytes from the file's start and returns 0 or its error
// (EOPNOTSUPP: a file system that cannot reserve); it may change the file before it fails, as a
// reservation that fails part-way does. beforeWrite runs before each piece of the new text is
// written to the file, with the piece's offset, and returns 0 or an error the write then fails
// with; it may also end the process, as a crash would. namedCopy makes the copy as on a file
// system without unnamed files: named from the start.
struct InPlaceFaultsForTesting
{
    std::function<int(int fd, qint64 length)> reserve;
    std::function<int(qint64 offset)> beforeWrite;
    bool namedCopy = false;
};
void setInPlaceFaultsForTesting(InPlaceFaultsForTesting faults);

} // namespace quillon
