#pragma once

#include "commands/NodeTree.h"

#include <QString>

namespace quillon {

// One command of the command reference: its name (upper case, no blanks, unique ignoring
// ASCII case), its description (lines joined by CR LF) and whether it ships with the program
// (shipped commands cannot be deleted or renamed). Whether it is shown is its node's check state.
struct CommandRecord
{
    QString name;
    QString description;
    quint8 isDefault = 0; // non-zero: shipped; kept as the byte read, so files round-trip
};

using CommandTree = RecordTree<CommandRecord>;

// The node record in a tree stream: Name, Description, IsDefault (string, string, flag).
void setCommandRecordHandlers(CommandTree &tree);

} // namespace quillon
