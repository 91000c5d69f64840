#pragma once

#include <csignal>

#include <unistd.h>

// Ends the test process (SIGALRM) when the scope has not been left within the time: a read that
// waits on a FIFO for a writer, or never ends on a device, fails its test instead of hanging the
// suite until its time limit.
class Deadline
{
public:
    explicit Deadline(unsigned seconds)
    {
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
    }
    ~Deadline() { ::alarm(0); }

    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;
};
