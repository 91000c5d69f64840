#pragma once

#include <functional>

class QWidget;

namespace quillon {

class Prompts;

// Runs one command or event handler. An error it does not catch itself ends the command: its
// text is shown in an error box and the program carries on. Returns false after such an error.
bool runGuarded(Prompts &prompts, QWidget *parent, const std::function<void()> &handler);

} // namespace quillon
