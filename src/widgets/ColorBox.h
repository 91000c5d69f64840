#pragma once

#include "base/SettingsValues.h"

#include <QColor>
#include <QComboBox>

#include <functional>
#include <optional>

namespace quillon {

// Picks a colour by name: the standard, extended and system colours, "None", and any other
// colour through "Custom...". It holds any 32-bit colour value and gives it back unchanged, so
// system colours in either form and odd values survive being shown. Only the user's choices are
// announced (colorActivated); setSelected() announces nothing.
class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    // Asks for a colour, starting at the given one; nullopt when cancelled.
    using Chooser = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;

    explicit ColorBox(QWidget *parent = nullptr);

    Color32 selected() const { return m_value; }
    void setSelected(Color32 value);
    // Default: the system's colour dialog.
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // A colour's readable name: the stored name without its "cl", or "" for a colour without one.
    static QString readableName(Color32 value);
    // The colour a dialog offers for a value: what it draws with, white for "no colour".
    static QColor shownColor(Color32 value);
    // $00BBGGRR of a colour.
    static Color32 valueOf(const QColor &color);

Q_SIGNALS:
    void colorActivated(quillon::Color32 value);

private:
    void onActivated(int index);
    void showValue();

    Color32 m_value = Color::None;
    int m_customIndex = -1;
    Chooser m_chooser;
};

} // namespace quillon
