#pragma once

#include "dialogs/EmptyHitMark.h"
#include "dialogs/SearchEngine.h"

#include <QString>

#include <functional>

namespace quillon {

// A place in a text buffer: a 0-based line and a 0-based UTF-16 column within it.
struct TextPlace
{
    int line = 0;
    int column = 0;

    friend bool operator==(const TextPlace &, const TextPlace &) = default;
    friend auto operator<=>(const TextPlace &, const TextPlace &) = default;
};

// What the search-and-replace routine needs of an editor: lines to read, a selection to read and
// set, ranges within a line to replace, and undo grouping. The script editor has an adapter
// (EditorTextBuffer); tests use a plain list of lines.
class TextBuffer
{
public:
    virtual ~TextBuffer() = default;
    virtual int lineCount() const = 0;
    virtual QString line(int index) const = 0; // without its line break
    // The selection's two ends in text order; both are the caret when nothing is selected.
    virtual TextPlace selectionStart() const = 0;
    virtual TextPlace selectionEnd() const = 0;
    // Selects from anchor to caret (the caret goes there) and scrolls the caret into view.
    virtual void select(TextPlace anchor, TextPlace caret) = 0;
    // Replaces columns from..to of a line with text; a CR LF, CR or LF in it breaks the line
    // there, as it does anywhere in the buffer.
    virtual void replace(int line, int from, int to, const QString &text) = 0;
    // Every edit between begin and end is taken back by one undo.
    virtual void beginUndoGroup() = 0;
    virtual void endUndoGroup() = 0;
};

// The user's answer before one replacement.
enum class ReplaceAnswer { Replace, Skip, Cancel, ReplaceAll };
using ReplacePrompt = std::function<ReplaceAnswer(const QString &search)>;

// Finds, or finds and replaces, search in the buffer with engine, which gets the options and
// the pattern first. Returns the number of finds or replacements, 0 when nothing was found.
//
//   - An empty search finds nothing and leaves the engine alone.
//   - The region is the selection when SelectedOnly is set and something is selected, else the
//     whole text. A hit of no length belongs to a selection when it stands at its start or within
//     it, not at its end (after a selection of whole lines that is the start of the next line).
//   - Limited to a selection, the search covers all of it: it starts at the selection's start
//     (its end with Backwards), since the caret stands at one of its ends. Otherwise it starts at
//     the text's start (its end with Backwards) when EntireScope is set, else at the caret: the
//     selection's end going forward, its start going backward. It does not wrap.
//   - Lines are searched one at a time, so no hit spans a line break.
//   - Without Replace the nearest hit is selected (caret at its end going forward, at its start
//     going backward), scrolled into view, and 1 returned.
//   - A hit of no length where the search starts counts, unless the search starts from the caret
//     and mark says the last search ended on that very hit: then it is passed over, so that
//     repeating the search moves on. A search that handles a hit leaves mark at the caret when
//     the last hit it handled had no length, and clears it otherwise.
//   - With Replace each hit is selected, then, with Prompt, prompt is asked: Replace replaces,
//     Skip leaves it (not counted), Cancel stops (the hit counted, so that a cancelled replace
//     does not also read as "not found"), ReplaceAll replaces this one and all further ones
//     without asking. Without ReplaceAll the routine stops after the first hit it handled.
//   - A replacement is the engine's replace() of the hit in its line; the search goes on after
//     it, so a replacement that holds the pattern is not searched again. After a hit of no length
//     the search steps one column on. Every hit is one of the text as it was before the call, and
//     each is replaced once, also when a replacement holds line breaks: the lines and columns that
//     follow move with it.
//   - All replacements of one call are one undo step. After a replace-all the caret stands just
//     after the last replacement (going backward: at its start, the topmost one), with nothing
//     selected.
int searchReplace(TextBuffer &buffer, SearchEngine &engine, const QString &search,
                  const QString &replacement, SearchOptionSet options,
                  const ReplacePrompt &prompt = {}, EmptyHitMark *mark = nullptr);

} // namespace quillon
