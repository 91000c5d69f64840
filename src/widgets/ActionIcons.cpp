/*
 * Draws the main window's action images in code. actionIcon first checks the name with hasDrawing,
 * then paints one 32-pixel square pixmap and wraps it in a QIcon. The drawing helpers share that
 * 32-unit square. Composite images reuse them through the painter's translate and scale, each
 * inside a save and restore pair so one transform does not leak into the next. Bookmark names are
 * not listed: "Bookmark" followed by one digit draws a flag with that digit. Nothing is cached, so
 * each call paints a new pixmap.
 */
#include "widgets/ActionIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

namespace quillon {

namespace {

// Every coordinate below assumes this 32 by 32 square; changing side alone would crop or shrink
// the drawings.
constexpr int side = 32; // drawn at twice the size they are shown at, for sharp scaling

// A sheet whose top-right corner is cut from (19,3) to (26,10); the two lines draw the folded
// flap's edges. The pen and brush are left set, so callers set their own before drawing more.
void page(QPainter &p, const QColor &fill)
{
    QPainterPath sheet;
    sheet.moveTo(7, 3);
    sheet.lineTo(19, 3);
    sheet.lineTo(26, 10);
    sheet.lineTo(26, 29);
    sheet.lineTo(7, 29);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x50, 0x58, 0x66), 1.6));
    p.setBrush(fill);
    p.drawPath(sheet);
    p.drawLine(QPointF(19, 3), QPointF(19, 10));
    p.drawLine(QPointF(19, 10), QPointF(26, 10));
}

// The label and shutter are fractions of size, so one drawing serves every size. For example, at
// (4,4) with size 24, the white label is at (9.28, 5.92) and measures 13.44 by 8.16.
void floppy(QPainter &p, const QPointF &at, qreal size)
{
    const QRectF body(at, QSizeF(size, size));
    p.setPen(QPen(QColor(0x1d, 0x3b, 0x6b), 1.4));
    p.setBrush(QColor(0x35, 0x6f, 0xc4));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(at.x() + size * 0.22, at.y() + size * 0.08, size * 0.56, size * 0.34));
    p.setBrush(QColor(0xd8, 0xdd, 0xe6));
    p.drawRect(QRectF(at.x() + size * 0.2, at.y() + size * 0.6, size * 0.6, size * 0.32));
}

void cross(QPainter &p, const QRectF &box, const QColor &colour, qreal width)
{
    // Round caps keep the ends of the thick diagonals from looking clipped.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

// The dir value flips the sign of every x offset about x = 16, so one path serves both undo and
// redo. With left true, the arc starts at (26,24) and the head's first point is (3,7); with left
// false, these become (6,24) and (29,7).
void curvedArrow(QPainter &p, bool left, const QColor &colour)
{
    QPainterPath arc;
    const qreal dir = left ? 1 : -1;
    const qreal cx = 16;
    arc.moveTo(cx + dir * 10, 24);
    arc.cubicTo(cx + dir * 12, 10, cx - dir * 4, 6, cx - dir * 9, 13);
    p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // The head is filled with no outline, so it merges with the stroked arc.
    QPainterPath head;
    head.moveTo(cx - dir * 13, 7);
    head.lineTo(cx - dir * 12, 18);
    head.lineTo(cx - dir * 2, 14);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

// The lens is centred at (13,13) with radius 8, and the handle reaches (28,28). Composite images
// scale it down to free the remaining space.
void magnifier(QPainter &p)
{
    p.setPen(QPen(QColor(0x3a, 0x3f, 0x48), 3.0));
    p.setBrush(QColor(0xcf, 0xe8, 0xff));
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
}

// The text is centred in the same 26-unit square as the badge, in the painter's font made bold at
// pixelSize. Wider text gets a smaller size: 13 for "{ }", 17 for "C".
void badge(QPainter &p, const QColor &fill, const QString &text, int pixelSize)
{
    p.setPen(QPen(fill.darker(150), 1.4));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, text);
}

// The number is drawn as decimal text; the callers pass a single digit, which fits the 21 by 17
// flag.
void flag(QPainter &p, int number)
{
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2.0));
    p.drawLine(QPointF(6, 3), QPointF(6, 30));
    p.setPen(QPen(QColor(0x1c, 0x55, 0x9e), 1.2));
    p.setBrush(QColor(0x3d, 0x86, 0xe0));
    p.drawRect(QRectF(7, 4, 21, 17));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(7, 4, 21, 17), Qt::AlignCenter, QString::number(number));
}

