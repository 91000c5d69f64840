#pragma once

#include <QObject>

#include <functional>

class QMenu;
class QToolButton;
class QWidget;

namespace quillon {

class DocumentTabs;
class Prompts;
class RecentFiles;

// The File menu's Reopen entries, one per recent file (up to MaxEntries), newest first; the tool
// bar's Open button offers the same menu while it has entries. A file the documents open or save
// under a new name goes to the top of the recent files, and the entries are built again after
// each change.
class ReopenMenu : public QObject
{
    Q_OBJECT

public:
    // The most entries the menu shows: the first recent files of a longer list (one written by
    // hand keeps its length), which the list itself keeps whole. Each entry added to a menu
    // looks through those before it, and opening a menu measures every entry: a hundred
    // thousand entries take seconds to build and to open (three hundred thousand half a minute
    // to build), a thousand some milliseconds to build and some tens to open.
    static constexpr int MaxEntries = 1000;

    struct Setup
    {
        QMenu &menu; // the File menu's Reopen submenu; the window owns it
        QToolButton *openButton; // the tool bar's Open button, or null
        RecentFiles &recent;
        DocumentTabs &documents; // opens the entries; says what was opened and saved
        Prompts &prompts;
        QWidget &window; // the parent of the messages
    };

    explicit ReopenMenu(const Setup &setup);

    QMenu *menu() const { return &m_menu; }
    // The entries built again from the recent files as they are now.
    void rebuild();
    // Opens the recent file of that entry in a new tab; a file that is gone leaves the list.
    void reopen(int index);

private:
    // A path opened or saved under a new name goes to the top of the recent files.
    void add(const QString &path);
    bool guarded(const std::function<void()> &handler);

    QMenu &m_menu;
    QToolButton *m_openButton;
    RecentFiles &m_recent;
    DocumentTabs &m_documents;
    Prompts &m_prompts;
    QWidget &m_window;
    bool m_reopening = false; // a Reopen entry moves by its index, not by its path
};

} // namespace quillon
