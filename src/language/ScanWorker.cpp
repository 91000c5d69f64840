#include "language/ScanWorker.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace quillon {

void BinarySemaphore::acquire()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_signalled; });
    m_signalled = false;
}

bool BinarySemaphore::acquireFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, timeout, [this] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

bool BinarySemaphore::tryAcquire()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_signalled, false);
}

void BinarySemaphore::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_changed.notify_one();
}

void lowerCurrentThreadPriority() noexcept
{
#if defined(__linux__)
    // On Linux each thread has its own nice value; a higher one is a lower priority. A failure
    // (a sandbox that forbids it) leaves the thread as it is.
    const auto thread = id_t(::syscall(SYS_gettid));
    const int saved = errno;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        static_cast<void>(::setpriority(PRIO_PROCESS, thread, std::min(nice + 5, 19)));
    errno = saved;
#endif
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLON_OWN_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)                            \
    || __has_feature(memory_sanitizer)
#define QUILLON_OWN_MALLOC 1
#endif
#endif

void returnFreedMemory() noexcept
{
    // A sanitizer build replaces malloc with its own allocator, which glibc's trim knows nothing
    // of: walking glibc's arenas beside it can crash, and there is nothing of ours to give back.
#if defined(__GLIBC__) && !defined(QUILLON_OWN_MALLOC)
    // glibc keeps what is freed in its arenas (one per thread that allocates, up to a limit) and
    // returns only the top of the main heap by itself; multi-megabyte blocks, once one has been
    // freed, are no longer given their own mapping. This gives back every free page of them.
    static_cast<void>(::malloc_trim(0));
#endif
}

} // namespace quillon
