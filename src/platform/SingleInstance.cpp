#include "platform/SingleInstance.h"

#include "base/CommandLine.h"
#include "base/GuardedRead.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillon {

namespace {

// How often a second start knocks while the first instance is still starting, and how often
// waiting hand-offs look whether the modal dialog has gone.
constexpr int RetryInterval = 100;
constexpr int BusyPollInterval = 50;
// How often the listening instance makes sure that its server still listens at its socket.
constexpr int ServerCheckInterval = 2000;

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

QString cannotCreate(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The lock and the socket must not lie where another user can reach them. The folder is made
// private from its creation on (mode 0700), and one of ours that others may enter is closed.
void ensurePrivateFolder(const QString &folder)
{
    const auto refuse = [&folder](int error) {
        throw SingleInstanceError(
            QStringLiteral("Cannot create folder \"%1\". %2")
                .arg(QDir::toNativeSeparators(folder), qt_error_string(error)));
    };
    const QByteArray name = QFile::encodeName(folder);
    if (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
            refuse(errno);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            refuse(errno);
    }
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        refuse(errno);
    if (!S_ISDIR(status.st_mode))
        refuse(ENOTDIR);
    if (status.st_uid != ::geteuid()) {
        throw SingleInstanceError(QStringLiteral("The folder \"%1\" belongs to another user.")
                                      .arg(QDir::toNativeSeparators(folder)));
    }
    if ((status.st_mode & 0077) != 0 && ::chmod(name.constData(), status.st_mode & 0700) != 0)
        refuse(errno);
}

// The lock is a small file of this program's own (its process id, name and computer) in the
// private folder. Whatever else has its name would be read by the lock for ever (a FIFO, a link to
// /dev/zero), or could never be taken nor found stale (a folder, a dangling link), so that every
// start would wait for an instance that does not run: it is refused before the lock is tried.
constexpr qsizetype MaxLockFileSize = 4096;

// Why the lock path cannot hold the lock; empty when it is free or a lock file.
QString lockPathRefusal(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    if (S_ISLNK(status.st_mode))
        return notRegularFileReason();
    QFile file;
    const ReadRefusal refusal = openForReading(path, file, MaxLockFileSize);
    return refusal.missing ? QString() : refusal.reason;
}

// A lock file that nobody holds and that is not new: its owner ended between creating it and
// writing its process id (a full disk, a kill), or it was written by hand. The lock cannot find
// such a file stale without an owner to ask after, so every start would wait for an instance that
// does not run. A live owner keeps its file locked (flock) for its whole run; a file this young
// may be one whose owner is still taking it.
constexpr qint64 OrphanedLockAge = 2;

bool removeOrphanedLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened;
    struct stat named;
    // Held while the name is removed, and the name checked to be still this file: another start
    // that removes the same orphan meanwhile cannot remove the lock a third one has taken since.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && qAbs(QDateTime::currentSecsSinceEpoch() - qint64(opened.st_mtime)) >= OrphanedLockAge
        && ::stat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

// Why the socket path cannot take the server's socket; empty when it is free or a socket (one
// left behind by an instance that crashed is replaced). Anything else there is not this
// program's, and is neither removed nor listened over.
QString socketPathRefusal(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    if (S_ISSOCK(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return qt_error_string(EISDIR);
    return QStringLiteral("It is not a socket.");
}

// The inode of the socket at path, 0 when there is none.
quint64 socketInode(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return 0;
    return quint64(status.st_ino);
}

// QLockFile does not say why it could not create its file; creating it ourselves does.
QString lockFailureReason(const QString &lockPath)
{
    QFile probe(lockPath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return probe.errorString();
    probe.remove();
    return QStringLiteral("The lock could not be taken.");
}

bool defaultBusyCheck()
{
    return QApplication::activeModalWidget() != nullptr
        || QApplication::activePopupWidget() != nullptr;
}

} // namespace

SingleInstanceNames SingleInstanceNames::forCurrentUser()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // The computer's name: a home folder shared between computers holds one instance each.
        folder = QDir::home().filePath(QStringLiteral(".quillon-")
                                       + QSysInfo::machineHostName().remove(u'/'));
    }
    return inFolder(folder);
}

SingleInstanceNames SingleInstanceNames::inFolder(const QString &folder)
{
    const QString base
        = QDir(folder).filePath(QStringLiteral("QuillonByMarvane-%1").arg(::geteuid()));
    return {base + QStringLiteral(".lock"), base};
}

SingleInstance::SingleInstance(SingleInstanceNames names, QObject *parent)
    : QObject(parent)
    , m_names(std::move(names))
    , m_isBusy(defaultBusyCheck)
{
    m_deliveryTimer.setSingleShot(true);
    connect(&m_deliveryTimer, &QTimer::timeout, this, &SingleInstance::deliverPending);
    m_serverCheck.setInterval(ServerCheckInterval);
    connect(&m_serverCheck, &QTimer::timeout, this, &SingleInstance::checkServer);
}

void SingleInstance::setServerCheckInterval(int milliseconds)
{
    m_serverCheck.setInterval(milliseconds);
}

SingleInstance::~SingleInstance()
{
    stopAccepting();
}

SingleInstance::Role SingleInstance::start(const QStringList &arguments)
{
    return start(arguments, QDir::currentPath());
}

SingleInstance::Role SingleInstance::start(const QStringList &arguments,
                                           const QString &currentFolder)
{
    Q_ASSERT(!m_lock);
    ensurePrivateFolder(QFileInfo(m_names.lockPath).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_names.lockPath);
    // A running instance holds its lock for as long as it likes; only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);

    QByteArray frames;
    for (const QString &path : absoluteArguments(arguments, currentFolder))
        frames += handoff::encodeOpen(path);
    frames += handoff::encodeActivate();

    QDeadlineTimer deadline(m_handOffTimeout);
    for (;;) {
        const QString refusal = lockPathRefusal(m_names.lockPath);
        if (!refusal.isEmpty()) {
            m_lock.reset();
            throw SingleInstanceError(cannotCreate(m_names.lockPath, refusal));
        }
        if (m_lock->tryLock(0))
            return Role::First;
        if (m_lock->error() != QLockFile::LockFailedError)
            throw SingleInstanceError(
                cannotCreate(m_names.lockPath, lockFailureReason(m_names.lockPath)));
        if (!deadline.hasExpired() && removeOrphanedLock(m_names.lockPath))
            continue;
        // The lock is held. The owner may still be building its windows and not listen yet, or
        // be too busy to take more; it may also have just ended, and then the next round takes
        // the lock. Without its Ack it took nothing, so the next round sends everything again.
        const char answer = sendHandOff(frames, deadline);
        if (answer == handoff::Ack) {
            m_delivered = true;
            m_lock.reset();
            return Role::Second;
        }
        // Its close has begun: it answers while its questions are up, and either ends, freeing
        // the lock for this start, or stays and takes the files. Only silence runs out the time.
        if (answer == handoff::Closing)
            deadline.setRemainingTime(m_handOffTimeout);
        if (deadline.hasExpired()) {
            m_delivered = false;
            m_lock.reset();
            return Role::Second;
        }
        QThread::msleep(qMin(RetryInterval, remainingMs(deadline)));
    }
}

char SingleInstance::sendHandOff(const QByteArray &frames, const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(m_names.serverName);
    if (!socket.waitForConnected(qMin(RetryInterval * 5, remainingMs(deadline))))
        return 0;
    // The instance takes the frames all or none: it answers Ack, or Busy or Closing when it took
    // none, or closes the connection without a word. Its answer may come before everything is
    // written, and a connection it closed may end in an error before the answer is read: whatever
    // is not an Ack means that nothing was taken.
    socket.write(frames);
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState
           && !deadline.hasExpired()) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(remainingMs(deadline));
        else
            socket.waitForReadyRead(remainingMs(deadline));
    }
    char answer = 0;
    if (socket.bytesAvailable() == 0 || !socket.getChar(&answer))
        return 0;
    socket.disconnectFromServer();
    return answer;
}

