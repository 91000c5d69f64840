#pragma once

#include "widgets/SciAccess.h"

#include <vector>

namespace quillon {

// What the editor knows of a document's lines, kept with the document, to turn Scintilla's byte
// positions into the program's character indexes (every line's UTF-16 units and 2 for its
// break): the lines whose count differs from their bytes (a byte past ASCII, or a lone CR or LF
// as their break), in ascending order, with the difference; and the lines edited since the list
// was last brought up to date, from Scintilla's notifications before each change. A line's
// character index is then its byte position plus the differences of the lines before: a binary
// search, however the lines end. (Scintilla's own UTF-16 line index is not used: it miscounts
// noncharacters, and lines next to a CR LF pair that an edit splits or joins.)
struct EditorLineFacts
{
    struct OddLine
    {
        int line = 0;
        int delta = 0; // the program's units less the line's bytes
        bool oddBreak = false; // a lone CR or LF
    };
    std::vector<OddLine> odd;
    std::vector<long> deltaBefore; // deltaBefore[i]: the sum of odd[0..i - 1].delta
    int oddBreaks = 0;
    bool unknown = true; // every line to be looked at
    // Lines edited since: from dirtyFrom up to dirtyFromEnd lines before the last line, out of
    // dirtyLineCount lines when the first of those edits came.
    bool dirty = false;
    int dirtyFrom = 0;
    int dirtyFromEnd = 0;
    int dirtyLineCount = 0;
};

// The editor's index between Scintilla's byte positions and the program's character indexes for
// the text it shows, from that text's EditorLineFacts. Each document keeps its own facts; the
// index follows those of the document shown, and is told before every change of the text.
class EditorLineIndex
{
public:
    explicit EditorLineIndex(const QsciScintillaBase &view);

    // From now on the text shown is the one these facts describe.
    void follow(EditorLineFacts &facts) { m_facts = &facts; }
    // These facts' text is let go: emptied, and kept here while it is still the one shown.
    void release(EditorLineFacts &facts);
    // The whole text was replaced: every line to be looked at again.
    void forget() { m_facts->unknown = true; }
    // Called before every insertion and deletion (in a bulk change as well).
    void noteChangeAhead(long position, long deleted);

    // Whether every line break of the text is CR LF.
    bool allCrLf() const;
    // The character index at which a 0-based line starts, and the line holding an index.
    long lineStartIndex(int line) const;
    int lineFromIndex(long index) const;

private:
    const EditorLineFacts &upToDate() const;
    void refresh(EditorLineFacts &facts) const;
    void scanLines(int from, int to, std::vector<EditorLineFacts::OddLine> &out) const;

    const SciAccess m_sci;
    EditorLineFacts m_own; // of the text shown until the first document is followed
    EditorLineFacts *m_facts = &m_own; // of the text shown
};

} // namespace quillon
