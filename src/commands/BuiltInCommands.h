#pragma once

#include <QByteArray>

namespace quillon {

// The built-in command database as a tree stream (147 shipped commands), generated at build
// time from the readable descriptions and embedded in the program.
QByteArray builtInCommandsStream();

} // namespace quillon
