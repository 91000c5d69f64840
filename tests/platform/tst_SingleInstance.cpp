#include "platform/SingleInstance.h"

#include "support/Deadline.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

using namespace quillon;
using Role = SingleInstance::Role;

namespace {

struct Recorder
{
    explicit Recorder(SingleInstance &instance)
    {
        QObject::connect(
            &instance, &SingleInstance::openFileRequested, &context,
            [this](const QString &path) { events.append(QStringLiteral("open ") + path); });
        QObject::connect(&instance, &SingleInstance::activateRequested, &context,
                         [this] { events.append(QStringLiteral("activate")); });
    }
    QObject context;
    QStringList events;
};

struct SecondStart
{
    Role role = Role::First;
    bool delivered = false;
    QString error;
};

// A later start of the program, on a thread of its own as another process would be, while this
// thread serves the first instance.
std::unique_ptr<QThread> startInThread(const SingleInstanceNames &names,
                                       const QStringList &arguments, int timeout,
                                       SecondStart &result)
{
    std::unique_ptr<QThread> thread(QThread::create([=, &result] {
        SingleInstance instance(names);
        instance.setHandOffTimeout(timeout);
        try {
            result.role = instance.start(arguments, QStringLiteral("/w"));
            result.delivered = instance.handOffDelivered();
        } catch (const Error &e) {
            result.error = e.message();
        }
    }));
    thread->start();
    return thread;
}

SecondStart runSecondStart(const SingleInstanceNames &names, const QStringList &arguments,
                           int timeout = 5000)
{
    SecondStart result;
    const std::unique_ptr<QThread> thread = startInThread(names, arguments, timeout, result);
    EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }, timeout + 10000));
    thread->wait();
    return result;
}

// A frame whose length field says `length`, its payload cut to that length when shorter.
QByteArray withLength(QByteArray frame, quint32 length)
{
    qToLittleEndian<quint32>(length, frame.data() + 1);
    frame.truncate(handoff::HeaderSize + qsizetype(length));
    return frame;
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        names = SingleInstanceNames::inFolder(dir.path());
    }

    // The first instance, listening; it closes connections that stay open longer than the
    // timeout.
    std::unique_ptr<SingleInstance> firstInstance(int connectionTimeout = 5000)
    {
        auto first = std::make_unique<SingleInstance>(names);
        EXPECT_EQ(first->start({}, QStringLiteral("/w")), Role::First);
        first->setConnectionTimeout(connectionTimeout);
        first->listen();
        return first;
    }

    void writeLockOwnedBy(const QByteArray &ownLockContent, qint64 pid)
    {
        QList<QByteArray> lines = ownLockContent.split('\n');
        lines[0] = QByteArray::number(pid);
        QFile lock(names.lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(lines.join('\n'));
    }

    // What a live instance of this program writes into its lock.
    QByteArray genuineLockContent()
    {
        SingleInstance instance(names);
        EXPECT_EQ(instance.start({}, QStringLiteral("/w")), Role::First);
        QFile lock(names.lockPath);
        EXPECT_TRUE(lock.open(QIODevice::ReadOnly));
        return lock.readAll();
    }

    QTemporaryDir dir;
    SingleInstanceNames names;
};

} // namespace

TEST_F(SingleInstanceTest, SecondStartHandsOverFilesInOrderThenActivates)
{
    const auto first = firstInstance();
    Recorder recorder(*first);

    const SecondStart second = runSecondStart(names, {"x.txt", "/abs/y z.vsc", "sub/../w.txt"});
    EXPECT_EQ(second.role, Role::Second);
    EXPECT_TRUE(second.delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 4; }));
    EXPECT_EQ(recorder.events,
              (QStringList {"open /w/x.txt", "open /abs/y z.vsc", "open /w/w.txt", "activate"}));

    recorder.events.clear();
    EXPECT_TRUE(runSecondStart(names, {}).delivered);
    ASSERT_TRUE(waitUntil([&] { return !recorder.events.isEmpty(); }));
    settle();
    EXPECT_EQ(recorder.events, QStringList {"activate"});
}

