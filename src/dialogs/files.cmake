# The plain-text search engine.
quillon_core_component(search DEPENDS base SOURCES
    dialogs/SearchEngine.cpp
)
# The rules of the editor options and highlighting dialogs: what their boxes show and give back,
# the key bindings as the Keystrokes page edits them, the highlighting entries and hex boxes.
quillon_core_component(optiondialogs DEPENDS settings highlight SOURCES
    dialogs/OptionPages.cpp
    dialogs/KeyStrokePage.cpp
    dialogs/HighlightingModel.cpp
)
# UI: the editor options dialog and the highlighting dialog.
list(APPEND QUILLON_UI_SOURCES
    dialogs/EditorOptionsDialog.cpp
    dialogs/HighlightingDialog.cpp
)
