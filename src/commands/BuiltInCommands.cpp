/*
 * Returns the embedded command stream from Qt resources, or empty bytes when it cannot be opened.
 */
#include "commands/BuiltInCommands.h"

#include <QFile>

namespace quillon {

QByteArray builtInCommandsStream()
{
    QFile resource(QStringLiteral(":/commands/COMMANDS"));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

} // namespace quillon
