# Reading and writing script files.
quillon_add_test(tst_main_scriptfile
    SOURCES tst_ScriptFile.cpp
    LIBS quillon_core_files)
