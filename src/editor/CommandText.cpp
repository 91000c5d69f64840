/*
 * Implements CommandText's queries and edits by sending Scintilla messages on byte positions. Word
 * moves, word lookup and case changes share one three-way byte class (blank, identifier, other).
 * Every byte from 0x80 up is "other", so the bytes of one multi-byte character always share a
 * class. Edits go through the target range or the selection.
 */
#include "editor/CommandText.h"

#include "base/AsciiText.h"
#include "language/TokenKinds.h"

#include <algorithm>

namespace quillon {

namespace {

using Sci = QsciScintillaBase;

enum class CharClass { Blank, Word, Other };

CharClass classOf(uchar byte)
{
    if (byte <= 0x20)
        return CharClass::Blank;
    if (byte < 0x80 && isIdentChar(byte))
        return CharClass::Word;
    return CharClass::Other;
}

using CaseChange = CommandText::CaseChange;

QByteArray changeCase(QByteArray bytes, CaseChange change, bool atWordStart)
{
    for (char &c : bytes) {
        const auto u = static_cast<char16_t>(static_cast<uchar>(c));
        char16_t out = u;
        switch (change) {
        case CaseChange::Upper:
            out = asciiUpper(u);
            break;
        case CaseChange::Lower:
            out = asciiLower(u);
            break;
        case CaseChange::Toggle:
            out = asciiUpper(u) != u ? asciiUpper(u) : asciiLower(u);
            break;
        case CaseChange::Title:
            out = atWordStart ? asciiUpper(u) : asciiLower(u);
            break;
        }
        // Whether the next byte starts a word depends on the original byte, so with Title, 'ab cd'
        // becomes 'Ab Cd'.
        atWordStart = classOf(static_cast<uchar>(c)) != CharClass::Word;
        c = static_cast<char>(out);
    }
    return bytes;
}

} // namespace

QByteArray CommandText::lineBreak() const
{
    // Any mode other than CR or LF gives CR LF.
    switch (send(Sci::SCI_GETEOLMODE)) {
    case Sci::SC_EOL_CR:
        return "\r";
    case Sci::SC_EOL_LF:
        return "\n";
    default:
        return "\r\n";
    }
}

long CommandText::spaceWidth() const
{
    // The width of a space in the default style, at least 1 so callers can divide by it.
    return std::max(1L, sendText(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " "));
}

SciPos CommandText::atColumn(long line, long col) const
{
    const long end = lineEnd(line);
    const long endColumn = column(end);
    // For example, asking for column 12 on a line that ends at column 8 gives the line end plus 4
    // of virtual space with ScrollPastEol, and the plain line end otherwise.
    if (col > endColumn)
        return {end, option(EditorOption::ScrollPastEol) ? col - endColumn : 0};
    return {send(Sci::SCI_FINDCOLUMN, line, col), 0};
}

void CommandText::setStreamSelection(SciPos anchor, SciPos caret) const
{
    // Setting the stream mode also flips Scintilla's "every move extends" state: it turns it on
    // when it was off or the mode was another, and off when it was on in stream mode. So when
    // the first call left it on, the second turns it off again, whatever the state before.
    send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_STREAM);
    if (send(Sci::SCI_GETMOVEEXTENDSSELECTION))
        send(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_STREAM);
    setSelection(anchor, caret);
}

void CommandText::selectWholeLines() const
{
    const SciPos a = anchor();
    const SciPos c = caret();
    // The anchor moves to the outer edge of its line and the caret to the outer edge of its own,
    // in either direction; an empty selection is left unchanged.
    if (c.pos > a.pos)
        setSelection({lineStart(lineOf(a.pos)), 0}, {lineEnd(lineOf(c.pos)), 0});
    else if (c.pos < a.pos)
        setSelection({lineEnd(lineOf(a.pos)), 0}, {lineStart(lineOf(c.pos)), 0});
}

std::pair<long, long> CommandText::selectedLines() const
{
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const long end = send(Sci::SCI_GETSELECTIONEND);
    const long first = lineOf(start);
    long last = lineOf(end);
    if (last > first && end == lineStart(last))
        --last;
    return {first, last};
}

