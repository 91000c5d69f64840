#include "tools/HandleFinderTexts.h"

namespace quillon {

namespace {

// The finder reads a window text into room for 255 characters and a class name into room for
// 254, as the debugger's scripts expect of them.
constexpr qsizetype TextRoom = 255;
constexpr qsizetype ClassNameRoom = 254;

QString hex(quint32 value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString corner(QLatin1StringView caption, int x, int y)
{
    return caption % QString::number(x) % u',' % QString::number(y) % u')';
}

} // namespace

QString handleCoordinate(int value)
{
    return hex(quint32(value), 2);
}

QString firstLineOfWindowText(QStringView text)
{
    const QStringView room = text.first(std::min(text.size(), TextRoom));
    qsizetype end = 0;
    while (end < room.size() && room[end] != u'\r' && room[end] != u'\n')
        ++end;
    return room.first(end).toString();
}

HandleFinderTexts handleFinderTexts(const WindowFacts &facts)
{
    const ScreenRect &window = facts.windowRect;
    const ScreenRect &client = facts.clientRect;
    // The inspected window relative to the top-level window's client area; the top-level window
    // itself stands for its whole client area.
    ScreenRect relative {window.left - client.left, window.top - client.top,
                         window.right - client.left, window.bottom - client.top};
    if (facts.isTopLevel)
        relative = {0, 0, client.right - client.left, client.bottom - client.top};

    HandleFinderTexts texts;
    texts.handle = hex(facts.handle, 8);
    texts.className = facts.className.left(ClassNameRoom);
    texts.text = firstLineOfWindowText(facts.text);
    texts.screenTopLeft = corner(QLatin1StringView("Top Left: ("), window.left, window.top);
    texts.screenBottomRight
        = corner(QLatin1StringView("Bottom Right: ("), window.right, window.bottom);
    texts.clientTopLeft = corner(QLatin1StringView("Top Left: ("), relative.left, relative.top);
    texts.clientBottomRight
        = corner(QLatin1StringView("Bottom Right: ("), relative.right, relative.bottom);
    texts.command = QLatin1StringView("HANDLE ") % handleCoordinate(relative.left)
        % QLatin1StringView(", ") % handleCoordinate(relative.top) % QLatin1StringView(", \"")
        % texts.className % u'"';
    return texts;
}

} // namespace quillon
