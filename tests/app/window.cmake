# The main window: the items pane's height rules, the layout and views, start-up and close.
quillon_add_test(tst_window_core
    SOURCES tst_ItemsPaneModel.cpp
    LIBS quillon_core_itemspane)
quillon_add_test(tst_window GUI
    SOURCES tst_MainWindowViews.cpp tst_Program.cpp
    LIBS quillon_ui Qt6::Test)
