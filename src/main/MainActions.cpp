/*
 * Defines the main window's actions as constant data. Each table entry gives an action's name,
 * menu caption and shortcut, and where present a hint and a flag; a second list names the actions
 * tied to an open document. table and documentActions return spans over these static arrays, so
 * the views stay valid for the whole program, and the order of the arrays is the order callers
 * see.
 */
#include "main/MainActions.h"

namespace quillon::mainActions {

namespace {

using E = ActionEntry;
// Marks an entry with no shortcut; every other entry gives a Qt key code, alone or or'ed with the
// modifiers below.
constexpr auto none = ActionEntry::noKey;
// Short names for Qt's modifier flags. Toggle Comment also or's in KeypadModifier, so only the
// slash on the numeric keypad matches it, while Ctrl+F5 and Alt+F5 split lower case from upper
// case.
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto alt = Qt::AltModifier;

// Every view switch but Wordwrap starts checked; a bookmark's check says whether its mark is set.
constexpr ActionEntry entries[] = {
    {fileNew, "&New", ctrl | Qt::Key_N, "New File"},
    {fileOpen, "&Open", ctrl | Qt::Key_O, "Open File"},
    {fileSave, "&Save", ctrl | Qt::Key_S, "Save File", E::Disabled},
    {fileSaveAs, "Save &As...", ctrl | shift | Qt::Key_S, "Save File As"},
    {fileSaveAll, "Sa&ve All Files", none, "Save All Files"},
    {fileClose, "&Close", ctrl | Qt::Key_W, "Close File"},
    {fileCloseAll, "C&lose All", none, "Close All Files"},
    {fileExit, "E&xit", none, "Exit|Quits the application"},

    {editUndo, "&Undo", ctrl | Qt::Key_Z},
    {editRedo, "&Redo", ctrl | shift | Qt::Key_Z},
    {editCut, "&Cut", ctrl | Qt::Key_X},
    {editCopy, "C&opy", ctrl | Qt::Key_C},
    {editPaste, "&Paste", ctrl | Qt::Key_V},
    {editSelectAll, "Select &All", ctrl | Qt::Key_A},
    {editDelete, "&Delete", Qt::Key_Delete},

    {formatIndent, "&Indent Block", ctrl | shift | Qt::Key_I},
    {formatUnindent, "U&nindent Block", ctrl | shift | Qt::Key_U},
    {formatLowerCase, "To &LowerCase", ctrl | Qt::Key_F5},
    {formatUpperCase, "To &UpperCase", alt | Qt::Key_F5},
    {formatToggleComment, "Toggle &Comment", ctrl | Qt::KeypadModifier | Qt::Key_Slash},

    {searchFind, "&Find", ctrl | Qt::Key_F},
    {searchFindInFiles, "Fin&d in Files", ctrl | shift | Qt::Key_F},
    {searchReplace, "&Replace", ctrl | Qt::Key_R},
    {searchFindNext, "Find &Next", Qt::Key_F3},
    {searchGoto, "&Go to Line Number", ctrl | Qt::Key_G},

    {viewShowBookmarks, "Toolbar &Bookmarks", none, "", E::Checked},
    {viewShowToolbar, "&Toolbar", none, "", E::Checked},
    {viewShowStatusBar, "&Status Bar", none, "", E::Checked},
    {viewShowInfo, "&Info Pane", none, "", E::Checked},
    {viewShowKeyItems, "It&ems Pane", none, "", E::Checked},
    {viewShowRegisters, "&Registers/Flags", none, "", E::Checked},
    {viewShowSnippets, "C&ode Snippets", none, "", E::Checked},
    {viewShowLabels, "&Labels", none, "", E::Checked},
    {viewShowCommands, "&Commands", none, "", E::Checked},
    {viewAutoSelect, "&Auto Select Command Info", none, "", E::Checked},
    {viewWordWrap, "&Wordwrap", ctrl | shift | Qt::Key_W, "", E::Checkable},
    {viewHighlighting, "&Highlighting", none, "Change Highlighting"},

    {toolsCodeSnippets, "&Code Snippet Editor", none},
    {toolsCommandEditor, "Co&mmand Editor", none},
    {toolsFindCmdByShortcut, "&Find Command by Shortcut", none},
    {toolsHandleFinder, "&Handle Finder", none},
    {toolsRecordMacro, "&Record Macro", ctrl | shift | Qt::Key_R, "Start Recording Macro"},
    {toolsPlayMacro, "&Play Macro", ctrl | shift | Qt::Key_P},
    {toolsOptions, "&Options", alt | Qt::Key_O},

    {bookmarks[0], "Bookmark &0", none, "Bookmark 0", E::Checkable},
    {bookmarks[1], "Bookmark &1", none, "Bookmark 1", E::Checkable},
    {bookmarks[2], "Bookmark &2", none, "Bookmark 2", E::Checkable},
    {bookmarks[3], "Bookmark &3", none, "Bookmark 3", E::Checkable},
    {bookmarks[4], "Bookmark &4", none, "Bookmark 4", E::Checkable},
    {bookmarks[5], "Bookmark &5", none, "Bookmark 5", E::Checkable},
    {bookmarks[6], "Bookmark &6", none, "Bookmark 6", E::Checkable},
    {bookmarks[7], "Bookmark &7", none, "Bookmark 7", E::Checkable},
    {bookmarks[8], "Bookmark &8", none, "Bookmark 8", E::Checkable},
    {bookmarks[9], "Bookmark &9", none, "Bookmark 9", E::Checkable},

    {helpAbout, "&About", none},
};

// 35 names: every File entry but New, Open and Exit, all of Edit, Format and Search, the Items
// Pane switch, both macro entries and the ten bookmarks. Each name also has an entry in the table
// above.
constexpr ActionName whileDocumentOpen[] = {
    fileSave,
    fileSaveAs,
    fileSaveAll,
    fileClose,
    fileCloseAll,
    editRedo,
    editUndo,
    editCut,
    editCopy,
    editPaste,
    editSelectAll,
    editDelete,
    formatUpperCase,
    formatLowerCase,
    formatIndent,
    formatUnindent,
    formatToggleComment,
    searchFind,
    searchFindNext,
    searchFindInFiles,
    searchReplace,
    searchGoto,
    viewShowKeyItems,
    toolsRecordMacro,
    toolsPlayMacro,
    bookmarks[0],
    bookmarks[1],
    bookmarks[2],
    bookmarks[3],
    bookmarks[4],
    bookmarks[5],
    bookmarks[6],
    bookmarks[7],
    bookmarks[8],
    bookmarks[9],
};

} // namespace

// Returns all 55 entries, from New to About, as a read-only view, so callers can't change the
// table through it.
std::span<const ActionEntry> table()
{
    return entries;
}

// Returns only the names; the captions, keys and flags of these actions stay in the table.
std::span<const ActionName> documentActions()
{
    return whileDocumentOpen;
}

} // namespace quillon::mainActions
