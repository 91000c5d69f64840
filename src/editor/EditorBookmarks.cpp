#include "editor/EditorBookmarks.h"

#include "editor/ScriptEditor.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

using Sci = QsciScintillaBase;

// A bookmark's glyph: its digit in white on a dark blue tile. The tile fills the height of the
// text (not the extra line spacing) less a pixel above and below, and the digit is sized to the
// tile, so the mark stays readable at any font size and zoom. All ten have the same width.
std::array<QImage, EditorBookmarks::Count> drawGlyphs(const QFont &baseFont, int lineHeight,
                                                      int textHeight)
{
    const int tile = std::clamp(textHeight - 2, std::min(9, lineHeight), lineHeight);
    QFont font = baseFont;
    font.setBold(true);
    font.setPixelSize(std::max(6, tile * 4 / 5));
    const QFontMetrics metrics(font);
    int digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
    const int width = std::max(tile * 3 / 4, digitWidth + 4);
    const QRect tileRect(0, (lineHeight - tile) / 2, width, tile);

    std::array<QImage, EditorBookmarks::Count> glyphs;
    for (int n = 0; n < EditorBookmarks::Count; ++n) {
        QImage image(width, lineHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawRoundedRect(QRectF(tileRect), 2, 2);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(tileRect, Qt::AlignCenter, QString::number(n));
        painter.end();
        glyphs[n] = image;
    }
    return glyphs;
}

} // namespace

EditorBookmarks::EditorBookmarks(ScriptEditor &editor)
    : m_editor(editor)
    , m_sci(editor)
{ }

bool EditorBookmarks::bookmark(int number, int &column, int &line) const
{
    if (number < 0 || number >= Count)
        return false;
    const Mark &mark = m_marks[number];
    if (mark.waitingLine > 0) {
        line = mark.waitingLine;
    } else {
        if (mark.handle < 0)
            return false;
        const long l = m_sci.send(Sci::SCI_MARKERLINEFROMHANDLE, mark.handle);
        if (l < 0)
            return false;
        line = int(l) + 1;
    }
    column = mark.column;
    return true;
}

void EditorBookmarks::placeMarker(int number, int line)
{
    Mark &mark = m_marks[number];
    if (mark.handle >= 0)
        m_sci.send(Sci::SCI_MARKERDELETEHANDLE, mark.handle);
    mark.handle = int(m_sci.send(Sci::SCI_MARKERADD, line, number));
    mark.waitingLine = 0;
}

void EditorBookmarks::set(int number, int column, int line)
{
    if (number < 0 || number >= Count || line < 1 || line > m_sci.lineCount())
        return;
    placeMarker(number, line - 1);
    m_marks[number].column = std::max(1, column);
    emit m_editor.bookmarkPlaced(number);
}

void EditorBookmarks::clear(int number)
{
    if (number < 0 || number >= Count)
        return;
    Mark &mark = m_marks[number];
    if (mark.handle < 0 && mark.waitingLine == 0)
        return;
    if (mark.handle >= 0)
        m_sci.send(Sci::SCI_MARKERDELETEHANDLE, mark.handle);
    mark.handle = -1;
    mark.waitingLine = 0;
    emit m_editor.bookmarkCleared(number);
}

void EditorBookmarks::clearAll()
{
    for (int n = 0; n < Count; ++n)
        clear(n);
}

// Takes the markers out by their handles: deleting every marker of a number would visit every
// line of the document.
EditorBookmarks::Lines EditorBookmarks::lift()
{
    Lines lines {};
    for (int n = 0; n < Count; ++n) {
        int column = 0;
        if (!bookmark(n, column, lines[n]))
            lines[n] = 0;
    }
    for (const Mark &mark : m_marks) {
        if (mark.handle >= 0)
            m_sci.send(Sci::SCI_MARKERDELETEHANDLE, mark.handle);
    }
    deleteDroppedMarkers();
    m_following = false;
    return lines;
}

