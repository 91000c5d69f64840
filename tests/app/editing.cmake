# The main window's editing commands: bookmarks, case, comment key, go to line, macros.
quillon_add_test(tst_editing GUI
    SOURCES tst_Editing.cpp
    LIBS quillon_ui Qt6::Test)
