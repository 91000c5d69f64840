#pragma once

#include "dialogs/SearchReplace.h"
#include "widgets/SciAccess.h"

namespace quillon {

class ScriptEditor;

// The script editor as a text buffer of the search-and-replace routine. Reads go straight to
// Scintilla; edits go through the editor, which converts line breaks and keeps its bookmarks
// and change notifications in order. An undo group is one of the editor's undo blocks, during
// which it does not notify per edit.
class EditorTextBuffer final : public TextBuffer
{
public:
    explicit EditorTextBuffer(ScriptEditor &editor);

    int lineCount() const override;
    QString line(int index) const override;
    TextPlace selectionStart() const override;
    TextPlace selectionEnd() const override;
    void select(TextPlace anchor, TextPlace caret) override;
    void replace(int line, int from, int to, const QString &text) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;

private:
    TextPlace placeOf(SciPos at) const;

    ScriptEditor &m_editor;
    SciAccess m_sci;
};

} // namespace quillon
