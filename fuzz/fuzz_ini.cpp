// INI text parsing, reading, writing and the value forms read from it. The first line of the input
// names a section, a key, a value to write and another section ("|"-separated); the rest is the
// file's bytes. The other section's name also serves as a second key.
#include "base/AsciiText.h"
#include "base/IniFile.h"
#include "base/SettingsValues.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Last: the macro would clash with names in the headers above.
#include "FuzzCheck.h"

using namespace quillon;

namespace {

QString oneLine(QStringView text)
{
    QString result = text.toString();
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

// A key that a write can add and a read find again: not empty, on one line, no "=", and not
// looking like a comment or a section header.
bool usableKey(QStringView key)
{
    const QStringView trimmed = trimCtl(key);
    return !trimmed.isEmpty() && !key.contains(u'=') && !key.contains(u'\r') && !key.contains(u'\n')
        && !trimmed.startsWith(u';') && !trimmed.startsWith(u'[');
}

bool usableSection(QStringView section)
{
    return !section.contains(u'\r') && !section.contains(u'\n');
}

void exerciseValueForms(const QString &text)
{
    (void)textToInteger(text, 0);
    (void)textToBool(text, false);
    (void)hexTextToBytes(text);

    const Color32 color = textToColor(text, Color::None);
    check(textToColor(colorToText(color)) == color);

    const quint32 set = stringToSet(editorOptionNames(), text);
    check(stringToSet(editorOptionNames(), setToString(editorOptionNames(), set, true)) == set);

    FontSetting font {QStringLiteral("Start"), 1, Color::WindowText, 10, 0};
    if (stringToFont(text, font)) {
        FontSetting again {QStringLiteral("Other"), 0, 0, 0, 0};
        check(stringToFont(fontToString(font), again) && again == font);
    }

    const ShortCut shortCut = textToShortCut(text);
    if (shortCut != 0)
        check(textToShortCut(shortCutToText(shortCut)) == shortCut);

    (void)textToCaretType(text, CaretType::Block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArrayView control = newline < 0 ? QByteArrayView() : input.first(newline);
    const QByteArrayView fileBytes = newline < 0 ? input : input.sliced(newline + 1);
    const QStringList names = QString::fromUtf8(control).split(u'|');
    const QString section = names.value(0), key = names.value(1), value = names.value(2);
    const QString other = names.value(3);

    IniDocument document = IniDocument::parse(fileBytes);
    const QByteArray bytes = document.toBytes();
    check(IniDocument::parse(bytes).toBytes() == bytes);

    const std::optional<QString> before = document.value(section, key);
    const IniKeyValues otherBefore = document.sectionValues(other);
    for (const auto &[k, v] : document.sectionValues(section)) {
        check(document.value(section, k) == v);
        exerciseValueForms(v);
    }
    if (before)
        check(document.hasSection(section));

    // A section written in one pass reads as erasing it and writing each key in turn.
    const IniKeyValues keys {{key, value}, {other, value}, {key, other}};
    IniDocument replaced = document;
    replaced.replaceSection(section, keys);
    IniDocument written = document;
    written.eraseSection(section);
    for (const auto &[k, v] : keys)
        written.setValue(section, k, v);
    check(replaced.toBytes() == written.toBytes());

    if (!usableKey(key) || !usableSection(section))
        return 0;
    document.setValue(section, key, value);
    const QString expected = trimCtl(oneLine(value)).toString();
    check(document.value(section, key) == expected);
    const IniDocument reread = IniDocument::parse(document.toBytes());
    check(reread.value(section, key) == expected);
    if (!asciiEqualsNoCase(trimCtl(section), trimCtl(other)))
        check(reread.sectionValues(other) == otherBefore);

    document.eraseSection(section);
    check(!document.hasSection(section) && !document.value(section, key));
    return 0;
}
