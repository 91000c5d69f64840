#pragma once

// The window's background scanners with the results they hand to the panes counted, so that a
// benchmark can wait for a hand-over to be over.
#include "main/BackgroundScanThreads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace quillon {

// The window's panes, counting the results the scanners hand over.
class CountingPanes : public ScanPanes
{
public:
    LineSnapshot scanLines() const override { return inner->scanLines(); }
    quint64 scannedDocument() const override { return inner->scannedDocument(); }
    bool onlyDeclaredVariables() const override { return inner->onlyDeclaredVariables(); }
    const UserCommands *scanUserCommands() const override { return inner->scanUserCommands(); }
    void showLabels(const QList<ScannedLabel> &labels) override
    {
        ++labelResults;
        inner->showLabels(labels);
    }
    void showVariables(const QList<VariableGroup> &variables) override
    {
        ++variableResults;
        inner->showVariables(variables);
    }

    ScanPanes *inner = nullptr;
    int labelResults = 0;
    int variableResults = 0;
};

class CountingScanThreads : public BackgroundScanThreads
{
public:
    void start(ScanPanes &panes) override
    {
        counting.inner = &panes;
        BackgroundScanThreads::start(counting);
    }
    CountingPanes counting;
};

// Processes events until both scanners have handed over a result after the given counts (or
// five seconds have passed); false on the time-out.
inline bool waitForHandOver(const CountingPanes &panes, int labels, int variables)
{
    QElapsedTimer clock;
    clock.start();
    // Sleeps in the event loop between events (a result is one), so the waiting costs the main
    // thread no processor time; the timer bounds each sleep.
    QTimer wake;
    wake.start(50);
    while (panes.labelResults <= labels || panes.variableResults <= variables) {
        if (clock.hasExpired(5000))
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace quillon
