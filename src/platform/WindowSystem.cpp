/*
 * Supplies the shared base of every window system and one that can inspect nothing: it states a
 * fixed reason, and every query on it comes back empty.
 */
#include "platform/WindowSystem.h"

namespace quillon {

WindowSystem::~WindowSystem() = default;

namespace {

// Lets the finder run where no window system can be asked.
class UnavailableWindowSystem final : public WindowSystem
{
public:
    explicit UnavailableWindowSystem(const QString &reason)
        : m_reason(reason)
    { }

    QString unavailableReason() override { return m_reason; }
    std::optional<WindowFacts> windowUnderPointer() override { return std::nullopt; }
    std::optional<WindowFacts> windowAt(int, int) override { return std::nullopt; }

private:
    QString m_reason;
};

} // namespace

std::unique_ptr<WindowSystem> unavailableWindowSystem(const QString &reason)
{
    return std::make_unique<UnavailableWindowSystem>(reason);
}

} // namespace quillon
