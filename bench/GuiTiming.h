#pragma once

// Timing helpers of the benchmarks that show widgets.
#include <QApplication>

#include <chrono>

namespace quillon {

// The seconds work takes.
inline double secondsOf(const auto &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lets the events that the work posted run: layout, expose and paint.
inline void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace quillon
