#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// A realistic script for benchmarks: labels, line and block comments, strings with brace groups,
// hex strings, commands with registers, variables and numbers, EXEC blocks, indentation. The same
// arguments always give the same script.
QStringList generateScriptLines(int lineCount, unsigned seed = 1);
// The same lines joined with CR LF, as a script file holds them.
QString generateScript(int lineCount, unsigned seed = 1);

} // namespace quillon
