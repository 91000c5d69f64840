#include "main/DocumentList.h"

#include <QtGlobal>

#include <algorithm>

namespace quillon {

QStringList TEditor::lines() const
{
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

TEditor *TEditors::add()
{
    auto record = std::make_unique<TEditor>();
    record->id = ++m_lastId;
    m_items.push_back(std::move(record));
    return m_items.back().get();
}

void TEditors::remove(int index)
{
    Q_ASSERT(index >= 0 && index < count());
    m_items.erase(m_items.begin() + index);
    m_items.shrink_to_fit();
}

void TEditors::clear()
{
    m_items.clear();
}

void TEditors::move(int from, int to)
{
    Q_ASSERT(from >= 0 && from < count() && to >= 0 && to < count());
    auto first = m_items.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
}

TEditor *TEditors::at(int index) const
{
    Q_ASSERT(index >= 0 && index < count());
    return m_items[size_t(index)].get();
}

int TEditors::indexOf(const TEditor *record) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[size_t(i)].get() == record)
            return i;
    }
    return -1;
}

int TEditors::indexOfId(quint64 id) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[size_t(i)]->id == id)
            return i;
    }
    return -1;
}

QStringList TEditors::captions() const
{
    QStringList result;
    for (const auto &record : m_items)
        result.append(record->caption);
    return result;
}

} // namespace quillon
