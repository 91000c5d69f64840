#include "dialogs/SearchReplace.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace quillon {

namespace {

struct Hit
{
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
        const Hit hit {engine.result(i) - 1, engine.length(i)};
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

int searchReplace(TextBuffer &buffer, SearchEngine &engine, const QString &search,
                  const QString &replacement, SearchOptionSet options, const ReplacePrompt &prompt)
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
    TextPlace start
        = entireScope ? (backwards ? regionEnd : regionStart) : (backwards ? selStart : selEnd);
    start = std::clamp(start, regionStart, regionEnd);
    // From the caret a hit of no length right there is the one found last time: pass it over.
    const auto passedOver = [&](int line, const Hit &hit) {
        return !entireScope && line == start.line && hit.length == 0 && hit.start == start.column;
    };

    UndoGroup undo(buffer);
    int count = 0;
    // Handles hits[k] of a line: selects it, asks, replaces. shift is the change in length
    // that earlier replacements made to the line before the hit (forward only). Returns false
    // when the routine is done.
    const auto handle = [&](int line, const QString &text, const Hit &hit, int &shift) {
        const int at = hit.start + shift;
        if (!replacing) {
            if (backwards)
                buffer.select({line, at + hit.length}, {line, at});
            else
                buffer.select({line, at}, {line, at + hit.length});
            ++count;
            return false;
        }
        buffer.select({line, at}, {line, at + hit.length});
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
        int caret = backwards ? at : at + hit.length;
        if (replaceIt) {
            const QString with = engine.replace(text.mid(hit.start, hit.length), replacement);
            undo.open();
            buffer.replace(line, at, at + hit.length, with);
            if (!backwards) {
                shift += int(with.size()) - hit.length;
                caret = at + int(with.size());
            }
        }
        if (!all)
            buffer.select({line, caret}, {line, caret});
        return all;
    };
    // Replaces hits first..last (ascending) of a line in one edit, without asking.
    const auto replaceRun = [&](int line, const QString &text, const std::vector<Hit> &hits,
                                size_t first, size_t last, int shift) {
        QString joined;
        for (size_t k = first; k <= last; ++k) {
            if (k > first)
                joined
                    += QStringView(text).mid(hits[k - 1].end(), hits[k].start - hits[k - 1].end());
            joined += engine.replace(text.mid(hits[k].start, hits[k].length), replacement);
        }
        const int from = hits[first].start + shift;
        undo.open();
        buffer.replace(line, from, hits[last].end() + shift, joined);
        count += int(last - first + 1);
        const int caret = backwards ? from : from + int(joined.size());
        return TextPlace {line, caret};
    };

    std::optional<TextPlace> lastReplaced;
    if (!backwards) {
        for (int line = start.line; line <= regionEnd.line; ++line) {
            const QString text = buffer.line(line);
            const int from = line == start.line ? start.column : 0;
            const int to = line == regionEnd.line ? std::min<int>(regionEnd.column, text.size())
                                                  : int(text.size());
            if (from > to)
                continue;
            const std::vector<Hit> hits = hitsWithin(engine, text, from, to);
            int shift = 0;
            for (size_t k = 0; k < hits.size(); ++k) {
                if (passedOver(line, hits[k]))
                    continue;
                if (all && !ask) {
                    lastReplaced = replaceRun(line, text, hits, k, hits.size() - 1, shift);
                    break;
                }
                if (!handle(line, text, hits[k], shift))
                    return count;
                lastReplaced = TextPlace {line, hits[k].end() + shift};
            }
        }
    } else {
        for (int line = start.line; line >= regionStart.line; --line) {
            const QString text = buffer.line(line);
            const int from = line == regionStart.line ? regionStart.column : 0;
            const int to
                = line == start.line ? std::min<int>(start.column, text.size()) : int(text.size());
            if (from > to)
                continue;
            const std::vector<Hit> hits = hitsWithin(engine, text, from, to);
            for (size_t k = hits.size(); k-- > 0;) {
                if (passedOver(line, hits[k]))
                    continue;
                if (all && !ask) {
                    lastReplaced = replaceRun(line, text, hits, 0, k, 0);
                    break;
                }
                int shift = 0;
                if (!handle(line, text, hits[k], shift))
                    return count;
                lastReplaced = TextPlace {line, hits[k].start};
            }
        }
    }
    // After a replace-all the caret stands after the last replacement (before it, going
    // backward).
    if (lastReplaced)
        buffer.select(*lastReplaced, *lastReplaced);
    return count;
}

} // namespace quillon
