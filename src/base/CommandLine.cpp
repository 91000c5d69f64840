/*
 * Turns command-line arguments into absolute, cleaned paths against a given folder.
 * documentsFromArguments first tries all arguments joined as one path, then falls back to
 * absoluteArguments, which passes each non-empty argument through absoluteArgument.
 */
#include "base/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

QString absoluteArgument(const QString &argument, const QString &currentFolder)
{
    if (argument.isEmpty())
        return {};
    // cleanPath folds "." and ".." away, so "../b" against "/home/a" gives "/home/b".
    return QDir::cleanPath(QDir(currentFolder).absoluteFilePath(argument));
}

QStringList absoluteArguments(const QStringList &arguments, const QString &currentFolder)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        if (!argument.isEmpty())
            paths.append(absoluteArgument(argument, currentFolder));
    }
    return paths;
}

QStringList documentsFromArguments(const QStringList &arguments, const QString &currentFolder)
{
    if (arguments.isEmpty())
        return {};
    // Example: "My" and "Notes.txt" join to "My Notes.txt"; if that names a file in currentFolder,
    // that one path is returned, otherwise two separate paths.
    const QString joined = absoluteArgument(arguments.join(u' '), currentFolder);
    if (!joined.isEmpty() && QFileInfo(joined).isFile())
        return {joined};
    return absoluteArguments(arguments, currentFolder);
}

} // namespace quillon
