# The small layer over the services of the system (key codes, window queries, single instance).
list(APPEND QUILLON_UI_SOURCES
    platform/KeyCodes.cpp
)
