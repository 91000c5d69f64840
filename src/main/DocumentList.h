#pragma once

#include "editor/ScriptEditor.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quillon {

// One open document. Its text, undo history and save point live in `document`, which the script
// editor shows while the document's tab is selected; the text is read from there only when it is
// needed. The other fields are a snapshot taken by DocumentTabs::storeEditorState: current only
// while the document is not the visible one, except fileName and caption, which are always
// current.
struct Document
{
    QStringList lines() const; // the text, one entry per line; none for an empty text
    bool modified = false;
    QString fileName; // full path; empty while never saved or loaded
    QString caption = QStringLiteral("Untitled"); // the tab's caption (unescaped)
    qint32 topLine = 1; // 1-based
    qint32 caretX = 1; // 1-based, UTF-16 code units
    qint32 caretY = 1; // 1-based
    EditorDocument document;
    quint64 id = 0; // never reused: look a document up by id, never by address
};

// The open documents, in tab order. Records are created and freed only here.
class DocumentList
{
public:
    DocumentList() = default;
    DocumentList(const DocumentList &) = delete;
    DocumentList &operator=(const DocumentList &) = delete;

    Document *add(); // a new record with a fresh id, appended
    void remove(int index); // frees the record
    void clear();
    void move(int from, int to); // the record at from ends at index to

    int count() const { return int(m_items.size()); }
    Document *at(int index) const; // index within 0 .. count - 1
    int indexOf(const Document *record) const; // -1 when not in the list
    int indexOfId(quint64 id) const; // -1 when that document was closed
    QStringList captions() const;

private:
    std::vector<std::unique_ptr<Document>> m_items;
    quint64 m_lastId = 0;
};

} // namespace quillon
