# The program's run: single instance, main window, hand-offs, end.
list(APPEND QUILLON_UI_SOURCES app/Application.cpp app/EndRequests.cpp app/Program.cpp)