// A foreign or broken client of the server. Good frames around bad ones still arrive; a header
// that announces an oversize frame costs the client its connection.
TEST_F(SingleInstanceTest, ServerCopesWithBrokenClients)
{
    struct RawCase
    {
        const char *name;
        QByteArray bytes;
        qsizetype piece; // write in pieces of this size, 0 for all at once
        QStringList expected;
        bool dropped;
    };
    const QByteArray activate = handoff::encodeActivate();
    const QList<RawCase> cases {
        {"one byte at a time",
         handoff::encodeOpen(u"/a") + handoff::encodeOpen(u"/b") + activate,
         1,
         {"open /a", "open /b", "activate"},
         false},
        {"bad frames skipped",
         handoff::encodeOpen(QStringView(u"\0", 1)) + handoff::encodeOpen(QStringView(u"/p\0q", 4))
             + withLength(handoff::encodeOpen(u"/odd"), 5) + handoff::encodeOpen(u"/ok") + activate,
         0,
         {"open /p", "open /ok", "activate"},
         false},
        {"oversize refused",
         withLength(handoff::encodeOpen(u"/x"), handoff::MaxPayload + 1)
             + handoff::encodeOpen(u"/never") + activate,
         0,
         {},
         true},
    };
    const auto first = firstInstance();
    for (const RawCase &c : cases) {
        Recorder recorder(*first);
        QLocalSocket client;
        client.connectToServer(names.serverName);
        ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }))
            << c.name;
        const qsizetype piece = c.piece > 0 ? c.piece : c.bytes.size();
        for (qsizetype i = 0; i < c.bytes.size(); i += piece) {
            client.write(c.bytes.mid(i, piece));
            client.flush();
            settle(2);
        }
        if (c.dropped) {
            EXPECT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }))
                << c.name;
            settle();
        } else {
            EXPECT_TRUE(waitUntil([&] { return client.bytesAvailable() > 0; }))
                << c.name; // the ack
            EXPECT_TRUE(waitUntil([&] { return recorder.events.size() >= c.expected.size(); }))
                << c.name;
        }
        EXPECT_EQ(recorder.events, c.expected) << c.name;
    }
}

// A connection's files are taken together with its activation or not at all: one that ends
// before its Activate (the sender gave up, or died) has nothing taken, whole frames or not, so a
// sender that reports its files as not opened is right.
TEST_F(SingleInstanceTest, AConnectionThatEndsBeforeItsActivateHasNothingTaken)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    {
        QLocalSocket client;
        client.connectToServer(names.serverName);
        ASSERT_TRUE(waitUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
        const QByteArray cut = handoff::encodeOpen(u"/second");
        client.write(handoff::encodeOpen(u"/first") + cut.first(cut.size() / 2));
        client.flush();
        settle(100);
        client.abort();
    }
    settle();
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(runSecondStart(names, {}).delivered);
    ASSERT_TRUE(waitUntil([&] { return !recorder.events.isEmpty(); }));
    settle();
    EXPECT_EQ(recorder.events, QStringList {"activate"});
}

// A second start whose time ran out before the instance answered (the instance was stopped, or
// too busy to read) has told its user that its files were not opened; the instance, finding the
// sender gone when it answers, takes nothing of it.
TEST_F(SingleInstanceTest, AHandOffWhoseSenderGaveUpBeforeTheAnswerIsNotTaken)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    {
        QLocalSocket client;
        client.connectToServer(names.serverName);
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(handoff::encodeOpen(u"/gone") + handoff::encodeActivate());
        client.flush();
        client.abort(); // before this thread, the instance's, has read anything
    }
    settle();
    EXPECT_TRUE(recorder.events.isEmpty()) << recorder.events.join(u", ").toStdString();
    EXPECT_TRUE(runSecondStart(names, {"/next"}).delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events, (QStringList {"open /next", "activate"}));
}

