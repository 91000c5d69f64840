# The Commands pane: Command Info, the status bar's lookup and inserting commands.
quillon_add_test(tst_command_pane GUI
    SOURCES tst_CommandPane.cpp
    LIBS quillon_ui Qt6::Test)
quillon_add_test(tst_command_tree_model GUI
    SOURCES tst_CommandTreeModel.cpp
    LIBS quillon_ui Qt6::Test)
quillon_add_test(tst_command_editor GUI
    SOURCES tst_CommandEditor.cpp
    LIBS quillon_ui Qt6::Test)
