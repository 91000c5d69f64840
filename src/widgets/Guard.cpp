/*
 * Runs a handler and shows the text of an Error or std::exception it throws in an error box,
 * returning false; other thrown types propagate.
 */
#include "widgets/Guard.h"

#include "base/Error.h"
#include "widgets/Prompts.h"

#include <QString>

#include <exception>

namespace quillon {

bool runGuarded(Prompts &prompts, QWidget *parent, const std::function<void()> &handler)
{
    QString text;
    try {
        handler();
        return true;
    } catch (const Error &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    }
    prompts.showError(parent, text);
    return false;
}

} // namespace quillon
