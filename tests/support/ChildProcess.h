#pragma once

#include <QByteArray>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

// The user "nobody" of most systems.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// In a child process: the child ends when the test's process does, also when that one is ended
// at its time limit while the child waits.
inline void endsWithTheTest()
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        ::_exit(1);
}

// In a child process run as root: becomes kOtherUser, for whom permission bits count.
inline bool becomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
}

// How a child process ended and what it wrote to the parent.
struct ChildEnd
{
    bool exited = false; // with status 0
    int signal = 0; // the signal that ended it, or 0
    QByteArray output;
};

// Runs run() in a child process and returns how the child ended and the bytes run() returned.
// Nothing of the test's own process runs in the child after run(); a child that ends before
// returning (a signal, a crash) leaves what it wrote so far.
inline ChildEnd runInChild(const std::function<QByteArray()> &run)
{
    ChildEnd end;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return end;
    const pid_t child = ::fork();
    if (child == 0) {
        endsWithTheTest();
        ::close(pipe[0]);
        const QByteArray output = run();
        const bool sent
            = ::write(pipe[1], output.constData(), size_t(output.size())) == ssize_t(output.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            end.output.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(pipe[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        end.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return end;
}

// Runs check as a user without privileges and returns its result. Permission bits do not stop
// root, so a test run as root runs it in a child process that has become kOtherUser.
inline bool asUnprivilegedUser(const std::function<bool()> &check)
{
    if (::geteuid() != 0)
        return check();
    const ChildEnd end
        = runInChild([&] { return QByteArray(becomeOtherUser() && check() ? "ok" : "failed"); });
    return end.exited && end.output == "ok";
}