// The actions that have a drawing (the rest have no icon). Asked first, so that the many actions
// without one cost no pixmap and no painter at start-up.
bool hasDrawing(const QString &name)
{
    // Built once on the first call and reused afterwards.
    static const QStringList names {
        QStringLiteral("FileNew1"),           QStringLiteral("FileOpen1"),
        QStringLiteral("FileSave1"),          QStringLiteral("FileSaveAll1"),
        QStringLiteral("FileClose1"),         QStringLiteral("EditUndo1"),
        QStringLiteral("EditRedo1"),          QStringLiteral("SearchFind1"),
        QStringLiteral("SearchFindInFiles1"), QStringLiteral("SearchReplace1"),
        QStringLiteral("SearchFindNext1"),    QStringLiteral("SearchGoto1"),
        QStringLiteral("FormatUpperCase1"),   QStringLiteral("FormatLowerCase1"),
        QStringLiteral("ToolsCodeSnippets1"), QStringLiteral("ToolsCommandEditor1"),
        QStringLiteral("ToolsRecordMacro1"),  QStringLiteral("ToolsRecordMacroStop"),
        QStringLiteral("ToolsPlayMacro1"),    QStringLiteral("CopyToClipboard1"),
        QStringLiteral("InfoClose")};
    // "Bookmark" has 8 characters, so a size of 9 allows exactly one more, which must be a digit.
    // "Bookmark3" matches; "Bookmark10" and "Bookmarks" do not.
    if (name.startsWith(QLatin1String("Bookmark")) && name.size() == 9 && name.back().isDigit())
        return true;
    return names.contains(name);
}

} // namespace

