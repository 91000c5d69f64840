#include "base/GuardedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace quillon {

namespace {

ReadRefusal refusal(int error)
{
    return {qt_error_string(error), error == ENOENT};
}

} // namespace

QString notRegularFileReason()
{
    return QStringLiteral("It is not a regular file.");
}

ReadRefusal openForReading(const QString &path, QFile &file, qsizetype maxSize)
{
    if (path.isEmpty())
        return refusal(ENOENT);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The checks are
    // made on what was opened, so the path cannot be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refusal(errno);
    struct stat status;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    else if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {notRegularFileReason(), false};
    } else if (status.st_size > maxSize)
        error = EFBIG;
    if (error != 0) {
        ::close(fd);
        return refusal(error);
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {file.errorString(), false};
    }
    return {};
}

FileBytes readWholeFile(const QString &path, qsizetype maxSize)
{
    FileBytes result;
    QFile file;
    result.refusal = openForReading(path, file, maxSize);
    if (result.refusal.refused())
        return result;
    QByteArray &bytes = result.bytes;
    try {
        // The size told is read in one piece, then one byte more shows the end without growing
        // the buffer past it (growing copies the whole file). Beyond that, in pieces and never
        // past the limit: the size told may be 0 (files under /proc) or grow.
        const qsizetype told = qsizetype(file.size());
        bytes.reserve(told + 1);
        constexpr qsizetype Piece = 64 * 1024;
        for (;;) {
            const qsizetype at = bytes.size();
            const qsizetype piece = at < told ? told - at : at == told ? 1 : Piece;
            const qsizetype want = qMin(piece, maxSize + 1 - at);
            bytes.resize(at + want);
            const qint64 got = file.read(bytes.data() + at, want);
            if (got < 0) {
                result.refusal = {file.errorString(), false};
                break;
            }
            bytes.truncate(at + qsizetype(got));
            if (got == 0)
                break;
            if (bytes.size() > maxSize) {
                result.refusal = refusal(EFBIG);
                break;
            }
        }
    } catch (const std::bad_alloc &) {
        result.refusal = refusal(ENOMEM);
    }
    if (result.refusal.refused())
        result.bytes = QByteArray();
    return result;
}

} // namespace quillon
