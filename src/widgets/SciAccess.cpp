#include "widgets/SciAccess.h"

namespace quillon {

QByteArray SciAccess::bytes(long from, long to) const
{
    if (to <= from)
        return {};
    const char *p = rangePointer(from, to - from);
    return p ? QByteArray(p, to - from) : QByteArray();
}

SciPos SciAccess::caret() const
{
    const long main = send(Sci::SCI_GETMAINSELECTION);
    return {send(Sci::SCI_GETSELECTIONNCARET, main),
            send(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, main)};
}

SciPos SciAccess::anchor() const
{
    const long main = send(Sci::SCI_GETMAINSELECTION);
    return {send(Sci::SCI_GETSELECTIONNANCHOR, main),
            send(Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main)};
}

SciPos SciAccess::rectangleAnchor() const
{
    return {send(Sci::SCI_GETRECTANGULARSELECTIONANCHOR),
            send(Sci::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)};
}

SciPos SciAccess::rectangleCaret() const
{
    return {send(Sci::SCI_GETRECTANGULARSELECTIONCARET),
            send(Sci::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)};
}

std::pair<SciPos, SciPos> SciAccess::selectionEnds() const
{
    if (isRectangular())
        return {rectangleAnchor(), rectangleCaret()};
    return {anchor(), caret()};
}

void SciAccess::setSelection(SciPos anchor, SciPos caret) const
{
    send(Sci::SCI_SETSELECTION, caret.pos, anchor.pos);
    // Setting the anchor again makes the view claim the selection as its own: the message above
    // does not, and a view that does not own it draws it in the inactive colour, also while it
    // has the focus (a found text looked unselected until the next key).
    send(Sci::SCI_SETANCHOR, anchor.pos);
    send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.space);
    send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.space);
}

void SciAccess::setEmptySelection(SciPos at) const
{
    send(Sci::SCI_SETEMPTYSELECTION, at.pos);
    if (at.space > 0) {
        send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, at.space);
        send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, at.space);
    }
}

void SciAccess::setRectangle(SciPos anchor, SciPos caret) const
{
    send(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, anchor.pos);
    send(Sci::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchor.space);
    send(Sci::SCI_SETRECTANGULARSELECTIONCARET, caret.pos);
    send(Sci::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caret.space);
}

void SciAccess::showCaret() const
{
    // Scrolling to the caret lays out its line. Styled up to its end first, the line is measured
    // in the short runs of its tokens, which the editor caches, instead of in runs of up to a
    // hundred characters it measures anew: on a line of megabytes the difference is seconds at
    // every key. A paint would style the line anyway.
    // (Colourising marks the text changed from its start position: given where the styles end,
    // nothing styled is done again.) On lines of ordinary length the layout costs nothing worth
    // saving, while styling ahead of the paint makes the paint lay out the view again: a key
    // would cost several times as much, so only long lines are styled here.
    const long line = lineOf(send(Sci::SCI_GETCURRENTPOS));
    const long end = lineEnd(line);
    const long styled = send(Sci::SCI_GETENDSTYLED);
    if (styled < end && end - lineStart(line) >= LongLineBytes)
        send(Sci::SCI_COLOURISE, styled, end);
    send(Sci::SCI_SCROLLCARET);
    send(Sci::SCI_CHOOSECARETX);
}

} // namespace quillon
