# Tokenizer, keyword table and the shared list of user command names.
quillon_core_component(language DEPENDS base SOURCES
    language/KeywordTable.cpp
    language/LabelLookahead.cpp
    language/ScriptTokenizer.cpp
    language/UserCommands.cpp
)
# The highlighter's colour and style attributes and their sections in attribute files.
quillon_core_component(highlight DEPENDS settings language SOURCES
    language/HighlighterAttributes.cpp
)
list(APPEND QUILLON_UI_SOURCES
    language/ScriptLexer.cpp
)
