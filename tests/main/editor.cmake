# The editor control, its options and the routines that work on any editor.
quillon_add_test(tst_main_editoroptions
    SOURCES tst_EditorOptions.cpp
    LIBS quillon_core_settings)
quillon_add_test(tst_main_scripteditor GUI
    SOURCES tst_ScriptEditor.cpp
    LIBS quillon_ui Qt6::Test)
quillon_add_test(tst_main_editorroutines GUI
    SOURCES tst_EditorRoutines.cpp
    LIBS quillon_ui Qt6::Test)
