#include "main/RecentFileList.h"

#include <QFile>

#include <optional>

#include <sys/stat.h>

namespace quillon {

namespace {

struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileId &, const FileId &) = default;
};

// The file a path reaches (through symbolic links, "." and ".."), or none when it reaches none.
std::optional<FileId> fileId(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileId {status.st_dev, status.st_ino};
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
    // Two spellings name one file when they are equal, or when both reach an existing file with
    // the same device and inode (through symbolic links, "." and "..", or hard links). The new
    // path is looked up once, and the entries only when it reaches a file.
    const std::optional<FileId> file = fileId(path);
    for (qsizetype at = 0; at < m_paths.size(); ++at) {
        if (m_paths[at] == path || (file && at < FilesCompared && fileId(m_paths[at]) == file)) {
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
