#pragma once

#include "widgets/SciAccess.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <array>

namespace quillon {

class ScriptEditor;

// The ten numbered bookmarks of a ScriptEditor, kept by the editor (not by its document), with
// their glyphs in the gutter. Each mark is at a buffer position (1-based column and line) and is
// shown as a Scintilla marker of its own number on its line.
//
// A bookmark follows its line through edits; one whose line is deleted is cleared. When the
// editor's whole text is replaced (a new text, another document shown) the bookmarks keep their
// line numbers, also past the end of a shorter text: such a mark waits for its line. It is still
// set, shows nothing, and appears on its line once the text has that line. Placing and clearing a
// mark is announced through the editor's bookmarkPlaced and bookmarkCleared; a mark cleared by a
// deletion is announced once the edit is over, and only when it has not been set again by then.
class EditorBookmarks
{
public:
    static constexpr int Count = 10;
    static constexpr int MarkerMask = 0x3FF; // markers 0..9 are bookmarks 0..9
    using Lines = std::array<int, Count>; // 1-based; 0 = not set

    explicit EditorBookmarks(ScriptEditor &editor);
    EditorBookmarks(const EditorBookmarks &) = delete;
    EditorBookmarks &operator=(const EditorBookmarks &) = delete;

    bool bookmark(int number, int &column, int &line) const;
    void set(int number, int column, int line); // ignored for a line that does not exist
    void clear(int number);
    void clearAll();

    // The image bookmark number shows in the gutter: its digit on a tile, as tall as a line of
    // text at the current font and zoom; all ten are as wide as glyphWidth().
    QImage glyph(int number) const;
    int glyphWidth() const { return m_glyphs[0].width(); }
    // Draws the glyphs again when the line height has changed (font, line spacing, zoom) and
    // defines the markers as the glyphs, or as nothing while they are not visible; the bookmarks
    // themselves stay set either way.
    void applyGlyphs(bool visible);

    // Around the replacement of the editor's whole text: lift takes the markers out of the text
    // that goes (so that a document shown again holds none) and stops following edits; land
    // puts the marks back at the same line numbers in the new text.
    Lines lift();
    void land(const Lines &lines);

    // Scintilla's notice of a change, as the editor receives it.
    void textModified(long position, int type, long length, int linesAdded);
    // The end of the editor's outermost bulk change, in which only the "before" notices came.
    void bulkChangeEnded();

private:
    struct Mark
    {
        int column = 0;
        int handle = -1; // Scintilla marker handle; -1 = no marker
        // A mark past the end of the text: its 1-based line, which gets the marker when the text
        // reaches it; 0 = none. Never set together with a handle.
        int waitingLine = 0;
    };
    void placeMarker(int number, int line);
    void placeWaiting();
    void beforeDelete(long position, long length);
    void deleteDroppedMarkers();

    ScriptEditor &m_editor;
    const SciAccess m_sci;
    std::array<Mark, Count> m_marks;
    QList<int> m_markersToDelete; // of marks whose lines a deletion removes, once it is made
    bool m_following = true; // edits move and clear the marks
    std::array<QImage, Count> m_glyphs;
    QSize m_glyphsMadeFor; // (line height, text height) the glyphs were drawn for
    bool m_glyphsDefined = false; // the markers show the glyphs (else nothing)
};

} // namespace quillon
