# The editor control, used by every window that edits text.
# Core: the editor's options as the settings hold them.
quillon_core_component(editoroptions DEPENDS settings SOURCES
    editor/EditorOptions.cpp
)
# Core: the completion lists' items, their order and filter, and the word being completed.
quillon_core_component(completion DEPENDS settings language SOURCES
    editor/CompletionItems.cpp
)
# UI: the control itself, its key bindings, the editor commands (the text as the commands see
# it, then one file per group of commands), the macro recorder and the routines that work on
# any editor.
list(APPEND QUILLON_UI_SOURCES
    editor/ScriptEditor.cpp
    editor/EditorBookmarks.cpp
    editor/EditorLineIndex.cpp
    editor/ScrollHint.cpp
    editor/EditorAccessible.cpp
    editor/EditorRoutines.cpp
    editor/KeyDispatcher.cpp
    editor/CommandText.cpp
    editor/CaretCommands.cpp
    editor/SelectionCommands.cpp
    editor/BookmarkCommands.cpp
    editor/TextEditCommands.cpp
    editor/ViewCommands.cpp
    editor/MacroRecorder.cpp
    editor/CompletionPopup.cpp
)
