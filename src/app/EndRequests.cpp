#include "app/EndRequests.h"

#include "main/MainWindow.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace quillon {

namespace {

// How often a close that waits for a modal dialog or a menu looks whether it has gone.
constexpr int FreePollInterval = 100;

// The signals that ask the program to end: SIGTERM, SIGHUP (the terminal it was started from
// was closed) and SIGINT (Ctrl+C in that terminal).
constexpr int endSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int endSignalCount = int(std::size(endSignals));

// The signal handler may do nothing but write to this pipe; the event loop reads it.
int terminatePipe[2] = {-1, -1};
struct sigaction previousActions[endSignalCount];

void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(terminatePipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndRequests::EndRequests(MainWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    Q_ASSERT(terminatePipe[0] < 0);
    // Without a pipe (no descriptor left) the signals keep ending the program at once.
    if (::pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::terminateRequested);
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < endSignalCount; ++i) {
            ::sigaction(endSignals[i], nullptr, &previousActions[i]);
            // A signal the starter chose to ignore stays ignored: nohup ignores SIGHUP, and a
            // shell ignores SIGINT in what it starts in the background.
            if (previousActions[i].sa_handler != SIG_IGN)
                ::sigaction(endSignals[i], &action, nullptr);
        }
    } else {
        terminatePipe[0] = terminatePipe[1] = -1;
    }

    // Asked inside the session manager's save-yourself: questions may be asked then, and a
    // cancelled close cancels the end of the session.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &EndRequests::sessionEnding,
            Qt::DirectConnection);
}

EndRequests::~EndRequests()
{
    if (!m_notifier)
        return;
    for (int i = 0; i < endSignalCount; ++i)
        ::sigaction(endSignals[i], &previousActions[i], nullptr);
    delete m_notifier;
    ::close(terminatePipe[0]);
    ::close(terminatePipe[1]);
    terminatePipe[0] = terminatePipe[1] = -1;
}

void EndRequests::terminateRequested()
{
    char bytes[64];
    while (::read(terminatePipe[0], bytes, sizeof bytes) > 0) { }
    closeWhenFree();
}

// The close waits while a modal dialog or a menu is open, so that its questions never come in
// the middle of another command; a close already asking its questions answers the request.
void EndRequests::closeWhenFree()
{
    if (m_window.closeInProgress()) {
        m_waiting = false;
        return;
    }
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        if (!m_waiting) {
            m_waiting = true;
            QTimer::singleShot(FreePollInterval, this, [this] {
                m_waiting = false;
                closeWhenFree();
            });
        }
        return;
    }
    m_window.close();
}

void EndRequests::sessionEnding(QSessionManager &manager)
{
    // The user is answering the questions of a close: the session waits for another try.
    if (m_window.closeInProgress() || !m_window.close())
        manager.cancel();
}

} // namespace quillon
