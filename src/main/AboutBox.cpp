/*
 * Builds a fixed-size black About dialog, laying out each child at literal pixel positions. The
 * header holds a small mark image and a title, with a larger painted picture below, then a raised
 * panel with two centred text lines and an OK button that accepts. Both images are drawn in code
 * onto pixmaps and share drawQuill, which places a curved vane and a shaft in any box by fractions
 * of its size. The numbers fit a 306 by 374 window, so moving one element means checking its
 * neighbours' numbers.
 */
#include "main/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtMath>

namespace quillon {

namespace {

// A quill: a curved vane with a shaft, in the colours given.
void drawQuill(QPainter &p, const QRectF &box, const QColor &vane, const QColor &shaft)
{
    const qreal w = box.width();
    const qreal h = box.height();
    // Maps fractions to points in the box, so one shape fits any box; in the mark's box
    // (6,5,36,38), at(0.5, 0.5) gives (24, 24).
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * w, box.top() + y * h); };
    QPainterPath feather;
    feather.moveTo(at(0.18, 0.88));
    feather.cubicTo(at(0.30, 0.55), at(0.55, 0.20), at(0.88, 0.08));
    feather.cubicTo(at(0.80, 0.40), at(0.58, 0.68), at(0.26, 0.80));
    // Closing joins the end of the second curve at (0.26, 0.80) back to the start at (0.18, 0.88).
    feather.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vane);
    p.drawPath(feather);
    // The shaft width follows the box width but stays at least one pixel: 36 wide gives 0.9, so
    // 1.0; 120 wide gives 3.0.
    p.setPen(QPen(shaft, qMax<qreal>(1.0, w / 40.0), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath spine;
    spine.moveTo(at(0.10, 0.96));
    spine.cubicTo(at(0.35, 0.62), at(0.58, 0.32), at(0.86, 0.10));
    p.drawPath(spine);
}

} // namespace

QPixmap AboutBox::markImage()
{
    QPixmap pixmap(48, 48);
    // The black fill shows at the rounded corners and the 2-pixel margin, matching the dialog
    // background.
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 48, 48);
    ground.setColorAt(0, QColor(0x1f, 0x3a, 0x6e));
    ground.setColorAt(1, QColor(0x0b, 0x14, 0x2b));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    drawQuill(p, QRectF(6, 5, 36, 38), QColor(0xf2, 0xe6, 0xc4), QColor(0xc8, 0x96, 0x3c));
    return pixmap;
}

QPixmap AboutBox::pictureImage()
{
    QPixmap pixmap(306, 306);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(153, 153);
    // Rings of script lines around the quill, fading outwards.
    for (int ring = 0; ring < 7; ++ring) {
        // The radii run from 40 to 142 in steps of 17. Each ring adds 6 to the hue and takes 24
        // from the value, from 230 down to 86.
        const qreal radius = 40 + ring * 17;
        QColor c = QColor::fromHsv(210 + ring * 6, 160, 230 - ring * 24);
        p.setPen(QPen(c, 2.0, Qt::DashLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius, radius);
    }
    for (int i = 0; i < 24; ++i) {
        // 24 rays, 15 degrees apart, go round the whole circle. Each runs from radius 34, inside
        // the smallest ring, to 148, just short of the pixmap's half width of 153.
        const qreal angle = qDegreesToRadians(i * 15.0);
        const QPointF from = centre + QPointF(qCos(angle), qSin(angle)) * 34;
        const QPointF to = centre + QPointF(qCos(angle), qSin(angle)) * 148;
        QLinearGradient ray(from, to);
        // The alpha goes from 160 to 0, so each ray fades outwards.
        ray.setColorAt(0, QColor(0xf0, 0xc0, 0x60, 160));
        ray.setColorAt(1, QColor(0xf0, 0xc0, 0x60, 0));
        p.setPen(QPen(QBrush(ray), 1.2));
        p.drawLine(from, to);
    }
    // Drawn last so it sits over the rings and rays, and centred at (153, 153): 93 + 120/2 and 83
    // + 140/2.
    drawQuill(p, QRectF(93, 83, 120, 140), QColor(0xf4, 0xec, 0xd6), QColor(0xd9, 0xa4, 0x48));
    return pixmap;
}

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(306, 374);
    // Background filling with a black Window colour paints the whole dialog black.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto *header = new QWidget(this);
    header->setGeometry(0, 0, 306, 48);
    auto *mark = new QLabel(header);
    mark->setObjectName(QStringLiteral("imgMark"));
    mark->setPixmap(markImage());
    mark->setGeometry(0, 0, 48, 48);
    auto *title = new QLabel(QStringLiteral("Quillon Version 1.4.1"), header);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Vivaldi"));
    titleFont.setPixelSize(23);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setAlignment(Qt::AlignCenter);
    // The title takes the header width that remains to the right of the 48-pixel mark.
    title->setGeometry(48, 0, 306 - 48, 48);

    // The picture is larger than its area: shown centred and cropped.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgPicture"));
    // The 306-pixel image shown centred in 208 pixels loses 49 pixels at the top and at the
    // bottom.
    picture->setGeometry(0, 48, 306, 208);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(pictureImage());

    auto *text = new QFrame(this);
    text->setObjectName(QStringLiteral("pnlText"));
    text->setGeometry(32, 262, 241, 67);
    text->setFrameStyle(QFrame::Panel | QFrame::Raised);
    text->setLineWidth(1);
    text->setAutoFillBackground(true);
    QPalette face = text->palette();
    // The panel takes the palette's button colour, with white text.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    face.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(face);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(16);
    auto addLine = [&](const QString &caption, int top, const char *name) {
        auto *line = new QLabel(caption, text);
        line->setObjectName(QLatin1String(name));
        line->setFont(mono);
        line->setPalette(face);
        line->setAlignment(Qt::AlignCenter);
        // Inset by one pixel for the frame: 239 is the panel's 241 less one on each side.
        line->setGeometry(1, top, 239, 20);
    };
    addLine(QStringLiteral("Created by Marvane"), 1 + 3, "lblCreated");
    // Top 43 mirrors the first line: a 1-pixel frame, a 3-pixel gap and a 20-pixel height, counted
    // from the panel's bottom at 67.
    addLine(QStringLiteral("Enjoy!"), 67 - 1 - 3 - 20, "lblEnjoy");

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    // The panel ends at 262 + 67 = 329, so the button sits 10 pixels below it and ends 10 pixels
    // above the dialog's bottom at 374.
    m_ok->setGeometry(115, 339, 75, 25);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quillon
