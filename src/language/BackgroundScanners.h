#pragma once

#include "language/ScanResults.h"
#include "language/ScanWorker.h"
#include "language/UserCommands.h"

#include <QList>

namespace quillon {

// The two scanners behind the Labels and Variables panes, each on its own thread below the
// program's priority: the labels scan, and the variables scan (all identifiers or only declared
// variables) with its uses grouped by name. Both read the same snapshot of the lines, and each
// pass classifies words with the user commands as they are when it begins.
//
// The window starts them once, wakes them with the shown document's lines after a pause in
// typing, a tab change and a load, and stops them before it destroys anything they reach: the
// user commands and the objects the sinks post to.
class BackgroundScanners
{
public:
    using LabelSink = ScanWorker<QList<ScannedLabel>>::Sink;
    using VariableSink = ScanWorker<QList<VariableGroup>>::Sink;

    // userCommands may be null (words are then classified without user commands).
    BackgroundScanners(const UserCommands *userCommands, LabelSink labels, VariableSink variables);
    ~BackgroundScanners() { stop(); }

    // The labels scanner first, then the variables scanner; each begins a pass on first at once.
    void start(const ScanRequest &first, bool onlyDeclared);
    // Does nothing before start.
    void wake(const ScanRequest &request);
    // The variables scanner only; does nothing before start.
    void setOnlyDeclared(bool onlyDeclared);
    // The labels scanner first, then the variables scanner. Returns once both threads have ended.
    void stop();

private:
    ScanWorker<QList<ScannedLabel>> m_labels;
    ScanWorker<QList<VariableGroup>> m_variables;
};

} // namespace quillon