void SingleInstance::listen()
{
    Q_ASSERT(m_lock && m_lock->isLocked() && !m_server);
    const QString reason = makeServer();
    if (!reason.isEmpty())
        throw SingleInstanceError(cannotCreate(m_names.serverName, reason));
    m_accepting = true;
    m_serverCheck.start();
}

QString SingleInstance::makeServer()
{
    delete m_server;
    m_server = nullptr;
    m_socketInode = 0;
    const QString refusal = socketPathRefusal(m_names.serverName);
    if (!refusal.isEmpty())
        return refusal;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a crashed instance would make listen() fail; the lock says that
    // nobody else serves this name now.
    QLocalServer::removeServer(m_names.serverName);
    if (!m_server->listen(m_names.serverName)) {
        // Qt names its own function before the reason ("QLocalServer::listen: ..."): not for users.
        QString reason = m_server->errorString();
        if (reason.startsWith(QStringLiteral("QLocalServer::")))
            reason = reason.section(QStringLiteral(": "), 1);
        delete m_server;
        m_server = nullptr;
        m_socketInode = 0;
        return reason;
    }
    m_socketInode = socketInode(m_names.serverName);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
    return {};
}

// Qt closes the server for good when an accept fails (no descriptor left) and removes its socket;
// a cleaner of old files may remove the socket as well. Either way later starts would find
// nobody, so the server is made again, and tried again at the next check while it cannot be.
void SingleInstance::checkServer()
{
    if (!m_accepting)
        return;
    if (m_server && m_server->isListening() && m_socketInode != 0
        && socketInode(m_names.serverName) == m_socketInode)
        return;
    makeServer();
}