TEST_F(SingleInstanceTest, LockOfACrashedInstanceIsTakenOver)
{
    const QByteArray content = genuineLockContent();
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    writeLockOwnedBy(content, deadPid);

    SingleInstance instance(names);
    instance.setHandOffTimeout(300);
    EXPECT_EQ(instance.start({}, QStringLiteral("/w")), Role::First);
    instance.listen();
}

TEST_F(SingleInstanceTest, LockWhosePidNowBelongsToAnotherProgramIsTakenOver)
{
    const QByteArray content = genuineLockContent();
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    writeLockOwnedBy(content, other.processId());

    SingleInstance instance(names);
    instance.setHandOffTimeout(300);
    EXPECT_EQ(instance.start({}, QStringLiteral("/w")), Role::First);
    other.kill();
    other.waitForFinished();
}

// A lock file that nobody holds and that names no owner (its owner ended before it wrote its
// process id, or someone wrote it by hand) is taken over: the start does not wait for an instance
// that does not run. One written a moment ago may be an owner's that is still taking it, and is
// taken over only once it has aged.
TEST_F(SingleInstanceTest, ALockFileNobodyHoldsWithoutAnOwnerIsTakenOver)
{
    struct Case
    {
        const char *what;
        QByteArray content;
        int ageSeconds;
    };
    const Case cases[] = {
        {"empty", "", 3600},
        {"no process id", "garbage\nwithout\nan owner\n", 3600},
        {"empty, just written", "", 0},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        const SingleInstanceNames paths = SingleInstanceNames::inFolder(folder.path());
        {
            QFile lock(paths.lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly)) << c.what;
            lock.write(c.content);
            lock.flush(); // before the time is set: a later write would set it again
            ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds),
                                         QFileDevice::FileModificationTime))
                << c.what;
        }
        QElapsedTimer clock;
        clock.start();
        SingleInstance instance(paths);
        instance.setHandOffTimeout(6000);
        EXPECT_EQ(instance.start({}, QStringLiteral("/w")), Role::First) << c.what;
        EXPECT_LT(clock.elapsed(), c.ageSeconds > 0 ? 1000 : 4000) << c.what;
    }
}

TEST_F(SingleInstanceTest, LongRunningInstanceKeepsItsLock)
{
    SingleInstance first(names);
    ASSERT_EQ(first.start({}, QStringLiteral("/w")), Role::First);
    QFile lock(names.lockPath);
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                 QFileDevice::FileModificationTime));

    // Not listening, so the hand-off cannot be delivered; but the lock is not taken away.
    SingleInstance second(names);
    second.setHandOffTimeout(300);
    EXPECT_EQ(second.start({"a.txt"}, QStringLiteral("/w")), Role::Second);
    EXPECT_FALSE(second.handOffDelivered());
}

TEST_F(SingleInstanceTest, SecondStartWaitsForAFirstInstanceStillStarting)
{
    SingleInstance first(names);
    ASSERT_EQ(first.start({}, QStringLiteral("/w")), Role::First);
    Recorder recorder(first);
    QTimer::singleShot(400, &first, [&] { first.listen(); });

    const SecondStart second = runSecondStart(names, {"a.txt"});
    EXPECT_EQ(second.role, Role::Second);
    EXPECT_TRUE(second.delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events, (QStringList {"open /w/a.txt", "activate"}));
}

TEST_F(SingleInstanceTest, SecondStartBecomesFirstWhenTheOwnerEndsMeanwhile)
{
    auto first = std::make_unique<SingleInstance>(names);
    ASSERT_EQ(first->start({}, QStringLiteral("/w")), Role::First);
    QTimer::singleShot(400, [&] { first.reset(); });

    const SecondStart second = runSecondStart(names, {"a.txt"});
    EXPECT_EQ(second.role, Role::First);
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
}

