/*
 * Declares the main window's action names as compile-time constants, together with the two
 * functions that list the table entries and the names tied to an open document. The names are the
 * keys that the menu and tool bar builders pass to the action table, both in addTo lists and as in
 * actions[fileOpen], so one constant reaches the same action wherever it is placed.
 */
#pragma once

#include "widgets/ActionTable.h"

#include <array>
#include <span>

namespace quillon {

// The main window's actions by name.
namespace mainActions {

// inline constexpr gives every file that includes this header one shared definition of each name.
// The groups follow their menus: File here, then Edit, Format, Search, View and Tools.
inline constexpr ActionName fileNew {"FileNew1"};
inline constexpr ActionName fileOpen {"FileOpen1"};
inline constexpr ActionName fileSave {"FileSave1"};
inline constexpr ActionName fileSaveAs {"FileSaveAs1"};
inline constexpr ActionName fileSaveAll {"FileSaveAll1"};
inline constexpr ActionName fileClose {"FileClose1"};
inline constexpr ActionName fileCloseAll {"FileCloseAll1"};
inline constexpr ActionName fileExit {"FileExit1"};

// The Edit names are placed in the Edit menu, on the tool bar and in the editor's popup menu, and
// all of them refer to the same actions.
inline constexpr ActionName editUndo {"EditUndo1"};
inline constexpr ActionName editRedo {"EditRedo1"};
inline constexpr ActionName editCut {"EditCut1"};
inline constexpr ActionName editCopy {"EditCopy1"};
inline constexpr ActionName editPaste {"EditPaste1"};
inline constexpr ActionName editSelectAll {"EditSelectAll1"};
inline constexpr ActionName editDelete {"EditDelete1"};

inline constexpr ActionName formatIndent {"FormatIndent1"};
inline constexpr ActionName formatUnindent {"FormatUnindent1"};
inline constexpr ActionName formatLowerCase {"FormatLowerCase1"};
inline constexpr ActionName formatUpperCase {"FormatUpperCase1"};
inline constexpr ActionName formatToggleComment {"FormatToggleComment1"};

// Find and Replace also stand on the tool bar.
inline constexpr ActionName searchFind {"SearchFind1"};
inline constexpr ActionName searchFindInFiles {"SearchFindInFiles1"};
inline constexpr ActionName searchReplace {"SearchReplace1"};
inline constexpr ActionName searchFindNext {"SearchFindNext1"};
inline constexpr ActionName searchGoto {"SearchGoto1"};

// Every name string differs from the others, so each name picks out one action of the table.
inline constexpr ActionName viewShowBookmarks {"ViewShowBookmarks1"};
inline constexpr ActionName viewShowToolbar {"ViewShowToolbar1"};
inline constexpr ActionName viewShowStatusBar {"ViewShowStatusBar1"};
inline constexpr ActionName viewShowInfo {"ViewShowInfo1"};
// The Items Pane switch is the only View entry in documentActions.
inline constexpr ActionName viewShowKeyItems {"ViewShowKeyItems1"};
inline constexpr ActionName viewShowRegisters {"ViewShowRegisters1"};
inline constexpr ActionName viewShowSnippets {"ViewShowSnippets1"};
inline constexpr ActionName viewShowLabels {"ViewShowLabels1"};
inline constexpr ActionName viewShowCommands {"ViewShowCommands1"};
inline constexpr ActionName viewAutoSelect {"ViewAutoSelect1"};
inline constexpr ActionName viewWordWrap {"ViewWordWrap1"};
inline constexpr ActionName viewHighlighting {"ViewHighlighting1"};

inline constexpr ActionName toolsCodeSnippets {"ToolsCodeSnippets1"};
inline constexpr ActionName toolsCommandEditor {"ToolsCommandEditor1"};
inline constexpr ActionName toolsFindCmdByShortcut {"ToolsFindCmdByShortcut1"};
inline constexpr ActionName toolsHandleFinder {"ToolsHandleFinder1"};
// Record Macro and Play Macro are in documentActions and stand on the tool bar as well as in the
// Tools menu.
inline constexpr ActionName toolsRecordMacro {"ToolsRecordMacro1"};
inline constexpr ActionName toolsPlayMacro {"ToolsPlayMacro1"};
inline constexpr ActionName toolsOptions {"ToolsOptions1"};

// Bookmark 0 to 9, by number.
inline constexpr std::array<ActionName, 10> bookmarks {
    ActionName("Bookmark0"), ActionName("Bookmark1"), ActionName("Bookmark2"),
    ActionName("Bookmark3"), ActionName("Bookmark4"), ActionName("Bookmark5"),
    ActionName("Bookmark6"), ActionName("Bookmark7"), ActionName("Bookmark8"),
    ActionName("Bookmark9")};

// The only Help entry; it is last in the table.
inline constexpr ActionName helpAbout {"HelpAbout1"};

// Every action of the main window, in the order the window makes them.
std::span<const ActionEntry> table();

// The actions the window disables while no document is open.
std::span<const ActionName> documentActions();

} // namespace mainActions

} // namespace quillon
