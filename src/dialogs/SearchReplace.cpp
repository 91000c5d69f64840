#include "dialogs/SearchReplace.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace quillon {

namespace {

struct Hit
{
    int index = 0; // the engine's number of the hit
    int start = 0; // 0-based column in the line as it was searched
    int length = 0;
    int end() const { return start + length; }
};

// The hits of one line that lie wholly within columns from..to, ascending.
std::vector<Hit> hitsWithin(SearchEngine &engine, const QString &text, int from, int to)
{
    std::vector<Hit> hits;
    const int count = engine.findAll(text);
    for (int i = 0; i < count; ++i) {
        const Hit hit {i, engine.result(i) - 1, engine.length(i)};
        if (hit.start >= from && hit.end() <= to)
            hits.push_back(hit);
    }
    return hits;
}

// Opens the undo group at the first replacement and closes it however the routine ends (a
// prompt may throw).
class UndoGroup
{
public:
    explicit UndoGroup(TextBuffer &buffer)
        : m_buffer(buffer)
    { }
    ~UndoGroup()
    {
        if (m_open)
            m_buffer.endUndoGroup();
    }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;
    void open()
    {
        if (!m_open)
            m_buffer.beginUndoGroup();
        m_open = true;
    }

private:
    TextBuffer &m_buffer;
    bool m_open = false;
};

} // namespace

bool EmptyHitMark::isAt(const TextBuffer &buffer, TextPlace place) const
{
    return m_line == place.line && m_column == place.column && buffer.selectionStart() == place
        && buffer.selectionEnd() == place && buffer.line(m_line) == m_text;
}

void EmptyHitMark::placeAtCaret(const TextBuffer &buffer)
{
    const TextPlace caret = buffer.selectionStart();
    if (buffer.selectionEnd() != caret) {
        clear();
        return;
    }
    m_line = caret.line;
    m_column = caret.column;
    m_text = buffer.line(caret.line);
}