// Runs a nested event loop (a modal dialog, or a plain loop such as a native dialog's, which no
// modal check can see); from inside it a second start hands over `arguments`. The loop goes on
// for a while after the hand-off was confirmed; returns what the receiver had seen by then.
static QStringList handOffInsideNestedLoop(bool modalDialog, const SingleInstanceNames &names,
                                           const QStringList &arguments, const Recorder &recorder,
                                           SecondStart &result)
{
    QDialog dialog;
    QEventLoop loop;
    std::unique_ptr<QThread> thread;
    QStringList seen;
    int ticksAfterHandOff = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (!thread) {
            thread = startInThread(names, arguments, 5000, result);
        } else if (thread->isFinished() && ++ticksAfterHandOff == 20) {
            seen = recorder.events;
            modalDialog ? dialog.accept() : loop.quit();
        }
    });
    watch.start(10);
    if (modalDialog)
        dialog.exec();
    else
        loop.exec();
    thread->wait();
    return seen;
}

// A file must never open under a running command: while a modal dialog is up, hand-offs wait
// and then arrive in order.
TEST_F(SingleInstanceTest, HandOffWaitsWhileAModalDialogIsOpen)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    SecondStart second;
    EXPECT_EQ(handOffInsideNestedLoop(true, names, {"/a.txt", "/b.txt"}, recorder, second),
              QStringList());
    EXPECT_TRUE(second.delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 3; }));
    EXPECT_EQ(recorder.events, (QStringList {"open /a.txt", "open /b.txt", "activate"}));
}

// The receiver runs an event loop of its own while it opens a file; a hand-off that comes
// meanwhile is not delivered inside it but waits behind the rest of the first one.
TEST_F(SingleInstanceTest, HandOffNeverNestsInsideTheReceiver)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    SecondStart later;
    QStringList seenInside;
    QObject::connect(first.get(), &SingleInstance::openFileRequested, &recorder.context,
                     [&](const QString &path) {
                         if (path == QStringLiteral("/a"))
                             seenInside
                                 = handOffInsideNestedLoop(false, names, {"/b"}, recorder, later);
                     });

    EXPECT_TRUE(runSecondStart(names, {"/a"}).delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 4; }));
    EXPECT_TRUE(later.delivered);
    EXPECT_EQ(seenInside, QStringList {"open /a"});
    EXPECT_EQ(recorder.events, (QStringList {"open /a", "activate", "open /b", "activate"}));
}

TEST_F(SingleInstanceTest, NothingArrivesAfterStopAccepting)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    bool busy = true;
    first->setBusyCheck([&] { return busy; });

    EXPECT_TRUE(runSecondStart(names, {"/queued.txt"}).delivered);
    first->stopAccepting();
    busy = false;
    settle();
    EXPECT_TRUE(recorder.events.isEmpty());

    const SecondStart late = runSecondStart(names, {"/late.txt"}, 300);
    EXPECT_EQ(late.role, Role::Second);
    EXPECT_FALSE(late.delivered);
    settle();
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(SingleInstanceTest, FailuresToCreateLockOrServerAreReported)
{
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    const auto startError = [](const SingleInstanceNames &names) -> QString {
        SingleInstance instance(names);
        try {
            instance.start({}, QStringLiteral("/w"));
        } catch (const SingleInstanceError &e) {
            return e.message();
        }
        return {};
    };
    // The folder cannot be made: a file is in the way.
    const QString underFile = dir.filePath(QStringLiteral("plain/sub"));
    const QString folderError = startError(SingleInstanceNames::inFolder(underFile));
    EXPECT_TRUE(folderError.contains(underFile)) << folderError.toStdString();
    // The folder is fine but the lock file cannot be created.
    const QString tooLong = dir.filePath(QString(300, u'n'));
    const QString lockError = startError({tooLong, dir.filePath(QStringLiteral("s"))});
    EXPECT_TRUE(lockError.startsWith(QStringLiteral("Cannot create file \"") + tooLong))
        << lockError.toStdString();

    SingleInstance instance({names.lockPath, underFile + QStringLiteral("/server")});
    ASSERT_EQ(instance.start({}, QStringLiteral("/w")), Role::First);
    try {
        instance.listen();
        ADD_FAILURE() << "listen() succeeded";
    } catch (const SingleInstanceError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot create file \"") + underFile))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("QLocalServer")))
            << e.message().toStdString();
    }
}

