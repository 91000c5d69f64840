/*
 * Reads a chosen tree file into a scratch tree so that a failed load never touches the real tree,
 * and renames a file that failed to load once, just before it is first written over.
 */
#include "commands/TreeFiles.h"

#include "base/SetAside.h"
#include "commands/NodeTree.h"
#include "commands/TreeStream.h"

#include <QFileInfo>

#include <utility>

namespace quillon {

void loadFileReplacing(NodeTree &target, NodeTree &scratch, const QString &path)
{
    // A throw here leaves target as it was; adoptNodes runs only once the whole file has loaded.
    loadFromFile(scratch, path);
    target.adoptNodes(scratch);
}

DamagedFileKeeper::DamagedFileKeeper(QString fileName)
    : m_fileName(std::move(fileName))
{ }

QString DamagedFileKeeper::forecast(QStringView what) const
{
    const QString name = firstFreeAsideName(m_fileName);
    // An empty name means that every aside name, from index 0 to AsideNameCount - 1, is taken.
    if (name.isEmpty())
        return QStringLiteral("The damaged file cannot be kept: the names \"%1\" to \"%2\" are "
                              "all taken. The %3 cannot be saved until one of them is free.")
            .arg(asideName(m_fileName, 0), asideName(m_fileName, AsideNameCount - 1), what);
    return QStringLiteral("The damaged file will be kept as \"%1\" when the %2 are next saved.")
        .arg(name, what);
}

void DamagedFileKeeper::setAsideBeforeWrite()
{
    if (!m_damaged)
        return;
    // A file that is gone by now is not renamed and gives no notice; the mark is cleared only
    // after a rename that did not throw.
    if (QFileInfo::exists(m_fileName)) {
        const QString keptAs = setFileAside(m_fileName);
        m_notice = QStringLiteral("The file \"%1\" could not be read when the "
                                  "program started; it was kept as \"%2\".")
                       .arg(m_fileName, keptAs);
    }
    m_damaged = false;
}

} // namespace quillon
