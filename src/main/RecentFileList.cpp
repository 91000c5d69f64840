#include "main/RecentFileList.h"

#include <QFile>

#include <sys/stat.h>

namespace quillon {

namespace {

// Two spellings name one file when they are equal, or when both reach an existing file with the
// same device and inode (through symbolic links, "." and "..", or hard links).
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

} // namespace

void RecentFileList::addToTop(const QString &path)
{
    if (path.isEmpty())
        return;
    m_paths.prepend(path);
    if (m_paths.size() > Limit)
        m_paths.removeAt(Limit);
}

void RecentFileList::add(const QString &path)
{
    // Only the first entry of the same file goes: a list kept at most once per file has no other.
    for (qsizetype at = 0; at < m_paths.size(); ++at) {
        if (sameFile(m_paths[at], path)) {
            m_paths.removeAt(at);
            break;
        }
    }
    addToTop(path);
}

void RecentFileList::moveToTop(int index)
{
    if (index < 0 || index >= m_paths.size())
        return;
    const QString path = m_paths.takeAt(index);
    addToTop(path);
}

void RecentFileList::removeAt(int index)
{
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}

} // namespace quillon
