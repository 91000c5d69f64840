# The main window: documents in tabs, layout, views, panes, About box, start-up and close.
# Core: the documents' naming rules and the items pane's height rules.
quillon_core_component(documents DEPENDS base SOURCES main/DocumentNames.cpp)
quillon_core_component(itemspane SOURCES main/ItemsPaneModel.cpp)
# UI: everything else.
list(APPEND QUILLON_UI_SOURCES
    main/MainWindow.cpp
    main/MainActions.cpp
    main/EditingCommands.cpp
    main/DocumentList.cpp
    main/DocumentTabs.cpp
    main/AboutBox.cpp
)
