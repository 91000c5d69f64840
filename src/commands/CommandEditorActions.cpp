#include "commands/CommandEditorActions.h"

namespace quillon::commandEditorActions {

namespace {

using E = ActionEntry;
constexpr auto none = ActionEntry::noKey;
constexpr auto ctrl = Qt::ControlModifier;

// All of them are added to the window, so their shortcuts work anywhere in it; the edit actions
// only while the focus is inside the window.
constexpr ActionEntry entries[] = {
    {fileSaveCommands, "&Save Commands to File", none, "", 0, "FileSave1"},
    {fileLoadCommands, "&Load Commands from File", none, "", 0, "FileOpen1"},
    {addCommand, "&Add Command", none},
    {deleteCommand, "&Delete", none},
    {renameCommand, "&Rename", none},
    {editCut, "C&ut", ctrl | Qt::Key_X, "", E::ChildrenShortcut},
    {editCopy, "&Copy", ctrl | Qt::Key_C, "", E::ChildrenShortcut},
    {editPaste, "&Paste", ctrl | Qt::Key_V, "", E::ChildrenShortcut},
    {editSelectAll, "Select &All", ctrl | Qt::Key_A, "", E::ChildrenShortcut},
    {editDelete, "Delete", Qt::Key_Delete, "", E::ChildrenShortcut},
    {toggleComment, "ToggleComment1", ctrl | Qt::KeypadModifier | Qt::Key_Slash},
};

} // namespace

std::span<const ActionEntry> table()
{
    return entries;
}

} // namespace quillon::commandEditorActions
