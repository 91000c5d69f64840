#pragma once

#include <QIcon>
#include <QString>

namespace quillon {

// The images of the main window's actions, drawn in code; an empty icon for an action without
// one. "InfoClose" is the info pane's close glyph.
QIcon actionIcon(const QString &actionName);

} // namespace quillon
