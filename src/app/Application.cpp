#include "app/Application.h"

#include "base/Error.h"
#include "widgets/Prompts.h"

#include <cstdio>
#include <exception>

namespace quillon {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool Application::notify(QObject *receiver, QEvent *event)
{
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("An unexpected error occurred.");
    }
    report(text);
    return false;
}

void Application::report(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // An error while its box is open (one in every paint, say) is not shown in a further box.
    if (!m_prompts || m_reporting)
        return;
    m_reporting = true;
    try {
        m_prompts->showError(activeWindow(), text);
    } catch (...) {
        // Not even the box could be shown (no memory left): stderr has it.
    }
    m_reporting = false;
}

} // namespace quillon