// Whatever lies where the lock or the socket should be and is not what this program makes there is
// refused at once, with the path and what is wrong: a FIFO or a link to /dev/zero would be read by
// the lock for ever, and a folder or a dangling link could never be taken nor found stale, so that
// every start would wait for an instance that does not run.
TEST_F(SingleInstanceTest, WhatIsNotALockOrASocketIsRefusedAtOnce)
{
    const QString notRegular = QStringLiteral("It is not a regular file.");
    struct Case
    {
        const char *what;
        std::function<bool(const QString &)> make;
        bool atLock; // else at the socket
        QString reason;
    };
    const auto fifo = [](const QString &path) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    const auto folder = [](const QString &path) { return QDir().mkpath(path); };
    const auto linkTo = [](const QString &target) {
        return [target](const QString &path) { return QFile::link(target, path); };
    };
    const auto plainFile = [](qint64 size) {
        return [size](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.resize(size);
        };
    };
    const QList<Case> cases {
        {"lock: FIFO", fifo, true, notRegular},
        {"lock: link to /dev/zero", linkTo(QStringLiteral("/dev/zero")), true, notRegular},
        {"lock: folder", folder, true, QStringLiteral("Is a directory")},
        {"lock: dangling link", linkTo(QStringLiteral("/nonexistent/lock")), true, notRegular},
        {"lock: 1 MiB", plainFile(qint64(1) << 20), true, QStringLiteral("File too large")},
        {"socket: folder", folder, false, QStringLiteral("Is a directory")},
        {"socket: FIFO", fifo, false, QStringLiteral("It is not a socket.")},
        {"socket: plain file", plainFile(0), false, QStringLiteral("It is not a socket.")},
    };
    for (const Case &c : cases) {
        QTemporaryDir folderOfCase;
        const SingleInstanceNames paths = SingleInstanceNames::inFolder(folderOfCase.path());
        const QString path = c.atLock ? paths.lockPath : paths.serverName;
        ASSERT_TRUE(c.make(path)) << c.what;
        QString message;
        QElapsedTimer clock;
        clock.start();
        {
            // A read that never ends cannot be stopped from here: it ends the test program.
            const Deadline deadline(3);
            SingleInstance instance(paths);
            instance.setHandOffTimeout(3000);
            try {
                if (instance.start({}, QStringLiteral("/w")) == Role::First)
                    instance.listen();
            } catch (const SingleInstanceError &e) {
                message = e.message();
            }
        }
        EXPECT_LT(clock.elapsed(), 1000) << c.what << ": not at once";
        EXPECT_EQ(message, "Cannot create file \"" + path + "\". " + c.reason) << c.what;
        // Nothing of it was removed or replaced.
        EXPECT_TRUE(QFileInfo(path).isSymLink() || QFileInfo::exists(path)) << c.what;
    }
}

// Without a runtime folder the lock and the socket go into a folder of the user's own under the
// home folder, which nobody else may enter; a shared temporary folder would let another user
// make the folder first.
TEST_F(SingleInstanceTest, DefaultNamesWithoutRuntimeFolder)
{
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("HOME", QFile::encodeName(dir.path()));
    const SingleInstanceNames defaults = SingleInstanceNames::forCurrentUser();
    qputenv("HOME", oldHome);
    if (!oldRuntime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", oldRuntime);

    const QString folder = dir.filePath(QStringLiteral(".quillon-") + QSysInfo::machineHostName());
    EXPECT_EQ(QFileInfo(defaults.lockPath).path(), folder);
    EXPECT_EQ(QFileInfo(defaults.serverName).path(), folder);
    SingleInstance first(defaults);
    ASSERT_EQ(first.start({}, QStringLiteral("/w")), Role::First);
    first.listen();
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    Recorder recorder(first);
    EXPECT_TRUE(runSecondStart(defaults, {"/a"}).delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));
}

