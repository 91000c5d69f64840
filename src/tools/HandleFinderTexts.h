#pragma once

#include "platform/WindowSystem.h"

#include <QString>
#include <QStringView>

namespace quillon {

// What the handle finder shows for an inspected window.
struct HandleFinderTexts
{
    QString handle; // 8 upper-case hexadecimal digits
    QString className; // at most 254 characters
    QString text; // the first line of the window text, read with room for 255 characters
    QString screenTopLeft; // "Top Left: (x,y)" of the window on the screen
    QString screenBottomRight; // "Bottom Right: (x,y)"
    QString clientTopLeft; // the same, relative to the top-level window's client area
    QString clientBottomRight;
    QString command; // HANDLE x, y, "class"

    friend bool operator==(const HandleFinderTexts &, const HandleFinderTexts &) = default;
};

// A coordinate of the HANDLE command: upper-case hexadecimal with at least two digits; a
// negative value shows as the eight digits of its 32-bit two's complement.
QString handleCoordinate(int value);

// The first line of a window text as the finder shows it: the text cut to 255 code units first,
// then split at CR LF, CR or LF; empty for an empty text.
QString firstLineOfWindowText(QStringView text);

HandleFinderTexts handleFinderTexts(const WindowFacts &facts);

} // namespace quillon
