/*
 * Implements TextBuffer over a list of lines for tests. The selection is held as anchor and caret,
 * and replace rewrites one line and splits it at line breaks. Counters record edits, edits made
 * with no undo group open, and closed groups.
 */
#pragma once

#include "dialogs/SearchReplace.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace quillon {

// A text buffer over a list of lines, recording its undo groups and edits.
class LineBuffer : public TextBuffer
{
public:
    explicit LineBuffer(QStringList text)
        : lines(std::move(text))
    { }

    QStringList lines;
    TextPlace anchor;
    TextPlace caret;
    int undoGroups = 0; // finished groups
    int openGroups = 0;
    int edits = 0;
    int editsOutsideGroups = 0;

    int lineCount() const override { return int(lines.size()); }
    QString line(int index) const override { return lines.value(index); }
    // Min and max keep start before end even when the caret precedes the anchor.
    TextPlace selectionStart() const override { return std::min(anchor, caret); }
    TextPlace selectionEnd() const override { return std::max(anchor, caret); }
    void select(TextPlace a, TextPlace c) override
    {
        anchor = a;
        caret = c;
    }
    // A line break in the new text splits the line, as in the editor.
    void replace(int index, int from, int to, const QString &text) override
    {
        QString line = lines[index];
        line.replace(from, to - from, text);
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        // Example: for line "ab", replace(0, 1, 1, "x\ny") gives "ax\nyb", which becomes the two
        // lines "ax" and "yb" at indexes 0 and 1.
        const QStringList parts = line.split(lineBreak);
        lines.remove(index);
        for (qsizetype k = 0; k < parts.size(); ++k)
            lines.insert(index + k, parts[k]);
        ++edits;
        // Edits made while no undo group is open are counted apart, so a test can tell ungrouped
        // edits.
        if (openGroups == 0)
            ++editsOutsideGroups;
    }
    void beginUndoGroup() override { ++openGroups; }
    void endUndoGroup() override
    {
        --openGroups;
        ++undoGroups;
    }
    QString selectedText() const
    {
        const TextPlace s = selectionStart(), e = selectionEnd();
        if (s.line != e.line)
            return QStringLiteral("<multi-line>");
        return lines[s.line].mid(s.column, e.column - s.column);
    }
};

} // namespace quillon
