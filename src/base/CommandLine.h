#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The path an argument names, made absolute against the folder the program was started in,
// so that a path handed to another process or kept as a document's file name stays right.
// Empty for an empty argument.
QString absoluteArgument(const QString &argument, const QString &currentFolder);

// Every non-empty argument, made absolute, in order: what a second start hands over.
QStringList absoluteArguments(const QStringList &arguments, const QString &currentFolder);

// The documents a first start opens from its arguments (the program path not included): when the
// arguments joined with single blanks name an existing file (a path split at its blanks by the
// caller), that one path; otherwise each argument as its own document. All paths absolute.
QStringList documentsFromArguments(const QStringList &arguments, const QString &currentFolder);

} // namespace quillon
