#include "widgets/FontSettings.h"

#include <algorithm>

namespace quillon {

QFont fontFromSetting(const FontSetting &setting, const QFont &base)
{
    QFont font = base;
    if (!setting.name.isEmpty())
        font.setFamily(setting.name);
    font.setPointSize(std::max(1, setting.size));
    font.setBold(setting.style & FontStyle::Bold);
    font.setItalic(setting.style & FontStyle::Italic);
    font.setUnderline(setting.style & FontStyle::Underline);
    font.setStrikeOut(setting.style & FontStyle::StrikeOut);
    return font;
}

FontSetting settingFromFont(const QFont &font, const FontSetting &old)
{
    FontSetting setting = old;
    setting.name = font.family();
    if (font.pointSize() > 0)
        setting.size = font.pointSize();
    setting.style = (font.bold() ? FontStyle::Bold : 0) | (font.italic() ? FontStyle::Italic : 0)
        | (font.underline() ? FontStyle::Underline : 0)
        | (font.strikeOut() ? FontStyle::StrikeOut : 0);
    return setting;
}

} // namespace quillon
