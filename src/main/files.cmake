list(APPEND QUILLON_CORE_SOURCES
    main/AsciiText.cpp
    main/AtomicFile.cpp
    main/Error.cpp
    main/IniFile.cpp
    main/SettingsValues.cpp
    main/EditorCommands.cpp
    main/KeyStrokes.cpp
)
list(APPEND QUILLON_UI_SOURCES
    main/MainWindow.cpp
    main/SystemColors.cpp
)
