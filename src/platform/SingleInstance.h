#pragma once

#include "base/Error.h"
#include "platform/HandOffFrames.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QDeadlineTimer;
class QLockFile;

namespace quillon {

// The lock or the local server of the single-instance guard could not be created. The program
// shows the message before any window and ends with a non-zero exit code.
class SingleInstanceError : public Error
{
public:
    using Error::Error;
};

// Where the guard's lock file and local server live.
struct SingleInstanceNames
{
    QString lockPath;
    QString serverName; // a full path: the socket lies beside the lock

    // "QuillonByMarvane" with the user id, in the user's runtime folder ($XDG_RUNTIME_DIR, else a
    // folder of this computer's name under the user's home, private to the user: a shared
    // temporary folder would let another user take the name first).
    static SingleInstanceNames forCurrentUser();
    // The same names under the given folder (tests).
    static SingleInstanceNames inFolder(const QString &folder);
};

// Keeps one instance of the program per user. The first start holds a lock file for its whole
// run and listens for hand-offs; a later start sends it its arguments as files to open, then asks
// it to come to the front, and ends without a window.
//
// Use from main(), after the application object exists:
//     SingleInstance guard;
//     if (guard.start(arguments) == SingleInstance::Role::Second) return 0;
//     guard.holdDeliveries(true);
//     guard.listen();
//     ... create the main window and the tool windows, connect the two signals ...
//     guard.holdDeliveries(false);
// Listening before the windows exist answers a second start at once also while a box about a
// start-up error is open. When the main window's close begins, call setClosing(true), and
// setClosing(false) when it is cancelled; once it is accepted, stopAccepting().
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role { First, Second };

    explicit SingleInstance(SingleInstanceNames names = SingleInstanceNames::forCurrentUser(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // At most this many hand-off connections are open at a time; a further one is answered Busy
    // and closed at once.
    static constexpr int MaxConnections = 16;
    // At most this many hand-offs wait for delivery (while a dialog is open). A connection's
    // hand-offs are taken all together once its Activate has come: when they do not fit, the
    // connection is answered Busy and closed, and nothing of it is taken; one that brings more
    // than this is closed without an answer.
    static constexpr int MaxQueued = 256;

    // How long a second start keeps trying to reach a running instance that holds the lock but
    // is not listening yet (it is still starting) or answers Busy, and waits for its answer. A
    // connection the instance found idle is closed after its connection timeout (5 s), so a
    // second start outlasts a full set of idle connections.
    void setHandOffTimeout(int milliseconds) { m_handOffTimeout = milliseconds; }
    // How long a connection may stay open: a second start sends everything at once, so one that
    // is still open then is stuck or foreign, and is closed.
    void setConnectionTimeout(int milliseconds) { m_connectionTimeout = milliseconds; }
    // How often the listening instance looks whether its server still listens at its socket.
    void setServerCheckInterval(int milliseconds);

    // Decides whether this process is the first instance. A second start hands over `arguments`
    // (the command line without the program path), each made absolute against `currentFolder`,
    // then one activation, and returns Second. Throws SingleInstanceError when the lock cannot be
    // created. Until the instance confirms that it took everything it tries again, for at most
    // the hand-off timeout, and when it never does, handOffDelivered() says so. An instance that
    // answers that it is closing is alive: each such answer gives it the timeout anew, so the
    // start waits as long as the close's questions are up, and returns First once the instance
    // has ended and its lock is free.
    Role start(const QStringList &arguments, const QString &currentFolder);
    Role start(const QStringList &arguments);
    // After a Second start: whether the running instance took the files and the activation.
    bool handOffDelivered() const { return m_delivered; }

    // First instance: starts taking hand-offs. Throws SingleInstanceError when the server cannot
    // be created. From then on the server stays up until stopAccepting(): when it stops listening
    // (an accept fails, for want of descriptors, say) or its socket disappears, it is made again.
    void listen();
    // Closes the server and drops hand-offs not yet delivered; nothing more is emitted.
    void stopAccepting();
    // While the program's close runs (its questions may be up for minutes, and it may end the
    // program), hand-offs are answered Closing and nothing of them is taken: a second start waits
    // for the answer to the close, then hands over again or becomes the running instance itself.
    // What was taken before the close began is delivered at once when nothing is busy, so that
    // it opens before the close's first question.
    void setClosing(bool closing);
    // The files taken from second starts and not delivered yet.
    QStringList waitingFiles() const;

    // Hand-offs wait while this returns true; by default while a modal dialog, a message box or
    // a popup menu is open, so a file never opens under a running command.
    void setBusyCheck(std::function<bool()> isBusy) { m_isBusy = std::move(isBusy); }
    // While held, hand-offs are taken and answered but wait, as they do while a dialog is open:
    // until the receivers of the signals exist.
    void holdDeliveries(bool held);

signals:
    // Emitted from the event loop of the thread that owns this object (the main thread), one
    // hand-off after the other in the order they came, never inside a receiver's nested loop.
    void openFileRequested(const QString &path);
    void activateRequested();

private:
    // The instance's answer to the hand-off (Ack when it took everything), 0 when none came.
    char sendHandOff(const QByteArray &frames, const QDeadlineTimer &deadline);
    // Listens at the server name, replacing whatever is there; the reason when it cannot.
    QString makeServer();
    void checkServer();
    void takeConnections();
    void readConnection(QLocalSocket *socket);
    // Tells a connection that nothing of it was taken (Busy or Closing), and closes it.
    void refuse(QLocalSocket *socket, char answer);
    void dropConnection(QLocalSocket *socket);
    void deliverPending();

    SingleInstanceNames m_names;
    int m_handOffTimeout = 10000;
    std::unique_ptr<QLockFile> m_lock;
    bool m_delivered = false;
    int m_connectionTimeout = 5000;
    QLocalServer *m_server = nullptr;
    quint64 m_socketInode = 0; // of the socket the server made, to see it replaced or gone
    QTimer m_serverCheck;
    struct Connection
    {
        handoff::Decoder decoder;
        QList<handoff::Message> messages; // decoded, not taken until the Activate comes
    };
    QHash<QLocalSocket *, Connection> m_connections;
    QList<handoff::Message> m_pending;
    QTimer m_deliveryTimer;
    bool m_delivering = false;
    bool m_accepting = false;
    bool m_closing = false;
    bool m_held = false;
    std::function<bool()> m_isBusy;
};

} // namespace quillon
