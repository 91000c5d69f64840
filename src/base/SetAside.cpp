#include "base/SetAside.h"

#include "base/Error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quillon {

namespace {

bool noReplaceUnsupported = false;

// Moves from to the name to unless anything stands there. Returns 0, EEXIST when the name is
// taken, or the system's error. Where the file system takes no flags on a rename, a second name
// is made for the file instead, which fails as well where anything stands, and the first dropped;
// linkInstead remembers that for the names that follow.
int renameNoReplace(const QByteArray &from, const QByteArray &to, bool &linkInstead)
{
    if (!linkInstead) {
        int error = EINVAL;
        if (!noReplaceUnsupported) {
            if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
                == 0)
                return 0;
            error = errno;
        }
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
            return error;
        linkInstead = true;
    }
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    // Gone meanwhile: the file is under the new name all the same.
    if (::unlink(from.constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        ::unlink(to.constData());
        return error;
    }
    return 0;
}

} // namespace

QString asideName(const QString &path, int index)
{
    const QString name = path + QStringLiteral(".bak");
    return index == 0 ? name : name + QString::number(index);
}

QString firstFreeAsideName(const QString &path)
{
    for (int index = 0; index < AsideNameCount; ++index) {
        const QString name = asideName(path, index);
        struct stat status;
        if (::lstat(QFile::encodeName(name).constData(), &status) != 0 && errno == ENOENT)
            return name;
    }
    return {};
}

QString setFileAside(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    bool linkInstead = false;
    for (int index = 0; index < AsideNameCount; ++index) {
        const QString name = asideName(path, index);
        const int error = renameNoReplace(from, QFile::encodeName(name), linkInstead);
        if (error == 0)
            return name;
        if (error != EEXIST)
            throw Error(QStringLiteral("Cannot rename file \"%1\" to \"%2\". %3")
                            .arg(path, name, qt_error_string(error)));
    }
    throw Error(QStringLiteral("Cannot rename file \"%1\": the names \"%2\" to \"%3\" are all "
                               "taken. Move some of them away.")
                    .arg(path, asideName(path, 0), asideName(path, AsideNameCount - 1)));
}

void setNoReplaceRenameUnsupportedForTesting(bool unsupported)
{
    noReplaceUnsupported = unsupported;
}

} // namespace quillon
