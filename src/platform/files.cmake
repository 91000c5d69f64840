# The small layer over the services of the system (key codes, window queries, single instance).
list(APPEND QUILLON_UI_SOURCES
    platform/KeyCodes.cpp
)
# The hand-off frames between a second start and the running instance (pure, testable).
quillon_core_component(handoff DEPENDS base SOURCES
    platform/HandOffFrames.cpp
)
# The single-instance guard: per-user lock and local server.
list(APPEND QUILLON_UI_SOURCES
    platform/SingleInstance.cpp
)
