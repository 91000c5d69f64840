#pragma once

#include <QString>
#include <QStringView>

// Case rules of the program: only the ASCII letters A-Z and a-z are folded, never other letters
// (so 'É' and 'é', or the Kelvin sign and 'k', stay distinct). Names of commands, labels,
// variables and snippets are ordered and compared with these rules. Trimming removes every
// code unit up to U+0020 (control characters included) and nothing else (not U+00A0).
// Use these instead of QString::toUpper/toLower/trimmed and Qt::CaseInsensitive.
namespace quillon {

constexpr char16_t asciiUpper(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

constexpr char16_t asciiLower(char16_t c) noexcept
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

QString asciiUpper(QStringView text);
QString asciiLower(QStringView text);

// Orders like the names in the program's sorted lists: both sides folded to upper case, then
// compared code unit by code unit; a prefix sorts first. "_" (U+005F) therefore sorts after the
// letters. Returns <0, 0 or >0.
int asciiCompareNoCase(QStringView a, QStringView b) noexcept;
bool asciiEqualsNoCase(QStringView a, QStringView b) noexcept;

QStringView trimLeftCtl(QStringView text) noexcept;
QStringView trimRightCtl(QStringView text) noexcept;
QStringView trimCtl(QStringView text) noexcept;

} // namespace quillon
