/*
 * Keeps the colours and font style of each highlighted token kind in a fixed array, filled with
 * TokenKindTable defaults at construction. Every change passes through setValues, which masks the
 * style, skips equal values and emits attributeChanged once. The single-field setters, loading
 * from an INI document and assign all reach it. Lookups map a token kind or an editor role onto an
 * array index.
 */
#include "language/HighlighterAttributes.h"

#include "base/AsciiText.h"
#include "base/IniFile.h"

#include <optional>

namespace quillon {

namespace {

const QString BackgroundKey = QStringLiteral("Background");
const QString ForegroundKey = QStringLiteral("Foreground");
const QString StyleKey = QStringLiteral("Style");

} // namespace

const QString HighlighterAttributes::DefaultFilterText
    = QStringLiteral("All Scripts (*.txt;*.vsc;*.vse)|*.txt;*.vsc;*.vse");

HighlighterAttributes::HighlighterAttributes(QObject *parent)
    : QObject(parent)
    , m_defaultFilter(DefaultFilterText)
{
    for (int i = 0; i < AttrCount; ++i) {
        // Slot i takes the table row of the i-th kind in AttributeKinds, so the array follows list
        // order, not TokenKind order.
        const TokenKindRow &row = TokenKindTable[AttributeKinds[std::size_t(i)]];
        m_attributes[std::size_t(i)]
            = {QString::fromLatin1(row.storageName), QString::fromLatin1(row.friendlyName),
               row.foreground, row.background, row.style};
    }
}

void HighlighterAttributes::setForeground(int index, Color32 color)
{
    // Each single-field setter passes the other two current values through unchanged, so setValues
    // alone decides whether to announce.
    const HighlighterAttribute &a = m_attributes.at(std::size_t(index));
    setValues(index, color, a.background, a.style);
}

void HighlighterAttributes::setBackground(int index, Color32 color)
{
    const HighlighterAttribute &a = m_attributes.at(std::size_t(index));
    setValues(index, a.foreground, color, a.style);
}

void HighlighterAttributes::setStyle(int index, quint8 style)
{
    const HighlighterAttribute &a = m_attributes.at(std::size_t(index));
    setValues(index, a.foreground, a.background, style);
}

void HighlighterAttributes::setValues(int index, Color32 foreground, Color32 background,
                                      quint8 style)
{
    HighlighterAttribute &a = m_attributes.at(std::size_t(index));
    // The style is masked before the comparison, so a value that differs only in bits outside
    // AllFontStyles changes nothing and announces nothing.
    style &= AllFontStyles;
    if (a.foreground == foreground && a.background == background && a.style == style)
        return;
    a.foreground = foreground;
    a.background = background;
    a.style = style;
    Q_EMIT attributeChanged(index);
}

const HighlighterAttribute *HighlighterAttributes::tokenAttribute(int kind) const
{
    const int index = indexOfKind(kind);
    // A negative index means the kind has no attribute, which gives null.
    return index < 0 ? nullptr : &m_attributes[std::size_t(index)];
}

const HighlighterAttribute *HighlighterAttributes::defaultAttribute(qint32 role) const
{
    static constexpr std::array<int, 4> ByRole
        = {CommentAttri, IdentifierAttri, KeyAttri, StringAttri};
    // Roles outside 0..3 give null; for example, role 2 maps to KeyAttri.
    if (role < 0 || role >= qint32(ByRole.size()))
        return nullptr;
    return &m_attributes[std::size_t(ByRole[std::size_t(role)])];
}

QString HighlighterAttributes::languageName()
{
    return QStringLiteral("VellScript");
}

QString HighlighterAttributes::friendlyLanguageName()
{
    return languageName();
}

QString HighlighterAttributes::sampleSource()
{
    return QStringLiteral("Sample source for: \r\nVellScript Highlighter");
}

bool HighlighterAttributes::loadFromFile(const QString &path)
{
    return loadFrom(IniFile(path).read());
}

bool HighlighterAttributes::loadFrom(const IniDocument &file)
{
    bool result = true;
    for (int i = 0; i < AttrCount; ++i) {
        const HighlighterAttribute &a = m_attributes[std::size_t(i)];
        const IniKeyValues keys = file.sectionValues(a.name);
        // A section with no keys makes the result false, but that attribute keeps its values and
        // the loop goes on to the rest.
        if (keys.isEmpty()) {
            result = false;
            continue;
        }
        // Starting from the current values means an absent key, or one that is not a number, keeps
        // its value.
        Color32 foreground = a.foreground;
        Color32 background = a.background;
        quint8 style = a.style;
        // Each key name comes once (its first occurrence in the file).
        for (const auto &[key, value] : keys) {
            const std::optional<qint32> number = parseInteger(value);
            if (!number)
                continue;
            // Key names are compared without ASCII case, so "background" and "BACKGROUND" both
            // match.
            if (asciiEqualsNoCase(key, BackgroundKey))
                background = Color32(*number);
            else if (asciiEqualsNoCase(key, ForegroundKey))
                foreground = Color32(*number);
            else if (asciiEqualsNoCase(key, StyleKey))
                style = quint8(*number & AllFontStyles);
        }
        // There is one setValues call per attribute, so a section with several keys still
        // announces at most one change.
        setValues(i, foreground, background, style);
    }
    return result;
}

bool HighlighterAttributes::saveToFile(const QString &path) const
{
    IniFile(path).update([this](IniDocument &file) { writeTo(file); });
    // The result here is always true; a refused write never shows up as false from this function.
    return true;
}

void HighlighterAttributes::writeTo(IniDocument &file) const
{
    for (const HighlighterAttribute &a : m_attributes) {
        // Colours are written as signed 32-bit values, so one with the top bit set is stored as a
        // negative number and parsed back through qint32.
        file.setValue(a.name, BackgroundKey, integerToText(qint32(a.background)));
        file.setValue(a.name, ForegroundKey, integerToText(qint32(a.foreground)));
        file.setValue(a.name, StyleKey, integerToText(a.style));
    }
}

void HighlighterAttributes::assign(const HighlighterAttributes &source)
{
    for (int i = 0; i < AttrCount; ++i) {
        // Matching is by storage name, not position, so a source in another order still maps
        // correctly. An attribute with no match keeps its own values.
        for (const HighlighterAttribute &from : source.m_attributes) {
            if (from.name == m_attributes[std::size_t(i)].name) {
                setValues(i, from.foreground, from.background, from.style);
                break;
            }
        }
    }
    // The filter is copied without any signal, unlike the attributes.
    m_defaultFilter = source.m_defaultFilter;
}

} // namespace quillon