void CommandText::realizeVirtualSpace() const
{
    const SciPos at = caret();
    // Only a lone caret in virtual space is filled; afterwards the caret sits just after the
    // inserted spaces.
    if (at.space <= 0 || hasSelection())
        return;
    sendText(Sci::SCI_INSERTTEXT, at.pos, QByteArray(at.space, ' '));
    send(Sci::SCI_SETEMPTYSELECTION, at.pos + at.space);
}

void CommandText::replaceSelection(const char *text) const
{
    sendText(Sci::SCI_REPLACESEL, 0, text);
}

void CommandText::insertAt(long pos, const QByteArray &bytes) const
{
    send(Sci::SCI_SETTARGETRANGE, pos, pos);
    sendText(Sci::SCI_REPLACETARGET, bytes.size(), bytes);
}

void CommandText::insertAtCaret(const QByteArray &bytes) const
{
    sendText(Sci::SCI_ADDTEXT, bytes.size(), bytes);
    showCaret();
}

long CommandText::wordLeftOf(long pos) const
{
    const long line = lineOf(pos);
    const long start = lineStart(line);
    // At a line start the move crosses to the previous line's end, or stays put on the first line.
    if (pos <= start)
        return line > 0 ? lineEnd(line - 1) : start;
    // Skips blanks leftwards, then the run of the class just before them; in 'foo.bar  ' from the
    // end, it stops before 'bar'.
    while (pos > start && classOf(byteAt(pos - 1)) == CharClass::Blank)
        --pos;
    if (pos > start) {
        const CharClass cls = classOf(byteAt(pos - 1));
        while (pos > start && classOf(byteAt(pos - 1)) == cls)
            --pos;
    }
    return pos;
}

long CommandText::wordRightOf(long pos) const
{
    const long line = lineOf(pos);
    const long end = lineEnd(line);
    if (pos >= end)
        return line + 1 < lineCount() ? lineStart(line + 1) : end;
    // Skips the run of the class under pos, then any blanks after it, so the caret lands on the
    // next run's start or on the line end.
    const CharClass cls = classOf(byteAt(pos));
    if (cls != CharClass::Blank) {
        while (pos < end && classOf(byteAt(pos)) == cls)
            ++pos;
    }
    while (pos < end && classOf(byteAt(pos)) == CharClass::Blank)
        ++pos;
    return pos;
}

std::pair<long, long> CommandText::wordAround(long pos) const
{
    const long line = lineOf(pos);
    const long start = lineStart(line);
    const long end = lineEnd(line);
    // A pos past the line end is treated as the end. With no identifier byte on either side, from
    // equals to.
    long from = std::min(pos, end);
    long to = from;
    while (from > start && classOf(byteAt(from - 1)) == CharClass::Word)
        --from;
    while (to < end && classOf(byteAt(to)) == CharClass::Word)
        ++to;
    return {from, to};
}

long CommandText::smartTabColumn(long line, long col) const
{
    for (long above = line - 1; above >= 0; --above) {
        const long end = lineEnd(above);
        bool previousBlank = true;
        bool anyText = false;
        // On the nearest line above with any non-blank byte, the first run start past col wins.
        // For example, col 4 over '  if (x)' gives 5, the column of '('.
        for (long p = lineStart(above); p < end; p = after(p)) {
            const bool blank = byteAt(p) <= 0x20;
            anyText = anyText || !blank;
            if (!blank && previousBlank && column(p) > col)
                return column(p);
            previousBlank = blank;
        }
        // A line with text but no run start past col ends the search with -1 instead of looking
        // further up.
        if (anyText)
            return -1;
    }
    return -1;
}

void CommandText::changeCaseOf(long from, long to, CaseChange change) const
{
    if (to <= from)
        return;
    const QByteArray before = bytes(from, to);
    // Title case must know whether the range starts mid-word, so the byte before from decides.
    const bool atWordStart = from == 0 || classOf(byteAt(from - 1)) != CharClass::Word;
    const QByteArray after = changeCase(before, change, atWordStart);
    // An unchanged range makes no edit.
    if (after == before)
        return;
    send(Sci::SCI_SETTARGETRANGE, from, to);
    sendText(Sci::SCI_REPLACETARGET, after.size(), after);
}

} // namespace quillon
