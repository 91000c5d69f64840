#include "language/ScanWorker.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace quillon;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Delivery
{
    QString result;
    ScanStamp stamp;

    friend bool operator==(const Delivery &, const Delivery &) = default;
    friend void PrintTo(const Delivery &d, std::ostream *os)
    {
        *os << '{' << d.result.toStdString() << " #" << d.stamp.document << '.'
            << d.stamp.generation << '}';
    }
};

ScanRequest request(const QString &text, quint64 generation)
{
    return {LineSnapshot::fromText(text), {7, generation}};
}

// A worker with a scan and a sink that the test controls. The scan's result is its first line,
// with "/declared" added in that mode.
class WorkerProbe
{
public:
    WorkerProbe()
        : worker(
            [this](const LineSnapshot &lines, bool onlyDeclared,
                   const StopRequested &stopRequested) -> std::optional<QString> {
                const int pass = passes.fetch_add(1) + 1;
                // A pass held by the test is one long token: wakes come while it runs, and it
                // notices them when it goes on.
                while (held.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // An endless pass ends only when asked to stop, as a scan between tokens does.
                while (pass <= endlessPasses.load() && !stopRequested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (heedStop.load() && stopRequested())
                    return std::nullopt;
                LineSnapshot::Reader reader(lines);
                const QString first = reader.next() ? reader.line().toString() : QString();
                return first + (onlyDeclared ? u"/declared"_s : QString());
            },
            [this](QString result, ScanStamp stamp) {
                sinkEntered.store(true);
                while (sinkHeld.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const std::lock_guard lock(mutex);
                received.push_back({std::move(result), stamp});
            })
    { }

    std::vector<Delivery> deliveries()
    {
        const std::lock_guard lock(mutex);
        return received;
    }
    std::size_t deliveryCount() { return deliveries().size(); }

    std::atomic<int> passes = 0;
    std::atomic<bool> held = false;
    std::atomic<int> endlessPasses = 0; // the first this many passes run until stopped
    std::atomic<bool> heedStop = true; // false: a pass that ends gives its result regardless
    std::atomic<bool> sinkHeld = false;
    std::atomic<bool> sinkEntered = false;
    ScanWorker<QString> worker; // last: stopped before the probe's state goes

private:
    std::mutex mutex;
    std::vector<Delivery> received;
};

TEST(ScanWorker, StartDeliversOnePassOfTheFirstLines)
{
    WorkerProbe probe;
    probe.worker.start(request(u"one"_s, 1));
    ASSERT_TRUE(waitUntil([&] { return probe.deliveryCount() >= 1; }));
    settle(100);
    EXPECT_EQ(probe.deliveries(), (std::vector<Delivery> {{u"one"_s, {7, 1}}}));
    EXPECT_EQ(probe.passes.load(), 1);

    // A wake after the pass scans the new lines once.
    probe.worker.wake(request(u"two"_s, 2));
    ASSERT_TRUE(waitUntil([&] { return probe.deliveryCount() >= 2; }));
    settle(100);
    EXPECT_EQ(probe.deliveries().back(), (Delivery {u"two"_s, {7, 2}}));
    EXPECT_EQ(probe.passes.load(), 2);
}

TEST(ScanWorker, AWakeDuringAPassDropsItsResult)
{
    // Whether the pass stops on the wake or ends with a result of the old lines, it is not handed
    // over, and exactly one pass follows.
    for (const bool heedStop : {true, false}) {
        WorkerProbe probe;
        probe.heedStop = heedStop;
        probe.held = true;
        probe.worker.start(request(u"old"_s, 1));
        ASSERT_TRUE(waitUntilEqual([&] { return probe.passes.load(); }, 1));
        probe.worker.wake(request(u"new"_s, 2));
        probe.held = false;
        ASSERT_TRUE(waitUntil([&] { return probe.deliveryCount() >= 1; }));
        settle(100);
        EXPECT_EQ(probe.deliveries(), (std::vector<Delivery> {{u"new"_s, {7, 2}}}));
        EXPECT_EQ(probe.passes.load(), 2);
    }
}

TEST(ScanWorker, AWakeStopsARunningPassPromptly)
{
    WorkerProbe probe;
    // Only the first pass is endless: the wake must stop it, and the pass it starts ends by itself.
    // (Ending the first pass from the test instead could let it finish before the wake arrives.)
    probe.endlessPasses = 1;
    probe.worker.start(request(u"old"_s, 1));
    ASSERT_TRUE(waitUntilEqual([&] { return probe.passes.load(); }, 1));
    probe.worker.wake(request(u"new"_s, 2));
    ASSERT_TRUE(waitUntilEqual([&] { return probe.deliveryCount(); }, std::size_t(1), 2000));
    EXPECT_EQ(probe.deliveries(), (std::vector<Delivery> {{u"new"_s, {7, 2}}}));
}

TEST(ScanWorker, WakesDuringAPassAmountToOneMorePass)
{
    WorkerProbe probe;
    probe.held = true;
    probe.worker.start(request(u"first"_s, 1));
    ASSERT_TRUE(waitUntilEqual([&] { return probe.passes.load(); }, 1));
    for (int i = 0; i < 50; ++i)
        probe.worker.wake(request(u"w%1"_s.arg(i), quint64(i + 2)));
    probe.held = false;
    ASSERT_TRUE(waitUntil([&] { return probe.deliveryCount() >= 1; }));
    settle(200);
    EXPECT_LE(probe.passes.load() - 1, 2);
    // Only the latest lines are delivered, however many passes there were.
    for (const Delivery &d : probe.deliveries())
        EXPECT_EQ(d, (Delivery {u"w49"_s, {7, 51}}));
}

TEST(ScanWorker, AModeChangeDuringAPassDeliversTheOldModeThenTheNew)
{
    WorkerProbe probe;
    probe.held = true;
    probe.worker.start(request(u"text"_s, 1), false);
    ASSERT_TRUE(waitUntilEqual([&] { return probe.passes.load(); }, 1));
    probe.worker.setOnlyDeclared(true);
    probe.held = false;
    ASSERT_TRUE(waitUntil([&] { return probe.deliveryCount() >= 2; }));
    settle(100);
    EXPECT_EQ(probe.deliveries(),
              (std::vector<Delivery> {{u"text"_s, {7, 1}}, {u"text/declared"_s, {7, 1}}}));
    EXPECT_EQ(probe.passes.load(), 2);
}

TEST(ScanWorker, NothingHappensBeforeStartOrAfterStop)
{
    WorkerProbe probe;
    probe.worker.wake(request(u"early"_s, 1));
    probe.worker.setOnlyDeclared(true);
    probe.worker.stop();
    settle(50);
    EXPECT_EQ(probe.passes.load(), 0);

    WorkerProbe stopped;
    stopped.worker.start(request(u"one"_s, 1));
    ASSERT_TRUE(waitUntilEqual([&] { return stopped.deliveryCount(); }, std::size_t(1)));
    stopped.worker.stop();
    stopped.worker.wake(request(u"late"_s, 2));
    stopped.worker.setOnlyDeclared(true);
    stopped.worker.start(request(u"again"_s, 3));
    settle(100);
    EXPECT_EQ(stopped.passes.load(), 1);
    EXPECT_EQ(stopped.deliveryCount(), std::size_t(1));
}

// Runs stop on another thread and says whether it returned within the time allowed.
bool stopsWithin(ScanWorker<QString> &worker, int milliseconds)
{
    std::atomic<bool> returned = false;
    std::thread stopper([&] {
        worker.stop();
        returned = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!returned.load() && timer.elapsed() < milliseconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool inTime = returned.load();
    if (!inTime)
        ADD_FAILURE() << "stop did not return within " << milliseconds << " ms";
    stopper.join(); // a hang shows as the test's time-out
    return inTime;
}

TEST(ScanWorker, StopReturnsPromptlyWhileIdle)
{
    WorkerProbe probe;
    probe.worker.start(request(u"one"_s, 1));
    ASSERT_TRUE(waitUntil([&] { return probe.deliveryCount() >= 1; }));
    settle(50);
    EXPECT_TRUE(stopsWithin(probe.worker, 2000));
}

TEST(ScanWorker, StopReturnsPromptlyWhileScanningAndDropsThePass)
{
    WorkerProbe probe;
    probe.endlessPasses = 1;
    probe.worker.start(request(u"one"_s, 1));
    ASSERT_TRUE(waitUntilEqual([&] { return probe.passes.load(); }, 1));
    EXPECT_TRUE(stopsWithin(probe.worker, 2000));
    EXPECT_EQ(probe.deliveryCount(), std::size_t(0));
}

TEST(ScanWorker, StopWhileDeliveringWaitsOnlyForTheSink)
{
    WorkerProbe probe;
    probe.sinkHeld = true;
    probe.worker.start(request(u"one"_s, 1));
    ASSERT_TRUE(waitUntil([&] { return probe.sinkEntered.load(); }));
    // The sink returns a little after the stop request, on its own; stop then returns.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        probe.sinkHeld = false;
    });
    EXPECT_TRUE(stopsWithin(probe.worker, 2000));
    releaser.join();
    EXPECT_EQ(probe.deliveryCount(), std::size_t(1));
    EXPECT_EQ(probe.passes.load(), 1);
}

TEST(ScanWorker, StopRightAfterWakesNeverHangs)
{
    for (int round = 0; round < 50; ++round) {
        WorkerProbe probe;
        probe.worker.start(request(u"one"_s, 1));
        for (int i = 0; i < round % 5; ++i)
            probe.worker.wake(request(u"two"_s, quint64(i + 2)));
        if (round % 2)
            probe.worker.setOnlyDeclared(true);
        ASSERT_TRUE(stopsWithin(probe.worker, 2000)) << "round " << round;
    }
}

// The scanners' threads read one snapshot of the editor's buffer at once, each with a reader of its
// own, and both read every line whole.
TEST(LineSnapshot, TwoThreadsReadOneBufferAtOnce)
{
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += "line " + QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    const LineSnapshot shared = LineSnapshot::fromUtf8(bytes);
    std::vector<QStringList> read(2);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < 2; ++t) {
        readers.emplace_back([&, t, lines = shared] {
            for (LineSnapshot::Reader reader(lines); reader.next();)
                read[t] << reader.line().toString();
        });
    }
    for (std::thread &reader : readers)
        reader.join();
    for (const QStringList &lines : read) {
        ASSERT_EQ(lines.size(), 2001);
        EXPECT_EQ(lines[2], u"line 2"_s);
        EXPECT_EQ(lines[1999], u"line 1999"_s);
        EXPECT_EQ(lines[2000], QString());
    }
}

TEST(BinarySemaphore, ReleasesWhileSignalledAmountToOne)
{
    BinarySemaphore semaphore(true);
    EXPECT_TRUE(semaphore.tryAcquire());
    EXPECT_FALSE(semaphore.tryAcquire());
    semaphore.release();
    semaphore.release();
    semaphore.acquire(); // one release is taken
    EXPECT_FALSE(semaphore.tryAcquire());

    std::atomic<bool> acquired = false;
    std::thread waiter([&] {
        semaphore.acquire();
        acquired = true;
    });
    settle(50);
    EXPECT_FALSE(acquired.load());
    semaphore.release();
    waiter.join();
    EXPECT_TRUE(acquired.load());
}

// A timed wait takes a signal that is there or comes in time, and gives up without one.
TEST(BinarySemaphore, ATimedWaitTakesASignalOrGivesUp)
{
    using std::chrono::milliseconds;
    BinarySemaphore semaphore(true);
    EXPECT_TRUE(semaphore.acquireFor(milliseconds(0)));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(semaphore.acquireFor(milliseconds(30)));
    EXPECT_GE(clock.elapsed(), 30);

    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(20));
        semaphore.release();
    });
    EXPECT_TRUE(semaphore.acquireFor(milliseconds(10000)));
    releaser.join();
    EXPECT_FALSE(semaphore.tryAcquire()); // the signal was taken
}

} // namespace
