#pragma once

#include "language/BackgroundScanners.h"
#include "main/WindowHooks.h"

#include <QObject>

#include <memory>

namespace quillon {

// The window's scanners: the labels and variables scanners on threads of their own, woken with
// the shown document's lines and handing their results to the panes on the main thread.
//
// Every wake takes the next stamp, and a result is shown only when it carries the latest one, so
// a pass over a document that is no longer shown (closed, replaced by a new one, another tab) never
// reaches the panes. A document without text needs no pass: its wake empties the panes at once.
class BackgroundScanThreads : public ScanThreads
{
public:
    BackgroundScanThreads() = default;
    ~BackgroundScanThreads() override;

    void start(ScanPanes &panes) override;
    void signal() override;
    void setOnlyDeclared(bool onlyDeclared) override;
    // Labels first, then variables; afterwards no result reaches the panes, even one that was
    // already on its way.
    void stop() override;

private:
    ScanRequest nextRequest();

    ScanPanes *m_panes = nullptr;
    // The results are posted to this object; it goes at stop with whatever is still queued.
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<BackgroundScanners> m_scanners;
    ScanStamps m_stamps;
};

} // namespace quillon