TEST_F(SingleInstanceTest, AFolderOthersMayEnterIsMadePrivate)
{
    const QString folder = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    SingleInstance first(SingleInstanceNames::inFolder(folder));
    ASSERT_EQ(first.start({}, QStringLiteral("/w")), Role::First);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

// ---- The listener stays up -------------------------------------------------------------------

namespace {

// A raw client of the server, connected.
std::unique_ptr<QLocalSocket> connectedClient(const QString &serverName)
{
    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(serverName);
    EXPECT_TRUE(waitUntil([&] { return client->state() == QLocalSocket::ConnectedState; }));
    return client;
}

::testing::AssertionResult closedByServer(QLocalSocket &client, int milliseconds = 5000)
{
    return waitUntil(
        [&] {
            client.waitForReadyRead(0); // notices the end of the connection
            return client.state() == QLocalSocket::UnconnectedState;
        },
        milliseconds);
}

// As many idle clients as the server keeps connections, each taken by it.
std::vector<std::unique_ptr<QLocalSocket>> holdEveryConnection(const QString &serverName)
{
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < SingleInstance::MaxConnections; ++i)
        held.push_back(connectedClient(serverName));
    settle(100);
    return held;
}

} // namespace

TEST_F(SingleInstanceTest, ConnectionsThatStayOpenAreClosedAfterTheTimeout)
{
    const auto first = firstInstance(300);
    Recorder recorder(*first);

    const auto silent = connectedClient(names.serverName);
    const auto halfFrame = connectedClient(names.serverName);
    halfFrame->write(handoff::encodeOpen(u"/half").first(7));
    halfFrame->flush();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(closedByServer(*silent));
    EXPECT_TRUE(closedByServer(*halfFrame));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(recorder.events.isEmpty());

    // A second start within the time is served as before.
    EXPECT_TRUE(runSecondStart(names, {"/b"}).delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));
}

TEST_F(SingleInstanceTest, OpenConnectionsAndWaitingHandOffsAreCapped)
{
    const auto first = firstInstance(60000);
    Recorder recorder(*first);

    std::vector<std::unique_ptr<QLocalSocket>> held = holdEveryConnection(names.serverName);
    const auto oneTooMany = connectedClient(names.serverName);
    EXPECT_TRUE(closedByServer(*oneTooMany, 2000));
    EXPECT_EQ(oneTooMany->read(1), QByteArray(1, handoff::Busy));
    for (const auto &client : held)
        EXPECT_EQ(client->state(), QLocalSocket::ConnectedState);
    held.clear();
    settle(100);

    // While a dialog is open hand-offs wait. A connection that brings more than the queue holds
    // is closed without an answer, and nothing of it is taken.
    bool busy = true;
    first->setBusyCheck([&busy] { return busy; });
    QByteArray flood;
    for (int i = 0; i < SingleInstance::MaxQueued + 10; ++i)
        flood += handoff::encodeOpen(QStringLiteral("/f%1").arg(i));
    flood += handoff::encodeActivate();
    const auto flooder = connectedClient(names.serverName);
    flooder->write(flood);
    flooder->flush();
    EXPECT_TRUE(closedByServer(*flooder));
    EXPECT_EQ(flooder->bytesAvailable(), 0); // no answer
    busy = false;
    settle();
    EXPECT_TRUE(recorder.events.isEmpty());

    // A queue all but full takes no second start (Busy, nothing taken) until the dialog has
    // gone; the second start tries again meanwhile, and its files arrive once.
    busy = true;
    QByteArray fill;
    for (int i = 0; i < SingleInstance::MaxQueued - 1; ++i)
        fill += handoff::encodeOpen(QStringLiteral("/f%1").arg(i));
    fill += handoff::encodeActivate();
    const auto filler = connectedClient(names.serverName);
    filler->write(fill);
    filler->flush();
    ASSERT_TRUE(waitUntil([&] { return filler->bytesAvailable() > 0; }));
    EXPECT_EQ(filler->read(1), QByteArray(1, handoff::Ack));
    QTimer::singleShot(600, [&busy] { busy = false; });
    const SecondStart late = runSecondStart(names, {"/late"});
    EXPECT_TRUE(late.delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == SingleInstance::MaxQueued + 2; }));
    settle();
    EXPECT_EQ(recorder.events.size(), SingleInstance::MaxQueued + 2);
    EXPECT_EQ(recorder.events.mid(SingleInstance::MaxQueued),
              (QStringList {"open /late", "activate"}));
}

