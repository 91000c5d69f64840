# The foundation, QtCore only: text rules, errors, safe file writes, files set aside under a free
# name, the guarded reader, Windows-1252, the INI file and the settings value forms, the editor's
# command numbers and key-stroke lists, script files, and the start-up rules for the command line
# and the settings location.
quillon_core_component(base SOURCES
    base/AsciiText.cpp
    base/AtomicFile.cpp
    base/Error.cpp
    base/GuardedRead.cpp
    base/SetAside.cpp
    base/Windows1252.cpp
)
# The editor's UTF-8 text as the program's UTF-16: decoding, columns and byte offsets.
quillon_core_component(utf8 SOURCES base/Utf8Positions.cpp)
# INI files, the settings value forms, the editor's command numbers and key bindings.
quillon_core_component(settings DEPENDS base SOURCES
    base/IniFile.cpp
    base/SettingsValues.cpp
    base/EditorCommands.cpp
    base/KeyStrokes.cpp
)
# Script files: encoding detection on reading, the 8-bit CR LF form on saving.
quillon_core_component(files DEPENDS base SOURCES base/ScriptFile.cpp)
# Start-up rules: the documents of the command line and where the settings files live.
quillon_core_component(startup DEPENDS base SOURCES
    base/CommandLine.cpp
    base/SettingsPaths.cpp
)
