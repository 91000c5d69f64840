/*
 * The string forms of the ASCII folds and the trims. A fold writes each code unit through the
 * one-unit fold into a result of the same length. The comparison folds both sides unit by unit.
 * The trims return views into the given text without copying.
 */
#include "base/AsciiText.h"

namespace quillon {

namespace {

template<char16_t (*Fold)(char16_t) noexcept>
QString fold(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = Fold(text[i].unicode());
    return result;
}

constexpr bool isCtl(QChar c) noexcept
{
    return c.unicode() <= 0x20;
}

} // namespace

QString asciiUpper(QStringView text)
{
    return fold<asciiUpper>(text);
}

QString asciiLower(QStringView text)
{
    return fold<asciiLower>(text);
}

int asciiCompareNoCase(QStringView a, QStringView b) noexcept
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = asciiUpper(a[i].unicode());
        const char16_t y = asciiUpper(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the shorter length, so the shorter sorts first: "ab" against "ABC" matches two
    // units, and 2 < 3 gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool asciiEqualsNoCase(QStringView a, QStringView b) noexcept
{
    // The size test first skips the scan when the lengths differ.
    return a.size() == b.size() && asciiCompareNoCase(a, b) == 0;
}

QStringView trimLeftCtl(QStringView text) noexcept
{
    qsizetype i = 0;
    while (i < text.size() && isCtl(text[i]))
        ++i;
    return text.sliced(i);
}

QStringView trimRightCtl(QStringView text) noexcept
{
    qsizetype n = text.size();
    while (n > 0 && isCtl(text[n - 1]))
        --n;
    return text.first(n);
}

QStringView trimCtl(QStringView text) noexcept
{
    return trimRightCtl(trimLeftCtl(text));
}

} // namespace quillon
