#include "commands/TreeFiles.h"

#include "base/Error.h"
#include "commands/NodeTree.h"
#include "commands/TreeStream.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <utility>

namespace quillon {

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

void loadFileReplacing(NodeTree &target, NodeTree &scratch, const QString &path)
{
    loadFromFile(scratch, path);
    target.adoptNodes(scratch);
}

DamagedFileKeeper::DamagedFileKeeper(QString fileName, QString backupFileName)
    : m_fileName(std::move(fileName))
    , m_backupFileName(std::move(backupFileName))
{ }

void DamagedFileKeeper::setAsideBeforeWrite()
{
    if (!m_damaged)
        return;
    if (QFileInfo::exists(m_fileName)) {
        // rename() replaces an older backup in one step.
        std::error_code ec;
        std::filesystem::rename(fsPath(m_fileName), fsPath(m_backupFileName), ec);
        if (ec)
            throw Error(
                QStringLiteral("Cannot rename file \"%1\" to \"%2\". %3")
                    .arg(m_fileName, m_backupFileName, QString::fromStdString(ec.message())));
        m_notice = QStringLiteral("The file \"%1\" could not be read when the "
                                  "program started; it was kept as \"%2\".")
                       .arg(m_fileName, m_backupFileName);
    }
    m_damaged = false;
}

} // namespace quillon
