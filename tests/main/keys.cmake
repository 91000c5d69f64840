# Key codes, the key bindings and editor commands, the macro recorder.
quillon_add_test(tst_main_keys GUI
    SOURCES tst_KeyCodes.cpp tst_KeyDispatcher.cpp tst_EditorCommands.cpp
        tst_MacroRecorder.cpp
    LIBS quillon_ui Qt6::Test)
