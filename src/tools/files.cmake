# The handle finder's texts: what it shows for an inspected window and the HANDLE command.
quillon_core_component(handlefinder DEPENDS windowsystem SOURCES tools/HandleFinderTexts.cpp)
# The code snippets: their record and file, the sort and where added, deleted and dropped nodes go.
quillon_core_component(snippets DEPENDS trees SOURCES tools/SnippetTree.cpp)
# UI: the snippet editor window, the main window's Snippets pane and the handle finder window.
list(APPEND QUILLON_UI_SOURCES
    tools/SnippetEditor.cpp
    tools/SnippetsPane.cpp
    tools/HandleFinder.cpp
)
