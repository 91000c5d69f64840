# The handle finder's texts: what it shows for an inspected window and the HANDLE command.
quillon_core_component(handlefinder DEPENDS windowsystem SOURCES tools/HandleFinderTexts.cpp)
