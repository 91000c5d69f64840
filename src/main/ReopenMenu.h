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

// The File menu's Reopen entries, one per recent file, newest first; the tool bar's Open button
// offers the same menu while it has entries. A file the documents open or save under a new name
// goes to the top of the recent files, and the entries are built again after each change.
class ReopenMenu : public QObject
{
    Q_OBJECT

public:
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
