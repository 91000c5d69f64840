# The documents of the main window: naming rules, and the tabs with every file command.
quillon_add_test(tst_main_documentnames
    SOURCES tst_DocumentNames.cpp
    LIBS quillon_core_documents)
quillon_add_test(tst_main_documenttabs GUI
    SOURCES tst_DocumentTabs.cpp
    LIBS quillon_ui Qt6::Test)