QIcon actionIcon(const QString &name)
{
    // Names without a drawing return before any pixmap or painter is made.
    if (!hasDrawing(name))
        return {};
    QPixmap pixmap(side, side);
    // The transparent fill leaves everything outside the drawing see-through over toolbars and
    // tree rows.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (name == QLatin1String("FileNew1")) {
        page(p, Qt::white);
        p.setPen(QPen(QColor(0xe0, 0xa0, 0x10), 2.4, Qt::SolidLine, Qt::RoundCap));
        // A plus sign in the lower half of the page.
        p.drawLine(QPointF(12, 20), QPointF(20, 20));
        p.drawLine(QPointF(16, 16), QPointF(16, 24));
    } else if (name == QLatin1String("FileOpen1")) {
        p.setPen(QPen(QColor(0x9a, 0x70, 0x10), 1.6));
        p.setBrush(QColor(0xf3, 0xc6, 0x4a));
        // The folder's back, then a lighter slanted front whose top edge at x = 30 reaches past
        // the back.
        p.drawRoundedRect(QRectF(3, 8, 24, 18), 2, 2);
        p.setBrush(QColor(0xf9, 0xdc, 0x84));
        QPainterPath lid;
        lid.moveTo(7, 14);
        lid.lineTo(30, 14);
        lid.lineTo(26, 26);
        lid.lineTo(3, 26);
        lid.closeSubpath();
        p.drawPath(lid);
    } else if (name == QLatin1String("FileSave1")) {
        floppy(p, QPointF(4, 4), 24);
    } else if (name == QLatin1String("FileSaveAll1")) {
        // Two smaller disks offset by 9 units; the second is drawn later, so it lies in front.
        floppy(p, QPointF(2, 2), 19);
        floppy(p, QPointF(11, 11), 19);
    } else if (name == QLatin1String("FileClose1")) {
        page(p, Qt::white);
        cross(p, QRectF(11, 14, 10, 10), QColor(0xc8, 0x2a, 0x2a), 3.0);
    } else if (name == QLatin1String("EditUndo1")) {
        curvedArrow(p, true, QColor(0x2f, 0x6f, 0xb8));
    } else if (name == QLatin1String("EditRedo1")) {
        curvedArrow(p, false, QColor(0x2f, 0x6f, 0xb8));
    } else if (name == QLatin1String("SearchFind1")) {
        magnifier(p);
    } else if (name == QLatin1String("SearchFindInFiles1")) {
        // Two documents behind the magnifier: a search through every open one.
        p.save();
        // Translate, then scale: the page's corner at (7,3) lands at (4 + 5.6, −1 + 2.4) = (9.6,
        // 1.4). The second page, shifted further, lies in front of this one.
        p.translate(4, -1);
        p.scale(0.8, 0.8);
        page(p, QColor(0xe4, 0xe8, 0xee));
        p.restore();
        p.save();
        p.translate(9, 3);
        p.scale(0.8, 0.8);
        page(p, Qt::white);
        p.restore();
        p.save();
        p.translate(-2, 6);
        p.scale(0.85, 0.85);
        magnifier(p);
        p.restore();
    } else if (name == QLatin1String("SearchFindNext1")) {
        // The magnifier with an arrow pointing on to the next hit.
        p.save();
        // At 0.85 the lens centre moves to (11.05, 11.05) and the handle ends at (23.8, 23.8),
        // leaving the top right free for the arrow.
        p.scale(0.85, 0.85);
        magnifier(p);
        p.restore();
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 6), QPointF(29, 6));
        p.drawLine(QPointF(25, 2), QPointF(29, 6));
        p.drawLine(QPointF(25, 10), QPointF(29, 6));
    } else if (name == QLatin1String("SearchGoto1")) {
        // Lines of text, an arrow pointing at one of them.
        page(p, Qt::white);
        p.setPen(QPen(QColor(0x9a, 0xa3, 0xb0), 1.6));
        // The line at y = 18 is left out here and drawn afterwards in blue, as the target line.
        for (qreal y : {8.0, 13.0, 23.0})
            p.drawLine(QPointF(11, y), QPointF(23, y));
        p.setPen(QPen(QColor(0x2f, 0x6f, 0xb8), 2.4));
        p.drawLine(QPointF(11, 18), QPointF(23, 18));
        p.setPen(QPen(QColor(0xd0, 0x6a, 0x10), 2.8, Qt::SolidLine, Qt::RoundCap));
        // A short arrow in the left margin pointing right at the blue line.
        p.drawLine(QPointF(1, 18), QPointF(8, 18));
        p.drawLine(QPointF(5, 14), QPointF(8, 18));
        p.drawLine(QPointF(5, 22), QPointF(8, 18));
    } else if (name == QLatin1String("FormatUpperCase1")) {
        badge(p, QColor(0x35, 0x6f, 0xc4), QStringLiteral("AB"), 14);
    } else if (name == QLatin1String("FormatLowerCase1")) {
        badge(p, QColor(0x35, 0x6f, 0xc4), QStringLiteral("ab"), 14);
    } else if (name == QLatin1String("SearchReplace1")) {
        magnifier(p);
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2.6, Qt::SolidLine, Qt::RoundCap));
        // An arrow stroke across the top right, above the full-size magnifier.
        p.drawLine(QPointF(20, 6), QPointF(29, 6));
        p.drawLine(QPointF(26, 3), QPointF(29, 6));
    } else if (name == QLatin1String("ToolsCodeSnippets1")) {
        badge(p, QColor(0x6a, 0x4c, 0x9c), QStringLiteral("{ }"), 13);
    } else if (name == QLatin1String("ToolsCommandEditor1")) {
        badge(p, QColor(0x2e, 0x7d, 0x6b), QStringLiteral("C"), 17);
    } else if (name == QLatin1String("ToolsRecordMacro1")) {
        p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1.6));
        p.setBrush(QColor(0xd9, 0x2b, 0x2b));
        p.drawEllipse(QPointF(16, 16), 10, 10);
    } else if (name == QLatin1String("ToolsRecordMacroStop")) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6));
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawRect(QRectF(7, 7, 18, 18));
    } else if (name == QLatin1String("ToolsPlayMacro1")) {
        QPainterPath play;
        play.moveTo(9, 5);
        play.lineTo(27, 16);
        play.lineTo(9, 27);
        play.closeSubpath();
        p.setPen(QPen(QColor(0x1f, 0x6e, 0x2a), 1.6));
        p.setBrush(QColor(0x3c, 0xb0, 0x4c));
        p.drawPath(play);
    } else if (name.startsWith(QLatin1String("Bookmark")) && name.size() == 9
               && name.back().isDigit()) {
        // The same test as hasDrawing; digitValue turns the last character into the flag's number.
        flag(p, name.back().digitValue());
    } else if (name == QLatin1String("CopyToClipboard1")) {
        // Two sheets, the copy in front of the original.
        p.setPen(QPen(QColor(0x50, 0x58, 0x66), 1.6));
        p.setBrush(QColor(0xe4, 0xe8, 0xee));
        p.drawRect(QRectF(4, 3, 16, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 9, 16, 20));
        p.setPen(QPen(QColor(0x2f, 0x6f, 0xb8), 1.6));
        for (qreal y : {15.0, 19.0, 23.0})
            p.drawLine(QPointF(15, y), QPointF(25, y));
    } else if (name == QLatin1String("InfoClose")) {
        cross(p, QRectF(9, 9, 14, 14), QColor(0x55, 0x55, 0x55), 3.0);
    } else {
        // Reached only by a listed name without a branch here; the painter's destructor ends
        // painting on the pixmap.
        return {};
    }
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace quillon
