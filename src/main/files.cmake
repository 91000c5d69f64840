# Text rules, errors and safe file writes that every other component uses.
quillon_core_component(base SOURCES
    main/AsciiText.cpp
    main/AtomicFile.cpp
    main/Error.cpp
    main/Windows1252.cpp
)
# INI files, the settings value forms, the editor's command numbers and key bindings.
quillon_core_component(settings DEPENDS base SOURCES
    main/IniFile.cpp
    main/SettingsValues.cpp
    main/EditorCommands.cpp
    main/KeyStrokes.cpp
    main/EditorOptions.cpp
)
# Script files: encoding detection on reading, the 8-bit CR LF form on saving.
quillon_core_component(files DEPENDS base SOURCES main/ScriptFile.cpp)
list(APPEND QUILLON_UI_SOURCES
    main/MainWindow.cpp
    main/EditingCommands.cpp
    main/Prompts.cpp
    main/SystemColors.cpp
    # The editor control and what works on it.
    main/ScriptEditor.cpp
    main/EditorRoutines.cpp
    main/KeyDispatcher.cpp
    main/EditorCommandRunner.cpp
    main/MacroRecorder.cpp
)
# Start-up rules: the documents of the command line and where the settings files live.
quillon_core_component(startup DEPENDS base SOURCES
    main/CommandLine.cpp
    main/SettingsPaths.cpp
)
# Documents of the main window: untitled names, tab and title texts, the edit timer.
quillon_core_component(documents DEPENDS base SOURCES main/DocumentNames.cpp)
list(APPEND QUILLON_UI_SOURCES
    main/DocumentList.cpp
    main/DocumentTabs.cpp
)
# The main window: layout, views, About box, start-up and close.
quillon_core_component(itemspane SOURCES main/ItemsPaneModel.cpp)
list(APPEND QUILLON_UI_SOURCES
    main/AboutBox.cpp
    main/ActionIcons.cpp
    main/Guard.cpp
    # The Commands pane: the tree model the panes share, the pane and the status bar's lookup.
    main/TreeModel.cpp
    main/CommandsView.cpp
    main/CommandLookup.cpp
)
