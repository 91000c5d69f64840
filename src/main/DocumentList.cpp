/*
 * Owns the documents in tab order through unique pointers and gives each a new id when added.
 * Lookups by index, pointer or id scan the list in order, and move shifts one entry without
 * changing the others' order.
 */
#include "main/DocumentList.h"

#include <QtGlobal>

#include <algorithm>

namespace quillon {

QStringList Document::lines() const
{
    const QString text = document.text();
    // Empty text gives no lines rather than one empty line; "a\r\nb" gives two.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

Document *DocumentList::add()
{
    auto record = std::make_unique<Document>();
    // Ids start at 1 and rise, and a removed id is never reused.
    record->id = ++m_lastId;
    m_items.push_back(std::move(record));
    return m_items.back().get();
}

void DocumentList::remove(int index)
{
    Q_ASSERT(index >= 0 && index < count());
    m_items.erase(m_items.begin() + index);
    m_items.shrink_to_fit();
}

void DocumentList::clear()
{
    m_items.clear();
}

void DocumentList::move(int from, int to)
{
    Q_ASSERT(from >= 0 && from < count() && to >= 0 && to < count());
    auto first = m_items.begin();
    // E.g. in [A,B,C,D], moving 1 to 3 gives [A,C,D,B], and moving 3 to 1 gives [A,D,B,C].
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
}

Document *DocumentList::at(int index) const
{
    Q_ASSERT(index >= 0 && index < count());
    // Pointers stay valid across add and move, since only the owning pointers shift.
    return m_items[size_t(index)].get();
}

int DocumentList::indexOf(const Document *record) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[size_t(i)].get() == record)
            return i;
    }
    // -1 when the document is not in the list.
    return -1;
}

int DocumentList::indexOfId(quint64 id) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items[size_t(i)]->id == id)
            return i;
    }
    return -1;
}

QStringList DocumentList::captions() const
{
    QStringList result;
    for (const auto &record : m_items)
        result.append(record->caption);
    return result;
}

} // namespace quillon
