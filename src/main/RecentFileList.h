#pragma once

#include "main/WindowHooks.h"

#include <QStringList>

namespace quillon {

// The recent files as the program keeps them: full paths, newest first, at most ten once one is
// added (a longer list read from the settings is kept whole; each addition then drops the
// eleventh entry, so it keeps its length). Entries are compared as files: two spellings of one
// file (a symbolic link, "..", a hard link) are one entry, while two names that differ in letter
// case are two files. Paths of files that do not exist are compared as written, and so are the
// entries after the first FilesCompared of a longer list.
class RecentFileList : public RecentFiles
{
public:
    static constexpr int Limit = 10;
    // Each entry compared as a file costs a look-up in the file system (about a microsecond): a
    // list of hundreds of thousands, written by hand, would hold up every open for a quarter of a
    // second. The menus show no more entries than this either.
    static constexpr int FilesCompared = 1000;

    void add(const QString &path) override;
    QStringList paths() const override { return m_paths; }
    void moveToTop(int index) override;
    void removeAt(int index) override;

    // Puts the path on top without looking for the same file (an empty path adds nothing).
    void addToTop(const QString &path);
    void setPaths(const QStringList &paths) { m_paths = paths; }

private:
    QStringList m_paths;
};

} // namespace quillon
