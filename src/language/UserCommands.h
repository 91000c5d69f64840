#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace quillon {

// A fixed set of user command names. Look-ups ignore ASCII case only. Nothing changes a set once
// it is built, so any number of threads may read one at the same time without a lock.
class UserCommandSet
{
public:
    UserCommandSet() = default;
    // Keeps one name per spelling that differs only in ASCII case (the first one given).
    explicit UserCommandSet(const QStringList &names);

    bool contains(QStringView name) const noexcept;
    bool isEmpty() const noexcept { return m_names.isEmpty(); }
    qsizetype size() const noexcept { return m_names.size(); }
    // The names sorted in the program's name order (ASCII letters folded to upper case).
    const QStringList &names() const noexcept { return m_names; }

private:
    // One bit per hash of a name folded to upper case: most words that are no user command are
    // turned away by it without a search.
    static constexpr std::size_t FilterBits = 4096;
    static std::size_t filterIndex(QStringView name) noexcept;

    QStringList m_names;
    std::array<std::uint64_t, FilterBits / 64> m_filter {};
};

// A set as one reader took it: it stays valid and unchanged for as long as the reader holds it,
// whatever the owner publishes meanwhile. Null means that there are no user commands.
using UserCommandSnapshot = std::shared_ptr<const UserCommandSet>;

// The program's one list of user command names. The command editor changes it on the main
// thread; the editors' highlighting and the background scanners classify words by it from any
// thread. Every change publishes a new set in one step, so a reader sees the list either before
// or after a change, never in the middle of one. A scan takes one snapshot and keeps it for the
// whole pass.
class UserCommands
{
public:
    // Null until names are first published.
    UserCommandSnapshot snapshot() const;

    void setNames(const QStringList &names);
    void add(const QString &name);
    void remove(QStringView name);
    // Replaces oldName by newName when the list holds oldName; otherwise changes nothing.
    void rename(QStringView oldName, const QString &newName);
    void clear();

private:
    // Applies a change to a copy of the names and publishes the result when change returns true.
    void edit(const std::function<bool(QStringList &)> &change);

    mutable std::mutex m_mutex;
    UserCommandSnapshot m_current;
};

} // namespace quillon
