list(APPEND QUILLON_CORE_SOURCES
    commands/NodeTree.cpp
    commands/TreeStream.cpp
)