// While every connection is taken (here by idle clients), a second start is answered Busy and
// tries again until one is free. When none is free in its time it reports the hand-off as not
// delivered, and nothing it sent arrives later.
TEST_F(SingleInstanceTest, SecondStartTriesAgainWhileEveryConnectionIsTaken)
{
    const auto first = firstInstance(60000);
    Recorder recorder(*first);
    std::vector<std::unique_ptr<QLocalSocket>> held = holdEveryConnection(names.serverName);
    const SecondStart refused = runSecondStart(names, {"/never"}, 800);
    EXPECT_EQ(refused.role, Role::Second);
    EXPECT_FALSE(refused.delivered);
    held.clear();
    settle(300);
    EXPECT_TRUE(recorder.events.isEmpty());

    held = holdEveryConnection(names.serverName);
    QTimer::singleShot(500, [&held] { held.clear(); });
    const SecondStart waited = runSecondStart(names, {"/a"}, 5000);
    EXPECT_EQ(waited.role, Role::Second);
    EXPECT_TRUE(waited.delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));
    settle();
    EXPECT_EQ(recorder.events, (QStringList {"open /a", "activate"}));
}

TEST_F(SingleInstanceTest, ServerIsMadeAgainWhenItsSocketGoesOrAnAcceptFails)
{
    auto first = std::make_unique<SingleInstance>(names);
    ASSERT_EQ(first->start({}, QStringLiteral("/w")), Role::First);
    first->setServerCheckInterval(20);
    first->listen();
    Recorder recorder(*first);

    // A cleaner of old files removes the socket.
    ASSERT_TRUE(QFile::remove(names.serverName));
    EXPECT_TRUE(runSecondStart(names, {"/one"}).delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));

    // No descriptor is left when a connection comes: the accept fails, and Qt closes the server
    // and removes its socket. The check waits meanwhile, so that the socket stays away to be
    // seen; the connections of the first hand-off are closed first, so that none of their
    // descriptors comes free in the middle.
    first->setServerCheckInterval(60000);
    settle();
    struct rlimit limit = {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const struct rlimit saved = limit;
    const int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    limit.rlim_cur = rlim_t(lowest + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> fillers;
    const auto takeEveryFreeDescriptor = [&fillers] {
        for (int fd; (fd = ::dup(0)) >= 0;)
            fillers.push_back(fd);
    };
    takeEveryFreeDescriptor();
    const bool exhausted = !fillers.empty();
    if (exhausted) {
        ::close(fillers.back()); // one for the client
        fillers.pop_back();
    }
    bool socketRemoved = false;
    {
        QLocalSocket client;
        client.connectToServer(names.serverName);
        // Nothing here may need a descriptor (a failing check would): a plain loop.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && !socketRemoved) {
            takeEveryFreeDescriptor();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            socketRemoved = !QFileInfo::exists(names.serverName);
        }
    }
    for (int fd : fillers)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_TRUE(exhausted);
    EXPECT_TRUE(socketRemoved);
    first->setServerCheckInterval(20);

    recorder.events.clear();
    EXPECT_TRUE(runSecondStart(names, {"/two"}).delivered);
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events.first(), QStringLiteral("open /two"));
}

// ---- While the program closes -----------------------------------------------------------------