int searchReplace(TextBuffer &buffer, SearchEngine &engine, const QString &search,
                  const QString &replacement, SearchOptionSet options, const ReplacePrompt &prompt,
                  EmptyHitMark *mark)
{
    if (search.isEmpty() || buffer.lineCount() <= 0)
        return 0;
    engine.setOptions(options);
    engine.setPattern(search);

    const bool backwards = options & SearchOption::Backwards;
    const bool entireScope = options & SearchOption::EntireScope;
    const bool replacing = options & SearchOption::Replace;
    bool all = options & SearchOption::ReplaceAll;
    bool ask = (options & SearchOption::Prompt) && prompt;

    const TextPlace selStart = buffer.selectionStart();
    const TextPlace selEnd = buffer.selectionEnd();
    const bool selectedOnly = (options & SearchOption::SelectedOnly) && selStart != selEnd;
    const TextPlace regionStart = selectedOnly ? selStart : TextPlace {0, 0};
    // Columns past a line's end are taken as its end.
    const TextPlace regionEnd = selectedOnly ? selEnd : TextPlace {buffer.lineCount() - 1, INT_MAX};
    // A selection is searched whole: the caret stands at one of its ends.
    const bool fromCaret = !entireScope && !selectedOnly;
    TextPlace start
        = fromCaret ? (backwards ? selStart : selEnd) : (backwards ? regionEnd : regionStart);
    start = std::clamp(start, regionStart, regionEnd);
    // A hit of no length where the search starts from the caret is passed over when the last
    // search ended on it, so that repeating the search moves on.
    const bool passOverStart = fromCaret && mark && mark->isAt(buffer, start);
    // Passed over, or outside the region: a hit of no length at the selection's end.
    const auto skipped = [&](int line, const Hit &hit) {
        if (hit.length != 0)
            return false;
        if (passOverStart && line == start.line && hit.start == start.column)
            return true;
        return selectedOnly && line == regionEnd.line && hit.start == regionEnd.column;
    };
    // Whether the last hit handled had no length; none handled yet.
    std::optional<bool> lastHitEmpty;
    const auto leaveMark = [&] {
        if (!mark || !lastHitEmpty)
            return;
        if (*lastHitEmpty)
            mark->placeAtCaret(buffer);
        else
            mark->clear();
    };

    UndoGroup undo(buffer);
    int count = 0;
    // Forward, the replacements made so far move what follows them: the part of the line being
    // worked on that is not replaced yet now starts on buffer line `now`, and its column c (in
    // the line as it was searched) stands at c + shift there. Going backward every edit lies
    // after whatever is searched next, so nothing moves.
    int now = 0;
    int shift = 0;
    // Replaces columns from..to of the line as it was searched (from at or after the part
    // already replaced) and moves now and shift past the new text. Returns where the new text
    // starts and ends.
    const auto replaceAt = [&](int from, int to, const QString &with) {
        const TextPlace at {now, from + shift};
        const int linesBefore = buffer.lineCount();
        undo.open();
        buffer.replace(at.line, at.column, to + shift, with);
        const int added = buffer.lineCount() - linesBefore;
        if (added <= 0) {
            shift += int(with.size()) - (to - from);
        } else {
            // The rest of the line follows the new text's last line.
            const qsizetype lastBreak = std::max(with.lastIndexOf(u'\n'), with.lastIndexOf(u'\r'));
            now += added;
            shift = int(with.size() - lastBreak - 1) - to;
        }
        return std::pair {at, TextPlace {now, to + shift}};
    };
    // Handles one hit of a line: selects it, asks, replaces. Returns false when the routine is
    // done.
    const auto handle = [&](const QString &text, int index, const Hit &hit) {
        const TextPlace at {now, hit.start + shift};
        const TextPlace end {now, hit.end() + shift};
        lastHitEmpty = hit.length == 0;
        if (!replacing) {
            if (backwards)
                buffer.select(end, at);
            else
                buffer.select(at, end);
            ++count;
            return false;
        }
        buffer.select(at, end);
        ++count;
        bool replaceIt = true;
        if (ask) {
            switch (prompt(search)) {
            case ReplaceAnswer::Replace:
                break;
            case ReplaceAnswer::Skip:
                --count;
                replaceIt = false;
                break;
            case ReplaceAnswer::Cancel:
                return false;
            case ReplaceAnswer::ReplaceAll:
                ask = false;
                all = true;
                break;
            }
        }
        TextPlace caret = backwards ? at : end;
        if (replaceIt) {
            const auto [from, to]
                = replaceAt(hit.start, hit.end(), engine.replace(text, index, replacement));
            caret = backwards ? from : to;
        }
        if (!all)
            buffer.select(caret, caret);
        return all;
    };
    // Replaces hits first..last (ascending) of a line in one edit, without asking. Returns the
    // place of the caret after it.
    const auto replaceRun
        = [&](const QString &text, const std::vector<Hit> &hits, size_t first, size_t last) {
              QString joined;
              for (size_t k = first; k <= last; ++k) {
                  if (k > first)
                      joined += QStringView(text).mid(hits[k - 1].end(),
                                                      hits[k].start - hits[k - 1].end());
                  joined += engine.replace(text, hits[k].index, replacement);
              }
              const auto [from, to] = replaceAt(hits[first].start, hits[last].end(), joined);
              count += int(last - first + 1);
              lastHitEmpty = hits[backwards ? first : last].length == 0;
              return backwards ? from : to;
          };

    std::optional<TextPlace> lastReplaced;
    if (!backwards) {
        // Lines are counted as they were; `now` follows where each one stands.
        int added = 0;
        for (int line = start.line; line <= regionEnd.line; ++line) {
            now = line + added;
            shift = 0;
            const QString text = buffer.line(now);
            const int from = line == start.line ? start.column : 0;
            const int to = line == regionEnd.line ? std::min<int>(regionEnd.column, text.size())
                                                  : int(text.size());
            if (from > to)
                continue;
            std::vector<Hit> hits = hitsWithin(engine, text, from, to);
            std::erase_if(hits, [&](const Hit &hit) { return skipped(line, hit); });
            for (size_t k = 0; k < hits.size(); ++k) {
                if (all && !ask) {
                    lastReplaced = replaceRun(text, hits, k, hits.size() - 1);
                    break;
                }
                if (!handle(text, hits[k].index, hits[k])) {
                    leaveMark();
                    return count;
                }
                lastReplaced = TextPlace {now, hits[k].end() + shift};
            }
            added = now - line;
        }
    } else {
        for (int line = start.line; line >= regionStart.line; --line) {
            now = line;
            shift = 0;
            const QString text = buffer.line(line);
            const int from = line == regionStart.line ? regionStart.column : 0;
            const int to
                = line == start.line ? std::min<int>(start.column, text.size()) : int(text.size());
            if (from > to)
                continue;
            std::vector<Hit> hits = hitsWithin(engine, text, from, to);
            std::erase_if(hits, [&](const Hit &hit) { return skipped(line, hit); });
            for (size_t k = hits.size(); k-- > 0;) {
                if (all && !ask) {
                    lastReplaced = replaceRun(text, hits, 0, k);
                    break;
                }
                now = line;
                shift = 0;
                if (!handle(text, hits[k].index, hits[k])) {
                    leaveMark();
                    return count;
                }
                lastReplaced = TextPlace {line, hits[k].start};
            }
        }
    }
    // After a replace-all the caret stands after the last replacement (before it, going
    // backward).
    if (lastReplaced)
        buffer.select(*lastReplaced, *lastReplaced);
    leaveMark();
    return count;
}

} // namespace quillon
