# Pieces every window shares (all UI): the seam for modal boxes and dialogs, the error guard
# around handlers, the windows' action tables, the images of the actions, the colours of the
# stored colour values, the dotted connectors of the rows that result panes draw themselves, and
# the access to a Scintilla view that the lexer and the editor control share; the colour box and
# the key-combination box of the settings dialogs.
list(APPEND QUILLON_UI_SOURCES
    widgets/Prompts.cpp
    widgets/Guard.cpp
    widgets/ActionTable.cpp
    widgets/ActionIcons.cpp
    widgets/SystemColors.cpp
    widgets/ConnectorDots.cpp
    widgets/FontSettings.cpp
    widgets/SciAccess.cpp
    widgets/ColorBox.cpp
    widgets/HotKeyEdit.cpp
)
