#pragma once

// Waiting for what the event loop brings about, inside GoogleTest tests. A wait that runs out
// fails the test through the assertion it is used in, with the condition's text and place:
//     ASSERT_TRUE(waitUntil([&] { return !buttons->isVisible(); }));
//     EXPECT_TRUE(waitUntilEqual([&] { return splitter->sizes().value(0); }, 110));
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace quillon {

// Runs the event loop, posted deletions included, until done() holds or milliseconds have passed.
[[nodiscard]] inline ::testing::AssertionResult waitUntil(const std::function<bool()> &done,
                                                          int milliseconds = 10000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "still false after " << milliseconds << " ms";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return ::testing::AssertionSuccess();
}

// Waits until read() gives expected; a failure shows the last value read.
template<typename Read, typename Value>
[[nodiscard]] ::testing::AssertionResult waitUntilEqual(Read read, const Value &expected,
                                                        int milliseconds = 10000)
{
    auto last = read();
    const bool reached = waitUntil(
        [&] {
            last = read();
            return last == expected;
        },
        milliseconds);
    if (reached)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "still " << ::testing::PrintToString(last) << " after " << milliseconds
        << " ms, expected " << ::testing::PrintToString(expected);
}

// Lets the event loop run for a while, for the checks that something did NOT happen.
inline void settle(int milliseconds = 200)
{
    static_cast<void>(waitUntil([] { return false; }, milliseconds));
}

} // namespace quillon
