#include "widgets/FontSettings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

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

QFont editorFontFromSetting(const FontSetting &setting)
{
    return fontFromSetting(setting, QFont(QStringLiteral("Courier New")));
}

QFont installedFace(const QFont &font)
{
    const QStringList families = QFontDatabase::families();
    QString family = QFontInfo(font).family();
    // The family may carry its foundry ("Name [foundry]") where the database lists it without.
    if (!families.contains(family) && family.contains(QLatin1String(" [")))
        family = family.section(QLatin1String(" ["), 0, 0);
    if (!families.contains(family))
        return font;
    QFont face = font;
    face.setFamilies({family});
    const int wanted = font.bold() ? QFont::Bold : QFont::Normal;
    // Among equally good styles the one the text is drawn with, not a narrower or wider cut of
    // the same weight that the family lists first.
    const QString drawn = QFontInfo(font).styleName();
    QString best;
    int bestDistance = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        // Slanted faces named "Oblique" are not italic to QFontDatabase::italic(), but a font
        // drawn with one is italic all the same.
        const bool slanted = QFontDatabase::font(family, style, 10).style() != QFont::StyleNormal;
        if (slanted != font.italic())
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - wanted);
        if (best.isEmpty() || distance < bestDistance
            || (distance == bestDistance && style == drawn)) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
        face.setStyleName(best);
    return face;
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
