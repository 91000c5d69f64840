list(APPEND QUILLON_CORE_SOURCES
    dialogs/SearchEngine.cpp
)
