#pragma once

#include "language/LineSnapshot.h"
#include "language/ScanResults.h"
#include "language/UserCommands.h"

#include <QList>
#include <QStringView>

#include <functional>
#include <optional>

namespace quillon {

// Asked before every line and every token of a pass: true ends the pass, and it gives nothing.
// The scanners ask whether the text has changed since the pass began or the program is closing.
using StopRequested = std::function<bool()>;

// The passes that fill the Labels and Variables panes. Each reads the lines with one tokenizer,
// the range carried from line to line, and decides only by the kinds of the tokens (and a few
// script words): text in comments, strings, brace groups and hex strings gives nothing. Words are
// classified with the user commands given (null: none). Each returns nothing when stopped.
//
// Where a rule below ignores the rest of a line, that part is still read to the line's end without
// being listed, so that a "/*" there opens its comment for the lines that follow.

// The first label of each line: its token without the colon that ends it, and its line.
std::optional<QList<ScannedLabel>> scanLabels(const LineSnapshot &lines,
                                              const UserCommandSnapshot &userCommands,
                                              const StopRequested &stopRequested);

// Every use of a variable, in line order and from left to right within a line.
//
// All identifiers (onlyDeclared false): every identifier token that is not a number
// (isScriptNumber), except
//   - after a jump or a call (conditional or not), and after EOB or EOE, on the same line;
//   - from EXEC to the next ENDE, across lines;
//   - after the first identifier that follows BPGOTO (on its line or a later one).
// Only declared (onlyDeclared true): every identifier token whose name some VAR declares (the first
// identifier after VAR on its line), ignoring ASCII case; none of the rules above apply, and a
// declared name made of hex digits is listed too.
std::optional<QList<ScannedVariable>> scanIdentifiers(const LineSnapshot &lines,
                                                      const UserCommandSnapshot &userCommands,
                                                      bool onlyDeclared,
                                                      const StopRequested &stopRequested);

// Whether a word is a number to the variables scan, and so not a variable:
//   - a value followed by ".": decimal digits up to 2147483647, or "$", "x", "X", "0x" or "0X" and
//     hex digits up to FFFFFFFF ("10.", "$1F.", "0x1F.");
//   - hex digits alone up to FFFFFFFF ("401000", "cafe", "a").
// Leading zeros do not count against the limits.
bool isScriptNumber(QStringView word) noexcept;

// The uses grouped by name, letter case counting: the groups in the order of their first use, each
// with its uses in the order given, the first included.
QList<VariableGroup> groupVariables(const QList<ScannedVariable> &uses);

} // namespace quillon
