#pragma once

// Lets GoogleTest print Qt strings, byte arrays, points, sizes, rectangles and colours readably
// in failure messages. Every test gets it through the build (see ValuePrinters.h).
#include <QByteArray>
#include <QLatin1StringView>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#if __has_include(<QColor>) // tests of the core alone have no Qt GUI
#include <QColor>
#define QUILLON_PRINT_QCOLOR
#endif

#include <ostream>
#include <string>
#include <string_view>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(QStringView s, std::ostream *os)
{
    *os << '"' << s.toString().toStdString() << '"';
}
inline void PrintTo(QLatin1StringView s, std::ostream *os)
{
    *os << '"' << std::string_view(s.data(), std::size_t(s.size())) << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << b.toHex(' ').toStdString();
}
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << '(' << p.x() << ',' << p.y() << ')';
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << 'x' << s.height();
}
#ifdef QUILLON_PRINT_QCOLOR
inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << (c.isValid() ? c.name(QColor::HexArgb).toStdString() : std::string("invalid"));
}
#endif
QT_END_NAMESPACE
