#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;

namespace quillon {

class MainWindow;

// The requests from outside to end the program: SIGTERM, SIGHUP (its terminal was closed),
// SIGINT (Ctrl+C in its terminal) and the end of the desktop session.
// Each runs the main window's close as Exit does, with its questions about unsaved documents and
// its settings writes; a close the user cancels keeps the program running (and cancels the end
// of the session). One at a time in a process: a signal has one handler.
class EndRequests : public QObject
{
    Q_OBJECT

public:
    explicit EndRequests(MainWindow &window, QObject *parent = nullptr);
    ~EndRequests() override;

private:
    void terminateRequested();
    void closeWhenFree();
    void sessionEnding(QSessionManager &manager);

    MainWindow &m_window;
    QSocketNotifier *m_notifier = nullptr;
    bool m_waiting = false; // a close waits for a modal dialog or a menu to go
};

} // namespace quillon
