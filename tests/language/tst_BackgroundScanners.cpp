#include "language/BackgroundScanners.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

using namespace quillon;
using namespace Qt::Literals::StringLiterals;

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "tst_scanners";
    static char *argv[] = {name, nullptr};
    // Kept for the whole run: the event loop of the main thread receives the results.
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    static_cast<void>(app);
}

// The main thread's side: it receives the results the way the window will.
struct Receiver
{
    QObject context;
    QList<QList<ScannedLabel>> labels;
    QList<QList<VariableGroup>> variables;
    QList<ScanStamp> labelStamps;
    bool onMainThread = true;
};

TEST(BackgroundScanners, DeliverBothScansOnTheMainThread)
{
    ensureApplication();
    Receiver receiver;
    UserCommands commands;
    commands.setNames({u"Counter"_s});
    BackgroundScanners scanners(
        &commands,
        queuedSink<QList<ScannedLabel>>(&receiver.context,
                                        [&](const QList<ScannedLabel> &labels, ScanStamp stamp) {
                                            receiver.onMainThread = receiver.onMainThread
                                                && QThread::currentThread()
                                                    == receiver.context.thread();
                                            receiver.labels << labels;
                                            receiver.labelStamps << stamp;
                                        }),
        queuedSink<QList<VariableGroup>>(
            &receiver.context, [&](const QList<VariableGroup> &groups, ScanStamp) {
                receiver.onMainThread = receiver.onMainThread
                    && QThread::currentThread() == receiver.context.thread();
                receiver.variables << groups;
            }));

    const LineSnapshot first = LineSnapshot::fromText(u"start: mov cnt, counter\ninc cnt");
    scanners.start({first, {1, 1}}, false);
    ASSERT_TRUE(
        waitUntil([&] { return !receiver.labels.isEmpty() && !receiver.variables.isEmpty(); }));
    EXPECT_EQ(receiver.labels.last(), (QList<ScannedLabel> {{u"start"_s, 1}}));
    EXPECT_EQ(receiver.labelStamps.last(), (ScanStamp {1, 1}));
    const ScannedVariable use1 {u"cnt"_s, u"start: mov cnt, counter"_s, 11, 1};
    const ScannedVariable use2 {u"cnt"_s, u"inc cnt"_s, 4, 2};
    EXPECT_EQ(receiver.variables.last(), (QList<VariableGroup> {{u"cnt"_s, 1, {use1, use2}}}));

    // The mode changes for the variables only; the labels are not scanned again.
    scanners.setOnlyDeclared(true);
    ASSERT_TRUE(waitUntilEqual([&] { return receiver.variables.size(); }, qsizetype(2)));
    EXPECT_TRUE(receiver.variables.last().isEmpty());
    settle(100);
    EXPECT_EQ(receiver.labels.size(), 1);

    // A wake scans the new lines, both of them, in the current mode.
    scanners.wake({LineSnapshot::fromText(u"var v\nagain: inc v"), {1, 2}});
    ASSERT_TRUE(
        waitUntil([&] { return receiver.labels.size() == 2 && receiver.variables.size() == 3; }));
    EXPECT_EQ(receiver.labels.last(), (QList<ScannedLabel> {{u"again"_s, 2}}));
    EXPECT_EQ(receiver.labelStamps.last(), (ScanStamp {1, 2}));
    ASSERT_EQ(receiver.variables.last().size(), 1);
    EXPECT_EQ(receiver.variables.last()[0].uses.size(), 2);

    // No document: both panes get empty results.
    scanners.wake({LineSnapshot(), {0, 3}});
    ASSERT_TRUE(
        waitUntil([&] { return receiver.labels.size() == 3 && receiver.variables.size() == 4; }));
    EXPECT_TRUE(receiver.labels.last().isEmpty());
    EXPECT_TRUE(receiver.variables.last().isEmpty());

    scanners.stop();
    EXPECT_TRUE(receiver.onMainThread);
}

// A result that arrives after the panes were emptied for a new document belongs to the old one.
TEST(BackgroundScanners, TheReceiverDropsResultsOfTextItNoLongerShows)
{
    ensureApplication();
    ScanStamps stamps;
    QList<QList<ScannedLabel>> shown;
    QObject context;
    BackgroundScanners scanners(
        nullptr,
        queuedSink<QList<ScannedLabel>>(&context,
                                        [&](const QList<ScannedLabel> &labels, ScanStamp stamp) {
                                            if (stamps.isLatest(stamp))
                                                shown << labels;
                                        }),
        [](QList<VariableGroup>, ScanStamp) {});

    scanners.start({LineSnapshot::fromText(u"old:"), stamps.next(1)}, false);
    // New: the panes are emptied at once and the scanners are not woken.
    static_cast<void>(stamps.next(2));
    settle(200);
    EXPECT_TRUE(shown.isEmpty());

    scanners.wake({LineSnapshot::fromText(u"\nnew:"), stamps.next(2)});
    ASSERT_TRUE(waitUntilEqual([&] { return shown.size(); }, qsizetype(1)));
    EXPECT_EQ(shown.last(), (QList<ScannedLabel> {{u"new"_s, 2}}));
}

} // namespace
