#pragma once

#include "widgets/ActionTable.h"

#include <span>

namespace quillon {

// The command editor's actions by name.
namespace commandEditorActions {

inline constexpr ActionName fileSaveCommands {"FileSaveCommands1"};
inline constexpr ActionName fileLoadCommands {"FileLoadCommands1"};
inline constexpr ActionName addCommand {"AddCommand1"};
inline constexpr ActionName deleteCommand {"DeleteCommand1"};
inline constexpr ActionName renameCommand {"RenameCommand1"};
// The description editor's edit actions and its comment toggle.
inline constexpr ActionName editCut {"EditCut1"};
inline constexpr ActionName editCopy {"EditCopy1"};
inline constexpr ActionName editPaste {"EditPaste1"};
inline constexpr ActionName editSelectAll {"EditSelectAll1"};
inline constexpr ActionName editDelete {"EditDelete1"};
inline constexpr ActionName toggleComment {"ToggleComment1"};

// Every action of the command editor, in the order the window makes them.
std::span<const ActionEntry> table();

} // namespace commandEditorActions

} // namespace quillon
