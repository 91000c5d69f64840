#pragma once

#include "commands/CommandRecord.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillon {

// What the status bar shows for the caret line.
struct CommandLookup
{
    enum Outcome {
        Clear, // the line is blank or no command matches: both panels are cleared
        Keep, // the pane has no commands: the panels keep what they show
        Show, // names holds the matches in pane order
    };
    Outcome outcome = Clear;
    QStringList names;
    // The pane row of the last match; with one name, the command to select and describe.
    int row = -1;
};

// The commands named by the first word of the caret line: every name that begins with the word
// (ASCII case ignored), in pane order; a name exactly as long as the word stands alone.
CommandLookup lookupCommands(const CommandTree &pane, QStringView caretLine);

// The syntax shown for a command: the description's first line without the name (without
// "BEGINSEARCH" for the search block, whose line starts with that word alone) and the blanks
// after it. Empty for an empty description.
QString commandSyntax(const QString &name, const QString &description);

// Incremental search in the pane: the typed text matches a name when both agree, ignoring
// ASCII case, over the shorter of their lengths.
bool incrementalSearchMatches(QStringView typed, QStringView name);

// The text a double click inserts for a command, and where the caret goes afterwards.
struct CommandInsertion
{
    QString text;
    // For the two block commands, the caret's place relative to the insertion: one line down,
    // at that 1-based column. Zero for any other command (the caret goes after the text).
    int caretColumn = 0;
};

// pad: columns by which the caret stands past its line's end; column: the 1-based column where
// the text starts.
CommandInsertion buildCommandInsertion(const QString &name, int pad, int column, int tabWidth,
                                       bool lowerCase);

} // namespace quillon
