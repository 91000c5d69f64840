#pragma once

#include "main/DocumentList.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <optional>

class QTabBar;

namespace quillon {

class Prompts;
class ScriptEditor;

// The documents of the main window: one tab per open script above the one shared script editor,
// with the file commands (new, open, save, save as, save all, close, close all), the close
// question of the window, dropped files and hand-offs. The window owns the actions and the
// menus; it calls these slots and follows the signals.
//
// It starts with one empty document "Untitled1". Only the selected document lives in the editor;
// the widget keeps track of which record the editor shows, so that the editor's state is never
// stored into another document's record, whatever order the tab bar's signals come in.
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
    bool hasDocuments() const { return count() > 0; }
    bool saveEnabled() const { return m_saveEnabled.value_or(false); }

    // The records in tab order. A record's snapshot of the visible document is stale until
    // storeEditorState(currentIndex()) has run.
    const DocumentList &documents() const { return m_docs; }
    // Copies the editor's modified flag, top line and caret into record index when the editor
    // shows that record; does nothing otherwise (also for -1). The text stays in the record's
    // document.
    void storeEditorState(int index);
    // Selects a document by program and loads it into the editor.
    void selectDocument(int index);

    // The question of the window's close: asks about every modified document in turn, showing
    // each while it is asked about. Returns false when the user cancelled (the window stays open,
    // showing the document of the last question).
    bool closeQuery();

    // Start-up: loads a file into the selected document instead of a new tab. False (with the
    // error shown) when it cannot be read; the document stays as it was.
    bool openFileInCurrentTab(const QString &path);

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
    void titleChanged(const QString &caption); // the window title is documentWindowTitle(caption)
    void saveEnabledChanged(bool enabled);
    void documentStateChanged(bool hasDocuments); // the no-document state and back
    void fileOpened(const QString &path); // recent files: remove an equal entry, then add
    void fileSavedAs(const QString &path); // recent files as well
    void scanRequested(); // wake the background scanners
    void currentDocumentChanged(); // e.g. to update the command info

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Document *current() const;
    void storeShown();
    void load(Document *record);
    void selectTab(int index);
    int appendTab(Document *record);
    void enterDocumentState();
    void enterNoDocumentState();
    void removeDocument(int index);
    bool isModified(Document *record) const;
    QString dialogFolder() const;
    bool closeOrKeep(int index, bool closeAfterSave);
    void reveal(Document *record);
    // The file's text in UTF-8; the error shown when unreadable.
    std::optional<QByteArray> readFile(const QString &path);
    void showFile(const QString &path, QByteArray utf8);
    bool saveRecord(Document *record);
    bool saveRecordAs(Document *record);
    bool writeRecord(Document *record, const QString &path);
    void setSaveEnabled(bool enabled);
    void editorChanged();
    void tabChangedByUser(int index);
    void middleClick(int index);
    void showError(const std::exception &error);
    template<typename F>
    void guarded(F &&action);

    Prompts &m_prompts;
    QTabBar *m_tabBar = nullptr;
    ScriptEditor *m_editor = nullptr;
    DocumentList m_docs;
    EditorDocument m_blank; // shown while no document is open
    Document *m_shown = nullptr; // the record whose document the editor shows
    QString m_lastDialogFolder; // of the file last chosen in the open or save dialog
    QTimer m_editTimer;
    // Save's state as last told to the window; nullopt right after the window enabled or
    // disabled its document actions.
    std::optional<bool> m_saveEnabled = false;
};

} // namespace quillon
