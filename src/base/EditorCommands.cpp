/*
 * Holds the editor's command table and looks commands up in it. editorCommands() hands out the
 * whole table as a span over static storage, so pointers returned by either findEditorCommand
 * overload stay valid for the program's whole run. Both lookups scan the table from its start and
 * return the first match, so table order decides which entry wins if a number or code name ever
 * appears twice.
 */
#include "base/EditorCommands.h"

#include "base/SettingsValues.h"

namespace quillon {

namespace {

// The order here is the order shown to the user, not numeric order: Copy (201) sits between Cut
// (603) and Paste (604), and UserFirst (1001) comes before ContextHelp (490). The numbers are
// written as literals that repeat the EditorCommand constants of the same name, so a change to one
// must be made in both, and keeping the order unsorted means lookups cannot binary-search.
constexpr EditorCommandInfo kCommands[] = {
    {0, "ecNone", "None"},
    {1, "ecLeft", "Left"},
    {2, "ecRight", "Right"},
    {3, "ecUp", "Up"},
    {4, "ecDown", "Down"},
    {5, "ecWordLeft", "Word Left"},
    {6, "ecWordRight", "Word Right"},
    {7, "ecLineStart", "Line Start"},
    {8, "ecLineEnd", "Line End"},
    {9, "ecPageUp", "Page Up"},
    {10, "ecPageDown", "Page Down"},
    {11, "ecPageLeft", "Page Left"},
    {12, "ecPageRight", "Page Right"},
    {13, "ecPageTop", "Page Top"},
    {14, "ecPageBottom", "Page Bottom"},
    {15, "ecEditorTop", "Editor Top"},
    {16, "ecEditorBottom", "Editor Bottom"},
    {17, "ecGotoXY", "Goto XY"},
    {101, "ecSelLeft", "Select Left"},
    {102, "ecSelRight", "Select Right"},
    {103, "ecSelUp", "Select Up"},
    {104, "ecSelDown", "Select Down"},
    {105, "ecSelWordLeft", "Select Word Left"},
    {106, "ecSelWordRight", "Select Word Right"},
    {107, "ecSelLineStart", "Select Line Start"},
    {108, "ecSelLineEnd", "Select Line End"},
    {109, "ecSelPageUp", "Select Page Up"},
    {110, "ecSelPageDown", "Select Page Down"},
    {111, "ecSelPageLeft", "Select Page Left"},
    {112, "ecSelPageRight", "Select Page Right"},
    {113, "ecSelPageTop", "Select Page Top"},
    {114, "ecSelPageBottom", "Select Page Bottom"},
    {115, "ecSelEditorTop", "Select Editor Top"},
    {116, "ecSelEditorBottom", "Select Editor Bottom"},
    {117, "ecSelGotoXY", "Select Goto XY"},
    {198, "ecSelWord", "Select Word"},
    {199, "ecSelectAll", "Select All"},
    {501, "ecDeleteLastChar", "Delete Last Char"},
    {502, "ecDeleteChar", "Delete Char"},
    {503, "ecDeleteWord", "Delete Word"},
    {504, "ecDeleteLastWord", "Delete Last Word"},
    {505, "ecDeleteBOL", "Delete BOL"},
    {506, "ecDeleteEOL", "Delete EOL"},
    {507, "ecDeleteLine", "Delete Line"},
    {508, "ecClearAll", "Clear All"},
    {509, "ecLineBreak", "Line Break"},
    {510, "ecInsertLine", "Insert Line"},
    {511, "ecChar", "Char"},
    {550, "ecImeStr", "Ime Str"},
    {601, "ecUndo", "Undo"},
    {602, "ecRedo", "Redo"},
    {603, "ecCut", "Cut"},
    {201, "ecCopy", "Copy"},
    {604, "ecPaste", "Paste"},
    {211, "ecScrollUp", "Scroll Up"},
    {212, "ecScrollDown", "Scroll Down"},
    {213, "ecScrollLeft", "Scroll Left"},
    {214, "ecScrollRight", "Scroll Right"},
    {221, "ecInsertMode", "Insert Mode"},
    {222, "ecOverwriteMode", "Overwrite Mode"},
    {223, "ecToggleMode", "Toggle Mode"},
    {610, "ecBlockIndent", "Block Indent"},
    {611, "ecBlockUnindent", "Block Unindent"},
    {612, "ecTab", "Tab"},
    {613, "ecShiftTab", "Shift Tab"},
    {250, "ecMatchBracket", "Match Bracket"},
    {251, "ecCommentBlock", "Comment Block"},
    {231, "ecNormalSelect", "Normal Select"},
    {232, "ecColumnSelect", "Column Select"},
    {233, "ecLineSelect", "Line Select"},
    {650, "ecAutoCompletion", "Auto Completion"},
    {1001, "ecUserFirst", "User First"},
    {490, "ecContextHelp", "Context Help"},
    {301, "ecGotoMarker0", "Goto Bookmark 0"},
    {302, "ecGotoMarker1", "Goto Bookmark 1"},
    {303, "ecGotoMarker2", "Goto Bookmark 2"},
    {304, "ecGotoMarker3", "Goto Bookmark 3"},
    {305, "ecGotoMarker4", "Goto Bookmark 4"},
    {306, "ecGotoMarker5", "Goto Bookmark 5"},
    {307, "ecGotoMarker6", "Goto Bookmark 6"},
    {308, "ecGotoMarker7", "Goto Bookmark 7"},
    {309, "ecGotoMarker8", "Goto Bookmark 8"},
    {310, "ecGotoMarker9", "Goto Bookmark 9"},
    {351, "ecSetMarker0", "Set Bookmark 0"},
    {352, "ecSetMarker1", "Set Bookmark 1"},
    {353, "ecSetMarker2", "Set Bookmark 2"},
    {354, "ecSetMarker3", "Set Bookmark 3"},
    {355, "ecSetMarker4", "Set Bookmark 4"},
    {356, "ecSetMarker5", "Set Bookmark 5"},
    {357, "ecSetMarker6", "Set Bookmark 6"},
    {358, "ecSetMarker7", "Set Bookmark 7"},
    {359, "ecSetMarker8", "Set Bookmark 8"},
    {360, "ecSetMarker9", "Set Bookmark 9"},
    {620, "ecUpperCase", "Upper Case"},
    {621, "ecLowerCase", "Lower Case"},
    {622, "ecToggleCase", "Toggle Case"},
    {623, "ecTitleCase", "Title Case"},
    {625, "ecUpperCaseBlock", "Upper Case Block"},
    {626, "ecLowerCaseBlock", "Lower Case Block"},
    {627, "ecToggleCaseBlock", "Toggle Case Block"},
    {630, "ecString", "String"},
};

} // namespace

std::span<const EditorCommandInfo> editorCommands() noexcept
{
    // The span refers to the static array itself, so nothing is copied and it never dangles.
    return kCommands;
}

const EditorCommandInfo *findEditorCommand(quint16 number) noexcept
{
    // Compares the stored number only; a number with no entry, such as 1002 read from a settings
    // file, runs through every entry and gives nullptr.
    for (const EditorCommandInfo &command : kCommands) {
        if (command.number == number)
            return &command;
    }
    return nullptr;
}

const EditorCommandInfo *findEditorCommand(QStringView codeName) noexcept
{
    for (const EditorCommandInfo &command : kCommands) {
        // Compares code names through nameEqualsNoCase, so "ECSELLEFT" finds the "ecSelLeft"
        // entry; display names are never compared, so "Select Left" finds nothing.
        if (nameEqualsNoCase(codeName, command.codeName))
            return &command;
    }
    return nullptr;
}

} // namespace quillon
