# The main window: documents in tabs, layout, views, panes, About box, start-up and close.
# Core: the documents' naming rules, the items and info panes' layout rules and the settings
# files.
quillon_core_component(documents DEPENDS base SOURCES main/DocumentNames.cpp)
quillon_core_component(itemspane SOURCES main/ItemsPaneModel.cpp)
# The info pane's pages and the rules of its layout.
quillon_core_component(infopane SOURCES main/InfoPaneModel.cpp)
# Layout values read from a file fitted to the screen and to what keeps every part usable.
quillon_core_component(layoutfit DEPENDS editoroptions SOURCES main/LayoutFit.cpp)
# The settings files: the window's settings in Editor.ini, its colours in CustomHL.ini, and the
# recent files.
quillon_core_component(settingsstore DEPENDS settings startup editoroptions highlight SOURCES
    main/RecentFileList.cpp
    main/SettingsStore.cpp
)
# UI: everything else (the Options and Highlighting commands with their dialogs among it).
list(APPEND QUILLON_UI_SOURCES
    main/MainWindow.cpp
    main/MainMenus.cpp
    main/ReopenMenu.cpp
    main/ScanPaneHooks.cpp
    main/CommandInserter.cpp
    main/CommandStatus.cpp
    main/ToolWindows.cpp
    main/SettingsTarget.cpp
    main/ItemsPane.cpp
    main/InfoPane.cpp
    main/PaneSize.cpp
    main/MainActions.cpp
    main/EditingCommands.cpp
    main/DocumentList.cpp
    main/DocumentTabs.cpp
    main/AboutBox.cpp
    main/SettingsDialogs.cpp
    main/SearchCommands.cpp
    main/BackgroundScanThreads.cpp
    main/ScanResultPanes.cpp
    main/CompletionProposals.cpp
)