void SingleInstance::stopAccepting()
{
    m_accepting = false;
    m_serverCheck.stop();
    m_pending.clear();
    m_deliveryTimer.stop();
    const QList<QLocalSocket *> sockets = m_connections.keys();
    for (QLocalSocket *socket : sockets)
        dropConnection(socket);
    if (m_server)
        m_server->close();
}

void SingleInstance::setClosing(bool closing)
{
    m_closing = closing;
    if (closing)
        deliverPending();
    else if (!m_pending.isEmpty() && !m_deliveryTimer.isActive())
        m_deliveryTimer.start(0);
}

QStringList SingleInstance::waitingFiles() const
{
    QStringList files;
    for (const handoff::Message &message : m_pending) {
        if (message.kind == handoff::Kind::Open)
            files << message.path;
    }
    return files;
}

void SingleInstance::takeConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!m_accepting || m_connections.size() >= MaxConnections) {
            refuse(socket, handoff::Busy);
            continue;
        }
        // Owned here: the server may be made again while the connection is open.
        socket->setParent(this);
        m_connections.insert(socket, {});
        // A connection that is still open after the timeout is stuck or foreign.
        auto *timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, this, [this, socket] { dropConnection(socket); });
        timeout->start(m_connectionTimeout);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readConnection(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // Whole frames that came with the end of the connection still count; a frame cut
            // short goes with the connection.
            readConnection(socket);
            dropConnection(socket);
        });
        readConnection(socket);
    }
}

void SingleInstance::refuse(QLocalSocket *socket, char answer)
{
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->putChar(answer);
    socket->flush();
    socket->abort();
    socket->deleteLater();
}

// A connection's messages are held until its Activate, the last thing a second start sends, and
// then taken all together or not at all: a second start that is told Busy sends them all again,
// so none may have been taken.
void SingleInstance::readConnection(QLocalSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // A local socket, not a file: what arrives is bounded by the frame decoder, which fails on a
    // frame that announces more than MaxPayload, and by the count of queued messages below.
    it->decoder.feed(socket->readAll());
    it->messages += it->decoder.takeMessages();
    if (it->decoder.failed() || it->messages.size() > MaxQueued) {
        dropConnection(socket);
        return;
    }
    const auto isActivate
        = [](const handoff::Message &m) { return m.kind == handoff::Kind::Activate; };
    for (;;) {
        // Looked up again each round: the answer's write may end the connection.
        const auto entry = m_connections.find(socket);
        if (entry == m_connections.end())
            break;
        QList<handoff::Message> &messages = entry->messages;
        const auto activate = std::find_if(messages.cbegin(), messages.cend(), isActivate);
        if (activate == messages.cend())
            break;
        // Answered once the sender has written everything, so that it reads the answer.
        if (m_closing) {
            refuse(socket, handoff::Closing);
            return;
        }
        const qsizetype taken = activate - messages.cbegin() + 1;
        if (m_pending.size() + taken > MaxQueued) {
            refuse(socket, handoff::Busy);
            return;
        }
        const qsizetype before = m_pending.size();
        m_pending += messages.first(taken);
        messages.remove(0, taken);
        socket->putChar(handoff::Ack);
        socket->flush();
        if (socket->state() != QLocalSocket::ConnectedState) {
            // The sender gave up before its answer (its time ran out while this instance was
            // stopped or busy) and tells its user that nothing was opened: so nothing is.
            m_pending.resize(before);
            break;
        }
    }
    if (m_pending.isEmpty())
        return;
    // Delivered from the event loop, never from inside the socket's own signal: a receiver that
    // opens a message box runs a nested event loop, in which this socket could be deleted.
    if (!m_deliveryTimer.isActive())
        m_deliveryTimer.start(0);
}

void SingleInstance::holdDeliveries(bool held)
{
    m_held = held;
    if (!held && !m_pending.isEmpty() && !m_deliveryTimer.isActive())
        m_deliveryTimer.start(0);
}

void SingleInstance::dropConnection(QLocalSocket *socket)
{
    if (!m_connections.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::deliverPending()
{
    // A receiver's nested event loop may come back here; the outer call goes on in order.
    if (m_delivering)
        return;
    m_delivering = true;
    while (m_accepting && !m_pending.isEmpty() && !m_held) {
        if (m_isBusy && m_isBusy()) {
            m_deliveryTimer.start(BusyPollInterval);
            break;
        }
        const handoff::Message message = m_pending.takeFirst();
        if (message.kind == handoff::Kind::Open)
            emit openFileRequested(message.path);
        else
            emit activateRequested();
    }
    m_delivering = false;
}

} // namespace quillon
