// The cases CaseWatchTest.cmake runs under the case watch (support/CaseWatch.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(Probe, Ends) { }

TEST(Probe, Hangs)
{
    for (;;)
        std::this_thread::sleep_for(1s);
}

// Longer than the share of a test that hung, well within a case's limit.
TEST(Probe, TakesSevenSeconds)
{
    std::this_thread::sleep_for(7s);
}
