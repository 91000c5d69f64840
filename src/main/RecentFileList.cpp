#include "main/RecentFileList.h"

#include "base/IniFile.h"

namespace quillon {

namespace {

const QString section = QStringLiteral("MRU");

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
    // Only the first equal entry goes: a list kept at most once per path has no other.
    if (const qsizetype at = m_paths.indexOf(path); at >= 0)
        m_paths.removeAt(at);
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

void RecentFileList::readFrom(const IniFile &ini)
{
    m_paths.clear();
    for (const auto &[key, value] : ini.readSectionValues(section))
        m_paths.append(value);
}

void RecentFileList::writeTo(IniFile &ini) const
{
    ini.update([this](IniDocument &document) {
        document.eraseSection(section);
        for (int i = 0; i < m_paths.size(); ++i)
            document.setValue(section, QString::number(i), m_paths[i]);
    });
}

} // namespace quillon
