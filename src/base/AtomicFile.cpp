#include "base/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace quillon {

namespace {

// Writes data over the file from its start and then cuts it to that length. Used only where the
// atomic replace cannot keep the file: a failure part-way leaves a damaged file, which is why the
// bytes are all encoded before the file is touched and the file is not emptied first.
QString writeInPlace(const QString &path, QByteArrayView data)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    const char *at = data.data();
    qsizetype left = data.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        at += written;
        left -= written;
    }
    if (error == 0 && ::ftruncate(fd, off_t(data.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : qt_error_string(error);
}

// The atomic replace. With fallBack set, a temporary file that cannot be made (the folder takes
// no new file) leaves the target untouched and returns nullopt instead of the reason.
std::optional<QString> replaceFile(const QString &path, QByteArrayView data, bool fallBack)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (fallBack)
            return std::nullopt;
        return file.errorString();
    }
    if (file.write(data.data(), data.size()) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace

QString writeFileAtomically(const QString &path, QByteArrayView data)
{
    return *replaceFile(path, data, false);
}

QString writeFileKeepingIdentity(const QString &path, QByteArrayView data)
{
    // stat() follows a symbolic link: what matters is the file that is written.
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return writeFileAtomically(path, data);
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

} // namespace quillon
