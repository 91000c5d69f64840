#pragma once

#include "base/SettingsValues.h"

#include <QFont>

namespace quillon {

// A stored font as Qt draws it: `base` with the stored family (kept when the name is empty), size
// in points (at least 1) and style. The character set and the colour have no place in a QFont;
// callers apply the colour themselves.
QFont fontFromSetting(const FontSetting &setting, const QFont &base = QFont());
// A stored font as the script editors draw it (their text and their gutter): a name that is not
// installed falls back to the system's match for Courier New.
QFont editorFontFromSetting(const FontSetting &setting);
// The installed face that font is drawn with: the family found on the system and, among its
// styles, the one of the font's weight and slant (so a font dialog opened on it shows the face
// drawn, in its regular style, and not the first style of some other family). A font whose face
// cannot be told is returned as it is.
QFont installedFace(const QFont &font);

// A font the user chose, written back over the stored one: family, size (when Qt knows it in
// points) and style change, the character set and the colour stay.
FontSetting settingFromFont(const QFont &font, const FontSetting &old);

} // namespace quillon
