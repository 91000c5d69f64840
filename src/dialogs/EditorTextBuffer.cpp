/*
 * Serves the script editor to the search-and-replace routine as a TextBuffer. Reads go through
 * SciAccess in byte positions, and placeOf turns each position into a line and a UTF-16 column.
 * Writes and selections go through the ScriptEditor, with every zero-based line and column raised
 * by one and passed column first.
 */
#include "dialogs/EditorTextBuffer.h"

#include "base/Utf8Positions.h"
#include "editor/ScriptEditor.h"

#include <algorithm>

namespace quillon {

EditorTextBuffer::EditorTextBuffer(ScriptEditor &editor)
    : m_editor(editor)
    , m_sci(editor)
{ }

int EditorTextBuffer::lineCount() const
{
    return int(m_sci.lineCount());
}

QString EditorTextBuffer::line(int index) const
{
    const long from = m_sci.lineStart(index);
    const long length = m_sci.lineEnd(index) - from;
    // An empty line returns an empty string at once, so rangePointer is never asked for a range of
    // no bytes.
    if (length <= 0)
        return {};
    return decodeUtf8(QByteArrayView(m_sci.rangePointer(from, length), length));
}

// The UTF-16 column of a byte position, virtual space included.
TextPlace EditorTextBuffer::placeOf(SciPos at) const
{
    // The column is the UTF-16 length of the bytes from the line start up to the position, plus
    // any virtual space. For example, with "aé" before the caret (3 bytes, since é takes two), the
    // column is 2.
    const long line = m_sci.lineOf(at.pos);
    const long start = m_sci.lineStart(line);
    const long length = at.pos - start;
    const int column
        = length > 0 ? utf16Length(QByteArrayView(m_sci.rangePointer(start, length), length)) : 0;
    return {int(line), column + int(at.space)};
}

TextPlace EditorTextBuffer::selectionStart() const
{
    const auto [anchor, caret] = m_sci.selectionEnds();
    // Taking the lesser place (and the greater one in selectionEnd) makes start never follow end,
    // whichever way the selection was made.
    return std::min(placeOf(anchor), placeOf(caret));
}

TextPlace EditorTextBuffer::selectionEnd() const
{
    const auto [anchor, caret] = m_sci.selectionEnds();
    return std::max(placeOf(anchor), placeOf(caret));
}

void EditorTextBuffer::select(TextPlace anchor, TextPlace caret)
{
    m_editor.setSelection({anchor.column + 1, anchor.line + 1}, {caret.column + 1, caret.line + 1});
}

void EditorTextBuffer::replace(int line, int from, int to, const QString &text)
{
    m_editor.replaceText({from + 1, line + 1}, {to + 1, line + 1}, text);
}

void EditorTextBuffer::beginUndoGroup()
{
    m_editor.beginUndoBlock();
}

void EditorTextBuffer::endUndoGroup()
{
    m_editor.endUndoBlock();
}

} // namespace quillon
