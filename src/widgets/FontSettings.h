#pragma once

#include "base/SettingsValues.h"

#include <QFont>

namespace quillon {

// A stored font as Qt draws it: `base` with the stored family (kept when the name is empty), size
// in points (at least 1) and style. The character set and the colour have no place in a QFont;
// callers apply the colour themselves.
QFont fontFromSetting(const FontSetting &setting, const QFont &base = QFont());
// A font the user chose, written back over the stored one: family, size (when Qt knows it in
// points) and style change, the character set and the colour stay.
FontSetting settingFromFont(const QFont &font, const FontSetting &old);

} // namespace quillon
