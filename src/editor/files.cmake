# The editor control, used by every window that edits text.
# Core: the editor's options as the settings hold them.
quillon_core_component(editoroptions DEPENDS settings SOURCES
    editor/EditorOptions.cpp
)
# UI: the control itself, its key bindings and commands, the macro recorder and the routines
# that work on any editor.
list(APPEND QUILLON_UI_SOURCES
    editor/ScriptEditor.cpp
    editor/EditorRoutines.cpp
    editor/KeyDispatcher.cpp
    editor/EditorCommandRunner.cpp
    editor/MacroRecorder.cpp
)
