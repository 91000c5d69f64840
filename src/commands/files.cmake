# The node tree and its binary stream format.
quillon_core_component(trees DEPENDS base SOURCES
    commands/NodeTree.cpp
    commands/TreeStream.cpp
)
