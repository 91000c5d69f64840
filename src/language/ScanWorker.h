#pragma once

#include "language/LineSnapshot.h"
#include "language/ScriptScans.h"

#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quillon {

// A semaphore whose count is 0 or 1: any number of releases while it is signalled amount to one.
class BinarySemaphore
{
public:
    explicit BinarySemaphore(bool signalled)
        : m_signalled(signalled)
    { }

    // Waits until the semaphore is signalled and takes the signal.
    void acquire();
    // The same, waiting no longer than timeout; false when it passed without a signal.
    bool acquireFor(std::chrono::milliseconds timeout);
    // Takes the signal if there is one; never waits.
    bool tryAcquire();
    void release();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
};

// Lowers the calling thread's priority below the program's other threads where the system allows
// one thread to have its own; does nothing where it cannot.
void lowerCurrentThreadPriority() noexcept;

// Gives the memory the program has freed back to the system where the C library keeps it: the
// pages of every free block of every allocator arena, the scanners' own included. A pass frees
// megabytes at its end (and the main thread the previous result when it shows the new one), which
// the allocator would otherwise keep for good; each scanner calls this once it has been idle for
// a while (ScanWorker).
void returnFreedMemory() noexcept;

// Which text a result belongs to. The window numbers its documents and counts the changes of what
// it asks the scanners for; a result whose stamp is not the latest one asked for describes a
// closed, replaced or since changed document and is dropped.
struct ScanStamp
{
    quint64 document = 0;
    quint64 generation = 0;

    friend bool operator==(const ScanStamp &, const ScanStamp &) = default;
};

// The receiving side's record of what it last asked for: each wake, and each emptying of the panes
// (a new document, the last one closed), takes the next stamp; a result is shown only when it
// carries the latest one.
class ScanStamps
{
public:
    ScanStamp next(quint64 document)
    {
        m_latest = {document, ++m_generation};
        return m_latest;
    }
    bool isLatest(const ScanStamp &stamp) const noexcept { return stamp == m_latest; }

private:
    ScanStamp m_latest;
    quint64 m_generation = 0;
};

// What a pass reads: the lines (none without a document) and their stamp.
struct ScanRequest
{
    LineSnapshot lines;
    ScanStamp stamp;
};

// Runs one scan again and again on a thread of its own, whenever it is woken, on the lines it was
// last handed. The controlling thread (the main thread) calls start, wake, setOnlyDeclared and
// stop; none of them waits for a pass, and the worker never waits for the controlling thread.
//
// A wake makes the running pass stop within one token and drop its result; the next pass reads
// the lines of the latest wake. Wakes that come while a pass runs amount to one more pass. Each
// pass that ends on the lines of the latest wake hands its result, by value, to the sink, on the
// worker's thread; the sink must not wait for the controlling thread (queuedSink posts the result
// to an object of that thread instead).
template<typename Result>
class ScanWorker
{
public:
    // Stopped when stopRequested() turns true; gives nothing then.
    using Scan = std::function<std::optional<Result>(const LineSnapshot &, bool onlyDeclared,
                                                     const StopRequested &stopRequested)>;
    using Sink = std::function<void(Result, ScanStamp)>;

    ScanWorker(Scan scan, Sink sink)
        : m_scan(std::move(scan))
        , m_sink(std::move(sink))
    { }
    ~ScanWorker() { stop(); }

    ScanWorker(const ScanWorker &) = delete;
    ScanWorker &operator=(const ScanWorker &) = delete;

    // Starts the thread, whose first pass reads first at once. Once only; nothing after stop.
    void start(ScanRequest first, bool onlyDeclared = false)
    {
        if (m_started)
            return;
        m_started = true;
        {
            const std::lock_guard lock(m_requestMutex);
            m_request = std::move(first);
        }
        m_onlyDeclared = onlyDeclared;
        m_rescanPending = true;
        m_thread = std::thread([this] { run(); });
    }

    // Hands over the lines to scan next and drops the running pass. Nothing before start.
    void wake(ScanRequest request)
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_requestMutex);
            m_request = std::move(request);
            m_rescanPending = true;
        }
        m_semaphore.release();
    }

    // Chooses what the next pass lists; a running pass ends as it began and its result is handed
    // over. The next pass reads the lines of the latest wake. Nothing before start.
    void setOnlyDeclared(bool onlyDeclared)
    {
        if (!m_thread.joinable())
            return;
        m_onlyDeclared = onlyDeclared;
        m_semaphore.release();
    }

    // Ends the thread and waits for it: a running pass stops within one token, a sink that is
    // being called returns first. Nothing the worker reads may be destroyed before this.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_terminated = true;
        m_semaphore.release();
        m_thread.join();
    }

private:
    void run()
    {
        lowerCurrentThreadPriority();
        const StopRequested stopRequested = [this] {
            return m_terminated.load(std::memory_order_relaxed)
                || m_rescanPending.load(std::memory_order_relaxed);
        };
        // What the passes and the hand-over of their results freed goes back to the system once
        // the worker has been idle for a second, not after every pass: the pages given back are
        // faulted in again by the next allocations, on the main thread too, which passes in
        // quick succession (typing, switching tabs) need not pay each time.
        constexpr std::chrono::milliseconds ReturnMemoryAfter {1000};
        bool memoryToReturn = false;
        while (!m_terminated) {
            bool woken = false;
            if (memoryToReturn) {
                woken = m_semaphore.acquireFor(ReturnMemoryAfter);
                if (!woken) {
                    returnFreedMemory();
                    memoryToReturn = false;
                }
            }
            if (!woken)
                m_semaphore.acquire();
            memoryToReturn = true;
            do {
                if (m_terminated)
                    return;
                ScanRequest request;
                {
                    const std::lock_guard lock(m_requestMutex);
                    request = m_request;
                    m_rescanPending = false;
                }
                // This pass covers every wake and mode change so far: without this, wakes during
                // a dropped pass would cause one more pass on the same lines after the next one,
                // which only repeats its result.
                m_semaphore.tryAcquire();
                std::optional<Result> result;
                try {
                    result = m_scan(request.lines, m_onlyDeclared, stopRequested);
                } catch (const std::exception &) {
                    // Out of memory on a huge document: this pass gives nothing, the next may.
                }
                if (m_terminated)
                    return;
                if (result && !m_rescanPending)
                    m_sink(std::move(*result), request.stamp);
            } while (m_rescanPending);
        }
    }

    const Scan m_scan;
    const Sink m_sink;
    BinarySemaphore m_semaphore {true};
    std::atomic<bool> m_rescanPending {false};
    std::atomic<bool> m_onlyDeclared {false};
    std::atomic<bool> m_terminated {false};
    std::mutex m_requestMutex;
    ScanRequest m_request; // the lines of the latest wake, under m_requestMutex
    bool m_started = false; // the controlling thread's only
    std::thread m_thread;
};

// A sink that posts each result to receiver's thread and calls handler there with it. Results that
// arrive after receiver is destroyed are dropped; the worker must be stopped before that, though,
// since it reaches receiver from its own thread.
template<typename Result>
typename ScanWorker<Result>::Sink queuedSink(QObject *receiver,
                                             std::function<void(const Result &, ScanStamp)> handler)
{
    return [receiver, handler = std::move(handler)](Result result, ScanStamp stamp) {
        QMetaObject::invokeMethod(
            receiver, [handler, result = std::move(result), stamp] { handler(result, stamp); },
            Qt::QueuedConnection);
    };
}

} // namespace quillon
