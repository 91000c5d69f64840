#pragma once

#include <QString>

namespace quillon {

class TextBuffer;
struct TextPlace;

// Where the last search ended on a hit of no length (an empty match): the caret stands there (after
// a replacement, behind the new text, which is where the match now stands), and a search that
// starts there from the caret passes that hit over instead of finding it again. The mark holds
// only while nothing is selected, the caret stands on it and its line reads as the search left it.
// searchReplace() (SearchReplace.h) leaves it and reads it.
class EmptyHitMark
{
public:
    bool isAt(const TextBuffer &buffer, TextPlace place) const;
    // Marks the caret's place; clears the mark when something is selected.
    void placeAtCaret(const TextBuffer &buffer);
    void clear() { m_line = -1; }

private:
    int m_line = -1;
    int m_column = 0;
    QString m_text;
};

} // namespace quillon
