#pragma once

#include <QByteArrayView>
#include <QString>

namespace quillon {

// Writes the whole file through a temporary file in the same folder that replaces the target
// only when every byte is on disk, so a failed write (disk full, no permission) never leaves a
// truncated or half-written file. Returns an empty string on success, else the system's reason;
// callers put the reason into their own message.
QString writeFileAtomically(const QString &path, QByteArrayView data);

} // namespace quillon