// One whose line the text does not have stays set and waits for the line: switching to a short
// document and back, or reloading a file that was cut short, must not lose the marks (nor
// uncheck their buttons).
void EditorBookmarks::land(const Lines &lines)
{
    m_following = true;
    for (int n = 0; n < Count; ++n) {
        m_marks[n].handle = -1;
        m_marks[n].waitingLine = lines[n];
    }
    placeWaiting();
}

// Gives every waiting bookmark whose line now exists its marker; from then on it follows its line.
void EditorBookmarks::placeWaiting()
{
    const int count = int(m_sci.lineCount());
    for (int n = 0; n < Count; ++n) {
        const int line = m_marks[n].waitingLine;
        if (line > 0 && line <= count)
            placeMarker(n, line - 1);
    }
}

// A deletion that removes whole lines clears the bookmarks on them. Of the lines the deletion
// touches, one survives (the lines are joined); every other line whose whole text lies inside the
// deleted range has disappeared. Bookmarks on joined lines move to the surviving line (Scintilla
// moves their markers).
void EditorBookmarks::beforeDelete(long position, long length)
{
    const int first = int(m_sci.send(Sci::SCI_LINEFROMPOSITION, position));
    const int last = int(m_sci.send(Sci::SCI_LINEFROMPOSITION, position + length));
    if (first == last)
        return;
    QList<int> gone;
    for (int line = first; line <= last; ++line) {
        if (m_sci.lineStart(line) >= position && m_sci.lineEnd(line) <= position + length)
            gone.append(line);
    }
    if (gone.size() == last - first + 1)
        gone.removeFirst();
    for (int n = 0; n < Count; ++n) {
        Mark &mark = m_marks[n];
        if (mark.handle < 0
            || !gone.contains(int(m_sci.send(Sci::SCI_MARKERLINEFROMHANDLE, mark.handle))))
            continue;
        m_markersToDelete.append(mark.handle);
        mark.handle = -1;
        // The signal waits until the edit is over; by then the mark may have been set again.
        QMetaObject::invokeMethod(
            &m_editor,
            [this, n] {
                if (m_marks[n].handle < 0 && m_marks[n].waitingLine == 0)
                    emit m_editor.bookmarkCleared(n);
            },
            Qt::QueuedConnection);
    }
}

void EditorBookmarks::deleteDroppedMarkers()
{
    for (int handle : std::exchange(m_markersToDelete, {}))
        m_sci.send(Sci::SCI_MARKERDELETEHANDLE, handle);
}

void EditorBookmarks::textModified(long position, int type, long length, int linesAdded)
{
    if ((type & Sci::SC_MOD_BEFOREDELETE) && m_following)
        beforeDelete(position, length);
    if (type & Sci::SC_MOD_DELETETEXT)
        deleteDroppedMarkers();
    if (linesAdded > 0 && m_following)
        placeWaiting();
}

void EditorBookmarks::bulkChangeEnded()
{
    deleteDroppedMarkers();
    placeWaiting();
}

void EditorBookmarks::applyGlyphs(bool visible)
{
    const int lineHeight = std::max(1, int(m_sci.send(Sci::SCI_TEXTHEIGHT, 0)));
    const int textHeight = std::max(
        1,
        lineHeight
            - int(m_sci.send(Sci::SCI_GETEXTRAASCENT) + m_sci.send(Sci::SCI_GETEXTRADESCENT)));
    const QSize madeFor(lineHeight, textHeight);
    const bool redraw = madeFor != m_glyphsMadeFor;
    if (redraw) {
        m_glyphs
            = drawGlyphs(static_cast<const QWidget &>(m_editor).font(), lineHeight, textHeight);
        m_glyphsMadeFor = madeFor;
    }
    if (visible == m_glyphsDefined && !redraw)
        return;
    for (int n = 0; n < Count; ++n) {
        if (visible)
            m_editor.markerDefine(m_glyphs[n], n);
        else
            m_sci.send(Sci::SCI_MARKERDEFINE, n, Sci::SC_MARK_EMPTY);
    }
    m_glyphsDefined = visible;
}

QImage EditorBookmarks::glyph(int number) const
{
    return number >= 0 && number < Count ? m_glyphs[number] : QImage();
}

} // namespace quillon
