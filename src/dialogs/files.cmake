# The plain-text search engine.
quillon_core_component(search DEPENDS base SOURCES
    dialogs/SearchEngine.cpp
)
