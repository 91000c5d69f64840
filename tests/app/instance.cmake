# The single-instance guard, its hand-off frames, and the start-up rules for the command line
# and the settings location.
quillon_add_test(tst_instance_core
    SOURCES tst_HandOffFrames.cpp tst_CommandLine.cpp tst_SettingsPaths.cpp
    LIBS quillon_core_handoff quillon_core_startup)
quillon_add_test(tst_instance GUI
    SOURCES tst_SingleInstance.cpp
    LIBS quillon_ui)
