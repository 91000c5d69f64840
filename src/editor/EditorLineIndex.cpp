#include "editor/EditorLineIndex.h"

#include "base/Utf8Positions.h"

#include <algorithm>

namespace quillon {

EditorLineIndex::EditorLineIndex(const QsciScintillaBase &view)
    : m_sci(view)
{ }

void EditorLineIndex::release(EditorLineFacts &facts)
{
    if (m_facts == &facts) {
        // The view keeps showing that text, with the facts kept here from now on.
        m_own = facts;
        m_facts = &m_own;
    }
    facts = {};
}

// Whether every line break of the document is CR LF.
bool EditorLineIndex::allCrLf() const
{
    return upToDate().oddBreaks == 0;
}

const EditorLineFacts &EditorLineIndex::upToDate() const
{
    if (m_facts->unknown || m_facts->dirty)
        refresh(*m_facts);
    return *m_facts;
}

// Called before every insertion and deletion (in a bulk change as well): widens the range of
// lines to look at again. Lines before the line above the change keep their numbers and text;
// lines after the line below it keep their distance from the last line.
void EditorLineIndex::noteChangeAhead(long position, long deleted)
{
    EditorLineFacts &facts = *m_facts;
    if (facts.unknown)
        return;
    const int count = int(m_sci.lineCount());
    const int from = std::max(0, int(m_sci.lineOf(position)) - 1);
    const int to = std::min(count - 1, int(m_sci.lineOf(position + deleted)) + 1);
    if (!facts.dirty) {
        facts.dirty = true;
        facts.dirtyFrom = from;
        facts.dirtyFromEnd = count - 1 - to;
        facts.dirtyLineCount = count;
    } else {
        facts.dirtyFrom = std::min(facts.dirtyFrom, from);
        facts.dirtyFromEnd = std::min(facts.dirtyFromEnd, count - 1 - to);
    }
}

// Looks at lines from..to (0-based, inclusive) and appends those that are odd. One pass over
// their bytes; only a line with a lone break or a byte past ASCII is decoded.
void EditorLineIndex::scanLines(int from, int to, std::vector<EditorLineFacts::OddLine> &out) const
{
    const int count = int(m_sci.lineCount());
    if (from > to)
        return;
    const long start = m_sci.lineStart(from);
    const long end = to + 1 < count ? m_sci.lineStart(to + 1) : m_sci.length();
    if (end <= start)
        return;
    const auto *p = reinterpret_cast<const uchar *>(m_sci.rangePointer(start, end - start));
    const long n = end - start;
    const auto look = [&](int line, long lineBegin, long lineEnd, int breakLength) {
        const int units = utf16Length(QByteArrayView(p + lineBegin, lineEnd - lineBegin))
            + (breakLength > 0 ? 2 : 0);
        const int delta = units - int(lineEnd - lineBegin) - breakLength;
        if (delta != 0 || breakLength == 1)
            out.push_back({line, delta, breakLength == 1});
    };
    int line = from;
    long lineBegin = 0;
    bool wide = false; // a byte past ASCII
    for (long i = 0; i < n; ++i) {
        const uchar c = p[i];
        if (c == '\r' || c == '\n') {
            const int breakLength = c == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
            if (breakLength == 1 || wide)
                look(line, lineBegin, i, breakLength);
            i += breakLength - 1;
            ++line;
            lineBegin = i + 1;
            wide = false;
        } else if (c >= 0x80) {
            wide = true;
        }
    }
    if (wide && lineBegin < n)
        look(line, lineBegin, n, 0); // the last line, without a break
}

void EditorLineIndex::refresh(EditorLineFacts &facts) const
{
    const int count = int(m_sci.lineCount());
    std::vector<EditorLineFacts::OddLine> odd;
    if (facts.unknown) {
        scanLines(0, count - 1, odd);
    } else {
        // Lines before the edited range keep their entries, lines after it keep theirs at their
        // new numbers, and the edited range is looked at again.
        const int from = std::min(facts.dirtyFrom, count - 1);
        const int to = std::max(from - 1, count - 1 - facts.dirtyFromEnd);
        const int oldTo = facts.dirtyLineCount - 1 - facts.dirtyFromEnd;
        const int shift = count - facts.dirtyLineCount;
        auto it = facts.odd.begin();
        for (; it != facts.odd.end() && it->line < from; ++it)
            odd.push_back(*it);
        scanLines(from, to, odd);
        for (; it != facts.odd.end(); ++it) {
            if (it->line > oldTo)
                odd.push_back({it->line + shift, it->delta, it->oddBreak});
        }
    }
    facts.odd = std::move(odd);
    facts.deltaBefore.assign(facts.odd.size() + 1, 0);
    facts.oddBreaks = 0;
    for (size_t i = 0; i < facts.odd.size(); ++i) {
        facts.deltaBefore[i + 1] = facts.deltaBefore[i] + facts.odd[i].delta;
        facts.oddBreaks += facts.odd[i].oddBreak ? 1 : 0;
    }
    facts.unknown = false;
    facts.dirty = false;
}

long EditorLineIndex::lineStartIndex(int line) const
{
    const EditorLineFacts &facts = upToDate();
    const auto odd = std::lower_bound(
        facts.odd.begin(), facts.odd.end(), line,
        [](const EditorLineFacts::OddLine &entry, int l) { return entry.line < l; });
    return m_sci.lineStart(line) + facts.deltaBefore[size_t(odd - facts.odd.begin())];
}

int EditorLineIndex::lineFromIndex(long index) const
{
    const int last = int(m_sci.lineCount()) - 1;
    if (upToDate().odd.empty()) // one unit per byte
        return std::clamp(int(m_sci.lineOf(index)), 0, last);
    // The last line that starts at or before index.
    int low = 0, high = last;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (lineStartIndex(mid) <= index)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace quillon
