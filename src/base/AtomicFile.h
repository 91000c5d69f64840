#pragma once

#include <QByteArrayView>
#include <QString>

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
// which is cut to their length afterwards. Returns an empty string or the system's reason.
QString writeFileKeepingIdentity(const QString &path, QByteArrayView data);

} // namespace quillon
