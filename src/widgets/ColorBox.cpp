/*
 * Fills the combo box with one swatch entry per named colour except Color::Default, then a final
 * "Custom..." entry tagged -1. m_value is the single source of truth: showValue() selects the
 * entry whose stored value equals it, or else writes it into the custom entry, while onActivated()
 * sets it from the picked entry or from the chooser and then announces it. Signals are blocked
 * while showing, so setSelected() never emits.
 */
#include "widgets/ColorBox.h"

#include "widgets/SystemColors.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace quillon {

namespace {

constexpr int kCustomTag = -1;

// A 16x16 icon with a black outline; without a colour the box stays transparent and gets a
// diagonal stroke.
QIcon swatch(std::optional<QColor> color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (color)
        painter.fillRect(0, 0, 15, 15, *color);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    if (!color)
        painter.drawLine(0, 15, 15, 0);
    return QIcon(pixmap);
}

} // namespace

ColorBox::ColorBox(QWidget *parent)
    : QComboBox(parent)
    , m_chooser([](const QColor &initial, QWidget *p) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, p);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    })
{
    setMaxVisibleItems(20);
    for (const NamedColor &named : namedColors()) {
        if (named.value == Color::Default)
            continue;
        addItem(swatch(colorFromValue(named.value)), readableName(named.value),
                QVariant::fromValue(named.value));
    }
    // The custom entry's index equals the count of named entries, so showValue() scans exactly the
    // named ones below it.
    m_customIndex = count();
    addItem(swatch(std::nullopt), QStringLiteral("Custom..."), QVariant(kCustomTag));
    connect(this, &QComboBox::activated, this, &ColorBox::onActivated);
    showValue();
}

QString ColorBox::readableName(Color32 value)
{
    for (const NamedColor &named : namedColors()) {
        if (named.value == value)
            return QLatin1String(named.name).mid(2);
    }
    return {};
}

QColor ColorBox::shownColor(Color32 value)
{
    return colorFromValue(value).value_or(QColor(Qt::white));
}

Color32 ColorBox::valueOf(const QColor &color)
{
    // Red goes in the low byte: red 0x11, green 0x22, blue 0x33 give 0x00332211.
    return Color32(color.red()) | Color32(color.green()) << 8 | Color32(color.blue()) << 16;
}

void ColorBox::setSelected(Color32 value)
{
    m_value = value;
    showValue();
}

void ColorBox::showValue()
{
    const QSignalBlocker block(this);
    for (int i = 0; i < m_customIndex; ++i) {
        if (itemData(i).value<Color32>() == m_value) {
            setItemText(m_customIndex, QStringLiteral("Custom..."));
            setItemIcon(m_customIndex, swatch(std::nullopt));
            setCurrentIndex(i);
            return;
        }
    }
    // Any other value lives in the custom entry, which shows it.
    setItemText(m_customIndex,
                QStringLiteral("$%1").arg(m_value, 8, 16, QLatin1Char('0')).toUpper());
    setItemIcon(m_customIndex, swatch(colorFromValue(m_value)));
    setCurrentIndex(m_customIndex);
}

void ColorBox::onActivated(int index)
{
    if (index == m_customIndex) {
        const std::optional<QColor> chosen = m_chooser(shownColor(m_value), this);
        // Activating Custom left that entry current; showing the unchanged value puts the matching
        // entry back.
        if (!chosen) {
            showValue();
            return;
        }
        m_value = valueOf(*chosen);
    } else {
        m_value = itemData(index).value<Color32>();
    }
    showValue();
    emit colorActivated(m_value);
}

} // namespace quillon
