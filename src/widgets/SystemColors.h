#pragma once

#include <QColor>
#include <QtGlobal>

#include <optional>

namespace quillon {

// The colour that a stored 32-bit colour value draws with: $00BBGGRR for a fixed colour (the high
// byte is ignored); with the top bit set ($FF000000 + index, or $80000000 + index from the colour
// menu) the system colour of that index, taken from the application palette where a palette role
// matches it and from fixed values otherwise. "No colour" ($1FFFFFFF) and "default colour"
// ($20000000) give nullopt: the caller then paints nothing, or keeps the widget's own colour.
std::optional<QColor> colorFromValue(quint32 value);
inline std::optional<QColor> colorFromValue(qint32 value)
{
    return colorFromValue(quint32(value));
}

} // namespace quillon
