/*
 * Runs the window's labels and variables scanners and passes their results to the panes. start
 * makes a receiver object and two sinks on it, then starts the scanners with a first stamped
 * request. A sink shows a result only while the panes are set and the result's stamp is still the
 * latest. signal and setOnlyDeclared pass through to the scanners only while they run; stop tears
 * them down.
 */
#include "main/BackgroundScanThreads.h"

namespace quillon {

BackgroundScanThreads::~BackgroundScanThreads()
{
    stop();
}

void BackgroundScanThreads::start(ScanPanes &panes)
{
    // A second start while the scanners run is ignored, and the panes given first stay in use.
    if (m_scanners)
        return;
    m_panes = &panes;
    // The receiver must exist before the sinks are bound to it.
    m_receiver = std::make_unique<QObject>();
    auto labels = queuedSink<QList<ScannedLabel>>(
        m_receiver.get(), [this](const QList<ScannedLabel> &result, ScanStamp stamp) {
            if (m_panes && m_stamps.isLatest(stamp))
                m_panes->showLabels(result);
        });
    auto variables = queuedSink<QList<VariableGroup>>(
        m_receiver.get(), [this](const QList<VariableGroup> &result, ScanStamp stamp) {
            if (m_panes && m_stamps.isLatest(stamp))
                m_panes->showVariables(result);
        });
    m_scanners = std::make_unique<BackgroundScanners>(panes.scanUserCommands(), std::move(labels),
                                                      std::move(variables));
    m_scanners->start(nextRequest(), panes.onlyDeclaredVariables());
}

ScanRequest BackgroundScanThreads::nextRequest()
{
    // Each request takes a new stamp, so a result from any earlier request fails isLatest in the
    // sinks.
    ScanRequest request {m_panes->scanLines(), m_stamps.next(m_panes->scannedDocument())};
    // A document with nothing in it lists nothing: no pass is needed to know.
    if (request.lines.isBlank()) {
        m_panes->showLabels({});
        m_panes->showVariables({});
    }
    return request;
}

void BackgroundScanThreads::signal()
{
    if (m_scanners)
        m_scanners->wake(nextRequest());
}

void BackgroundScanThreads::setOnlyDeclared(bool onlyDeclared)
{
    if (m_scanners)
        m_scanners->setOnlyDeclared(onlyDeclared);
}

void BackgroundScanThreads::stop()
{
    if (!m_scanners)
        return;
    // Scanners stop first so nothing more is posted; resetting the receiver then drops what is
    // still queued, and the panes go last.
    m_scanners->stop();
    m_scanners.reset();
    m_receiver.reset();
    m_panes = nullptr;
}

} // namespace quillon
