#include "editor/EditorOptions.h"

namespace quillon {

EditorOptions builtInEditorOptions()
{
    EditorOptions o;
    o.options = eoAutoIndent | eoDragDropEditing | eoDropFiles | eoEnhanceEndKey | eoGroupUndo
        | eoRightMouseMovesCursor | eoScrollPastEol | eoShowScrollHint | eoSmartTabDelete
        | eoTabsToSpaces;
    o.font.size = 10;
    o.tabWidth = 2;
    return o;
}

} // namespace quillon
