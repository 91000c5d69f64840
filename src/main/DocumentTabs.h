#pragma once

#include <QStringList>
#include <QWidget>

class QTabBar;

namespace quillon {

class Prompts;
class ScriptEditor;

// The documents of the main window: one tab per open script above the one shared script editor,
// with the file commands (new, open, save, save as, save all, close, close all), the close
// question of the window, dropped files and hand-offs. The window owns the actions and the
// menus; it calls these slots and follows the signals.
class DocumentTabs : public QWidget
{
    Q_OBJECT

public:
    DocumentTabs(Prompts &prompts, QWidget *parent = nullptr);
    ~DocumentTabs() override;

    ScriptEditor *editor() const;
    QTabBar *tabBar() const;

    int count() const; // open documents
    int currentIndex() const;
    QString currentCaption() const;
    QString currentFileName() const; // full path, empty when untitled

    // The question of the window's close: asks about every modified document in turn.
    // Returns false when the user cancelled (the window stays open).
    bool closeQuery();

public Q_SLOTS:
    void newFile();
    void openFile(); // the open dialog, then openFileInNewTab
    bool openFileInNewTab(const QString &path); // false (with the error shown) when unreadable
    void save();
    void saveAs();
    void saveAll();
    void closeCurrent();
    void closeAll();
    void openDroppedFiles(const QStringList &paths);

Q_SIGNALS:
    void titleChanged(const QString &caption); // the window title is caption + " - Quillon by Marvane"
    void saveEnabledChanged(bool enabled);
    void documentStateChanged(bool hasDocuments); // the no-document state and back
    void fileOpened(const QString &path); // recent files: remove an equal entry, then add
    void fileSavedAs(const QString &path); // recent files as well
    void scanRequested(); // wake the background scanners
    void currentDocumentChanged(); // e.g. to update the command info
};

} // namespace quillon
