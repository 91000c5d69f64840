/*
 * Builds a script editor's starting settings from a fresh EditorOptions, replacing only its option
 * bits, font size and tab width.
 */
#include "editor/EditorOptions.h"

namespace quillon {

EditorOptions builtInEditorOptions()
{
    EditorOptions o;
    // Assigned rather than OR-ed, so defaults such as KeepCaretX and TrimTrailingSpaces end up
    // off.
    o.options = EditorOption::AutoIndent | EditorOption::DragDropEditing | EditorOption::DropFiles
        | EditorOption::EnhanceEndKey | EditorOption::GroupUndo
        | EditorOption::RightMouseMovesCursor | EditorOption::ScrollPastEol
        | EditorOption::ShowScrollHint | EditorOption::SmartTabDelete | EditorOption::TabsToSpaces;
    o.font.size = 10;
    o.tabWidth = 2;
    return o;
}

} // namespace quillon
