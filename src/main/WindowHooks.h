#pragma once

#include "language/LineSnapshot.h"
#include "language/ScanResults.h"
#include "main/WindowState.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace quillon {

class HighlighterAttributes;
class ScriptEditor;
class UserCommands;

// Reads and writes the window's part of the settings: the recent files and the layout, view
// switches and options. The window calls these in its start-up and close order, handing over
// and taking back values, never its widgets; the savers may throw quillon::Error (the window
// shows it and still ends). This default keeps everything as the window builds it.
class WindowSettingsStore
{
public:
    virtual ~WindowSettingsStore() = default;
    // CustomHL.ini: the attributes of the script colouring and the editor's two colours, given
    // as the window has them; the window applies what they hold afterwards.
    virtual void loadHighlighting(HighlighterAttributes &, EditorColors &) { }
    // The recent files live with the RecentFiles the program gives the store.
    virtual void loadRecentFiles() { }
    // Given as the window has them; the window applies what they hold afterwards.
    virtual void loadSettings(WindowSettings &) { }
    // Whether settings were stored before this start (the settings file exists).
    virtual bool hasStoredSettings() { return false; }
    // At the close: the recent files, then the layout and view switches.
    virtual void saveAtClose(const WindowSettings &) { }
    // The window's normal bounds while it is maximised and changes height.
    virtual void saveMaximisedBounds(const QRect &) { }
    // The snippet tree's sort switch: read when the snippets are opened (given as it is now),
    // written when the snippet editor closes.
    virtual bool loadSnippetsSorted(bool current) { return current; }
    virtual void saveSnippetsSorted(bool) { }
};

// What the scanners see of the window, on the main thread only: the lines to scan, and the
// panes their results go to.
class ScanPanes
{
public:
    // The shown document's lines, taken as one copy of the editor's text (decoded by the first
    // scanner that reads them); none without a document.
    virtual LineSnapshot scanLines() const = 0;
    // The id of the shown document (0 without one), stamped on what the scanners are asked for.
    virtual quint64 scannedDocument() const = 0;
    // Whether the variables scan lists only declared variables.
    virtual bool onlyDeclaredVariables() const = 0;
    // The user command names the scans classify words by; they live as long as the window.
    virtual const UserCommands *scanUserCommands() const = 0;
    virtual void showLabels(const QList<ScannedLabel> &labels) = 0;
    virtual void showVariables(const QList<VariableGroup> &variables) = 0;

protected:
    ~ScanPanes() = default;
};

// The background scanners of labels and variables. The window starts them once at the end of
// its start-up, wakes them after edits, tab changes and loads, and stops them once its close is
// accepted (labels first), and before it destroys the panes or the user commands. A wake before
// the start (the command-line file is loaded before the scanners exist) does nothing. This
// default has no scanners.
class ScanThreads
{
public:
    virtual ~ScanThreads() = default;
    virtual void start(ScanPanes &) { }
    virtual void signal() { }
    // "Only Show Declared Variables" changed: the next pass lists accordingly; nothing before the
    // start.
    virtual void setOnlyDeclared(bool) { }
    virtual void stop() { }
};

// The recent files list, newest first. The window shows it in its Reopen menu and rebuilds that
// menu after each change it makes. This default keeps no list.
class RecentFiles
{
public:
    virtual ~RecentFiles() = default;
    // A path just opened or saved under a new name: an entry of the same file goes, the path
    // goes on top.
    virtual void add(const QString &) { }
    virtual QStringList paths() const { return {}; }
    // A Reopen entry was chosen: opened, it moves to the top; its file missing, it goes.
    virtual void moveToTop(int) { }
    virtual void removeAt(int) { }
};

} // namespace quillon
