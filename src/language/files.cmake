# Tokenizer, keyword table and the shared list of user command names.
quillon_core_component(language DEPENDS base SOURCES
    language/KeywordTable.cpp
    language/LabelLookahead.cpp
    language/ScriptTokenizer.cpp
    language/UserCommands.cpp
)
# The background scans of labels and variables: line snapshots, the scan passes, and the worker
# threads that run them and hand their results to the main thread.
quillon_core_component(scanners DEPENDS language utf8 SOURCES
    language/LineSnapshot.cpp
    language/ScriptScans.cpp
    language/ScanWorker.cpp
    language/BackgroundScanners.cpp
)
# The highlighter's colour and style attributes and their sections in attribute files.
quillon_core_component(highlight DEPENDS settings language SOURCES
    language/HighlighterAttributes.cpp
)
list(APPEND QUILLON_UI_SOURCES
    language/ScriptLexer.cpp
)