// A start that comes while the instance's close is under way (its questions may be up for
// minutes, far longer than a hand-off may take) is told so and waits for the answer: its files are
// taken once the close is cancelled, and once the instance has ended it is the first instance
// itself. Nothing of it is taken meanwhile, so nothing is dropped with an instance that ends.
TEST_F(SingleInstanceTest, AStartDuringTheCloseWaitsForItsOutcome)
{
    for (const bool cancelled : {true, false}) {
        auto first = firstInstance();
        Recorder recorder(*first);
        first->setClosing(true);
        SecondStart second;
        const std::unique_ptr<QThread> thread = startInThread(names, {"/late"}, 500, second);
        settle(1500);
        EXPECT_FALSE(thread->isFinished()) << cancelled << ": gave up on a closing instance";
        EXPECT_TRUE(recorder.events.isEmpty()) << cancelled;
        if (cancelled)
            first->setClosing(false);
        else
            first.reset();
        EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); })) << cancelled;
        thread->wait();
        EXPECT_EQ(second.role, cancelled ? Role::Second : Role::First) << cancelled;
        EXPECT_EQ(second.delivered, cancelled) << cancelled;
        if (cancelled) {
            EXPECT_TRUE(waitUntil([&] { return recorder.events.size() == 2; })) << cancelled;
            EXPECT_EQ(recorder.events, (QStringList {"open /late", "activate"}));
        }
    }
}

// Only answers keep a start waiting: a closing instance that stops answering (hung, or too long
// in ending) runs out its time as any other, and the start says that nothing was taken.
TEST_F(SingleInstanceTest, AStartGivesUpOnAClosingInstanceThatStopsAnswering)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    first->setClosing(true);
    SecondStart second;
    const std::unique_ptr<QThread> thread = startInThread(names, {"/late"}, 500, second);
    settle(1000);
    ASSERT_FALSE(thread->isFinished());
    QThread::msleep(2500); // this thread, the instance's, answers nothing meanwhile
    EXPECT_TRUE(thread->isFinished()) << "waited on an instance that answered nothing";
    // Open to hand-offs again: a start still waiting would hand over now.
    first->setClosing(false);
    settle();
    EXPECT_TRUE(recorder.events.isEmpty());
    thread->wait();
    EXPECT_EQ(second.role, Role::Second);
    EXPECT_FALSE(second.delivered);
}

// What was taken before the close began opens before its first question, as long as nothing is
// busy; when a dialog is open it keeps waiting, and the instance can name it.
TEST_F(SingleInstanceTest, WhatWasTakenBeforeTheCloseIsDeliveredAsItBegins)
{
    for (const bool dialogOpen : {false, true}) {
        const auto first = firstInstance();
        Recorder recorder(*first);
        bool busy = true;
        first->setBusyCheck([&busy] { return busy; });
        ASSERT_TRUE(runSecondStart(names, {"/taken"}).delivered) << dialogOpen;
        busy = dialogOpen;
        first->setClosing(true); // no event is processed in between
        EXPECT_EQ(recorder.events,
                  dialogOpen ? QStringList() : QStringList({"open /taken", "activate"}))
            << dialogOpen;
        EXPECT_EQ(first->waitingFiles(), dialogOpen ? QStringList {"/taken"} : QStringList())
            << dialogOpen;
    }
}

// A connection under way when the close begins has its answer from the close: Closing, with
// nothing of it taken.
TEST_F(SingleInstanceTest, AConnectionUnderWayWhenTheCloseBeginsIsToldClosing)
{
    const auto first = firstInstance();
    Recorder recorder(*first);
    const auto client = connectedClient(names.serverName);
    client->write(handoff::encodeOpen(u"/under-way"));
    client->flush();
    settle(100);
    first->setClosing(true);
    client->write(handoff::encodeActivate());
    client->flush();
    ASSERT_TRUE(waitUntil([&] { return client->bytesAvailable() > 0; }));
    EXPECT_EQ(client->read(1), QByteArray(1, handoff::Closing));
    EXPECT_TRUE(closedByServer(*client));
    first->setClosing(false);
    settle();
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(first->waitingFiles().isEmpty());
}
