#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

#include <utility>

namespace quillon {

// A place in Scintilla's terms: a byte position and the columns of virtual space past the end of
// its line.
struct SciPos
{
    long pos = 0;
    long space = 0;

    friend bool operator==(const SciPos &, const SciPos &) = default;
};

// Scintilla's messages, in Scintilla's byte positions, for the code that talks to a Scintilla
// view directly: the editor control and its commands, the lexer, searching in an editor. It
// holds a reference only, so it is made where it is needed. Positions in the program's own
// coordinates (UTF-16 columns) are the editor control's business, not this layer's.
//
// It sits below both the lexer and the editor control, which both use it.
class SciAccess
{
public:
    using Sci = QsciScintillaBase;

    explicit SciAccess(const QsciScintillaBase &view)
        : m_view(view)
    { }

    long send(unsigned message, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_view.SendScintilla(message, wParam, lParam);
    }
    // A message whose lParam is text (or a buffer to fill).
    long sendText(unsigned message, unsigned long wParam, const char *text) const
    {
        return m_view.SendScintilla(message, static_cast<uintptr_t>(wParam), text);
    }
    long sendText(unsigned message, unsigned long wParam, const QByteArray &text) const
    {
        return sendText(message, wParam, text.constData());
    }
    void *sendForPointer(unsigned message) const { return m_view.SendScintillaPtrResult(message); }

    // The document
    long length() const { return send(Sci::SCI_GETLENGTH); }
    long lineCount() const { return send(Sci::SCI_GETLINECOUNT); }
    long lineOf(long pos) const { return send(Sci::SCI_LINEFROMPOSITION, pos); }
    long lineStart(long line) const { return send(Sci::SCI_POSITIONFROMLINE, line); }
    long lineEnd(long line) const { return send(Sci::SCI_GETLINEENDPOSITION, line); }
    uchar byteAt(long pos) const { return static_cast<uchar>(send(Sci::SCI_GETCHARAT, pos)); }
    long after(long pos) const { return send(Sci::SCI_POSITIONAFTER, pos); }
    // The document's own bytes from..from+length, valid until the next change (null for an
    // empty range).
    const char *rangePointer(long from, long length) const
    {
        return reinterpret_cast<const char *>(send(Sci::SCI_GETRANGEPOINTER, from, length));
    }
    QByteArray bytes(long from, long to) const;
    QByteArray lineBytes(long line) const { return bytes(lineStart(line), lineEnd(line)); }
    // The document itself, to tell documents apart.
    const void *document() const { return sendForPointer(Sci::SCI_GETDOCPOINTER); }

    // The selection (its main range)
    bool hasSelection() const { return !send(Sci::SCI_GETSELECTIONEMPTY); }
    bool isRectangular() const { return send(Sci::SCI_SELECTIONISRECTANGLE) != 0; }
    SciPos caret() const;
    SciPos anchor() const;
    SciPos rectangleAnchor() const;
    SciPos rectangleCaret() const;
    // (anchor, caret); of a column selection its corners.
    std::pair<SciPos, SciPos> selectionEnds() const;
    void setSelection(SciPos anchor, SciPos caret) const;
    void setEmptySelection(SciPos at) const;
    void setRectangle(SciPos anchor, SciPos caret) const;
    // Scrolls the caret into view and makes its column the one vertical moves keep. A caret line
    // of at least LongLineBytes is styled to its end first (see showCaret).
    void showCaret() const;
    static constexpr long LongLineBytes = 65536;

private:
    const QsciScintillaBase &m_view;
};

} // namespace quillon
