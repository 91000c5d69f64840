/*
 * Builds two ScanWorkers from scan functions that capture the user-commands pointer, and forwards
 * start, wake, the onlyDeclared option and stop to them. Calls reach the labels worker before the
 * variables worker.
 */
#include "language/BackgroundScanners.h"

#include "language/ScriptScans.h"

namespace quillon {

namespace {

UserCommandSnapshot userCommandsOf(const UserCommands *userCommands)
{
    // A null pointer gives a null snapshot rather than being dereferenced. The snapshot is taken
    // anew on every pass.
    return userCommands ? userCommands->snapshot() : nullptr;
}

} // namespace

BackgroundScanners::BackgroundScanners(const UserCommands *userCommands, LabelSink labels,
                                       VariableSink variables)
    : m_labels(
        [userCommands](const LineSnapshot &lines, bool, const StopRequested &stopRequested) {
            // The labels scan takes no onlyDeclared flag, so the worker's bool is left unnamed.
            return scanLabels(lines, userCommandsOf(userCommands), stopRequested);
        },
        std::move(labels))
    , m_variables(
          [userCommands](
              const LineSnapshot &lines, bool onlyDeclared,
              const StopRequested &stopRequested) -> std::optional<QList<VariableGroup>> {
              const auto uses = scanIdentifiers(lines, userCommandsOf(userCommands), onlyDeclared,
                                                stopRequested);
              // An empty optional from the identifier scan is passed on as is, so grouping runs
              // only when the scan returned uses.
              if (!uses)
                  return std::nullopt;
              // Grouped here, so that the main thread only shows the groups.
              return groupVariables(*uses);
          },
          std::move(variables))
{ }

void BackgroundScanners::start(const ScanRequest &first, bool onlyDeclared)
{
    m_labels.start(first);
    m_variables.start(first, onlyDeclared);
}

void BackgroundScanners::wake(const ScanRequest &request)
{
    m_labels.wake(request);
    m_variables.wake(request);
}

void BackgroundScanners::setOnlyDeclared(bool onlyDeclared)
{
    m_variables.setOnlyDeclared(onlyDeclared);
}

void BackgroundScanners::stop()
{
    m_labels.stop();
    m_variables.stop();
}

} // namespace quillon
