list(APPEND QUILLON_CORE_SOURCES
    language/KeywordTable.cpp
    language/ScriptTokenizer.cpp
    language/UserCommands.cpp
)
