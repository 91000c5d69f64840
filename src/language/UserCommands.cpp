/*
 * Builds fixed sets of user command names and publishes them for readers on other threads.
 * UserCommandSet sorts its names and drops repeated spellings, ignoring ASCII case, and keeps a
 * bit filter so contains() can usually answer from one bit before a binary search. UserCommands
 * holds the current set behind a mutex. Every change builds a whole new set and swaps the shared
 * pointer, so a reader holding an older snapshot keeps an unchanged set. add, remove and rename
 * all go through edit(), which copies the names, applies the change and publishes only when the
 * change reports one.
 */
#include "language/UserCommands.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace quillon {

namespace {

bool lessNoCase(QStringView a, QStringView b) noexcept
{
    return asciiCompareNoCase(a, b) < 0;
}

} // namespace

UserCommandSet::UserCommandSet(const QStringList &names)
    : m_names(names)
{
    // A stable sort keeps names that differ only in ASCII case in the order given, and unique
    // keeps the first of each run, so "Foo" then "foo" keeps "Foo".
    std::stable_sort(m_names.begin(), m_names.end(), lessNoCase);
    const auto last
        = std::unique(m_names.begin(), m_names.end(),
                      [](const QString &a, const QString &b) { return asciiEqualsNoCase(a, b); });
    m_names.erase(last, m_names.end());
    // The hash folds ASCII case, so every spelling of a kept name lands on that name's bit.
    for (const QString &name : std::as_const(m_names)) {
        const std::size_t bit = filterIndex(name);
        m_filter[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
}

std::size_t UserCommandSet::filterIndex(QStringView name) noexcept
{
    std::uint32_t h = 2166136261u;
    for (const QChar c : name)
        h = (h ^ asciiUpper(c.unicode())) * 16777619u;
    // Folding the high half in first lets the upper bits count, since the modulo by 4096 alone
    // keeps only the low 12 bits.
    return (h ^ (h >> 16)) % FilterBits;
}

bool UserCommandSet::contains(QStringView name) const noexcept
{
    const std::size_t bit = filterIndex(name);
    // A clear bit proves that no stored name has this hash; a set bit may be a collision, hence
    // the search.
    if (!(m_filter[bit / 64] & (std::uint64_t(1) << (bit % 64))))
        return false;
    // The search needs the same order as the sort; the equality test then confirms the hit.
    const auto it
        = std::lower_bound(m_names.cbegin(), m_names.cend(), name,
                           [](const QString &a, QStringView b) { return lessNoCase(a, b); });
    return it != m_names.cend() && asciiEqualsNoCase(*it, name);
}

UserCommandSnapshot UserCommands::snapshot() const
{
    // The lock covers only the pointer copy; the set itself is read without it.
    std::lock_guard lock(m_mutex);
    return m_current;
}

void UserCommands::setNames(const QStringList &names)
{
    // The set is built before locking, so the lock is held only for the swap.
    auto next = std::make_shared<const UserCommandSet>(names);
    std::lock_guard lock(m_mutex);
    m_current = std::move(next);
}

void UserCommands::edit(const std::function<bool(QStringList &)> &change)
{
    // Holding the lock across the change keeps two edits from starting on the same names and one
    // losing the other.
    std::lock_guard lock(m_mutex);
    // With nothing published yet, the change starts from an empty list.
    QStringList names = m_current ? m_current->names() : QStringList();
    if (change(names))
        m_current = std::make_shared<const UserCommandSet>(names);
}

void UserCommands::add(const QString &name)
{
    edit([&name](QStringList &names) {
        names.append(name);
        return true;
    });
}

void UserCommands::remove(QStringView name)
{
    edit([name](QStringList &names) {
        // No match removed means nothing is published.
        return names.removeIf([name](const QString &n) { return asciiEqualsNoCase(n, name); }) > 0;
    });
}

void UserCommands::rename(QStringView oldName, const QString &newName)
{
    edit([oldName, &newName](QStringList &names) {
        if (names.removeIf([oldName](const QString &n) { return asciiEqualsNoCase(n, oldName); })
            == 0)
            return false;
        // The position does not matter, because the new set sorts its names.
        names.append(newName);
        return true;
    });
}

void UserCommands::clear()
{
    // An empty set, not null, so snapshot() stays non-null afterwards.
    auto empty = std::make_shared<const UserCommandSet>();
    std::lock_guard lock(m_mutex);
    m_current = std::move(empty);
}

} // namespace quillon
