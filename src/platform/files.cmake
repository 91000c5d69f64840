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
# The handle finder's window queries: the interface and its facts (pure), and the X11 queries
# through a private xcb connection.
quillon_core_component(windowsystem SOURCES platform/WindowSystem.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET GLOBAL xcb)
list(APPEND QUILLON_UI_SOURCES
    platform/WindowQueries.cpp
)
list(APPEND QUILLON_UI_LIBS PkgConfig::XCB)
