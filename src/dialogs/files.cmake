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
# The search-and-replace routine over a text buffer, the regular-expression engine, and the
# rows of a search in all documents with the model the Search Results pane shows them through.
quillon_core_component(searchreplace DEPENDS search SOURCES
    dialogs/SearchReplace.cpp
    dialogs/RegexSearchEngine.cpp
    dialogs/FindResults.cpp
)
# UI: the find and replace dialogs, the script editor as a text buffer, the Search Results pane.
list(APPEND QUILLON_UI_SOURCES
    dialogs/EditorTextBuffer.cpp
    dialogs/FindDialog.cpp
    dialogs/ReplaceDialog.cpp
    dialogs/SearchControls.cpp
    dialogs/SearchResultsView.cpp
)
