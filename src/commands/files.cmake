# The node tree and its binary stream format.
quillon_core_component(trees DEPENDS base SOURCES
    commands/NodeTree.cpp
    commands/TreeStream.cpp
    commands/TreeFiles.cpp
)
# The command reference's records and the built-in database, generated at build time from the
# readable descriptions in resources/commands.txt and embedded as a resource.
quillon_core_component(commandrecords DEPENDS trees SOURCES
    commands/CommandRecord.cpp
)
quillon_core_component(builtincommands DEPENDS commandrecords SOURCES
    commands/BuiltInCommands.cpp
)
add_executable(gencommands ${PROJECT_SOURCE_DIR}/build-tools/gencommands/main.cpp)
target_link_libraries(gencommands PRIVATE quillon_core_commandrecords)
set(QUILLON_COMMANDS_STREAM ${CMAKE_CURRENT_BINARY_DIR}/generated/COMMANDS)
add_custom_command(OUTPUT ${QUILLON_COMMANDS_STREAM}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND gencommands ${PROJECT_SOURCE_DIR}/resources/commands.txt ${QUILLON_COMMANDS_STREAM}
    DEPENDS gencommands ${PROJECT_SOURCE_DIR}/resources/commands.txt
    COMMENT "Generating the built-in command database")
set_source_files_properties(${QUILLON_COMMANDS_STREAM} PROPERTIES QT_RESOURCE_ALIAS COMMANDS)
qt_add_resources(quillon_core_builtincommands commands PREFIX /commands FILES ${QUILLON_COMMANDS_STREAM})
# The working command database: opening, storing and publishing it, and the user command names.
quillon_core_component(commanddb DEPENDS builtincommands language SOURCES
    commands/CommandDatabase.cpp
)
# The tree model that item views show node trees through, and the status bar's command lookup.
quillon_core_component(treemodel DEPENDS trees SOURCES commands/TreeModel.cpp)
# The command reference as the program shares it: the database, the user command names, the
# published pane and completion names, and the signal that tells their observers of a change.
quillon_core_component(commandreference DEPENDS commanddb treemodel SOURCES
    commands/CommandReference.cpp
)
quillon_core_component(commandlookup DEPENDS commandrecords SOURCES commands/CommandLookup.cpp)
# The shortcut lookup: the key-code text (names, codes and descriptions of the virtual keys,
# embedded as a resource) and the script command that simulates a debugger shortcut.
quillon_core_component(shortcutlookup DEPENDS settings SOURCES commands/ShortcutLookup.cpp)
qt_add_resources(quillon_core_shortcutlookup keys PREFIX /keys
    BASE ${PROJECT_SOURCE_DIR}/resources FILES ${PROJECT_SOURCE_DIR}/resources/VKCODES)
# UI: the Commands pane (also the command editor's tree), the command editor window, the frame it
# shares with the snippet editor, and the find-command-by-shortcut dialog.
list(APPEND QUILLON_UI_SOURCES
    commands/CommandsView.cpp
    commands/CommandEditor.cpp
    commands/CommandEditorActions.cpp
    commands/ToolEditorWindow.cpp
    commands/ShortcutDialog.cpp
)
