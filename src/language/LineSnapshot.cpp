#include "language/LineSnapshot.h"

#include "base/Utf8Positions.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon {

namespace {

bool allAscii(QByteArrayView bytes) noexcept
{
    // One pass without a branch per byte, which the compiler turns into vector instructions.
    uchar any = 0;
    for (const char byte : bytes)
        any |= uchar(byte);
    return any < 0x80;
}

// The position of the first CR or LF at or after from, or n.
qsizetype nextBreak(const char16_t *p, qsizetype from, qsizetype n) noexcept
{
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight code units at a time: lines are short, but most of their units are passed over here.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; n - i >= 8; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int mask = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)));
        if (mask != 0)
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == u'\r' || p[i] == u'\n')
            return i;
    }
    return n;
}

} // namespace

void LineSnapshot::Data::split()
{
    if (!utf8.isNull()) {
        // Most scripts are ASCII throughout, and Qt widens ASCII much faster than a decoder reads
        // it.
        text = allAscii(utf8) ? QString::fromLatin1(utf8) : decodeUtf8(utf8);
        utf8 = QByteArray();
    }
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    lines.reserve(std::size_t(n / 16 + 1));
    qsizetype start = 0;
    for (qsizetype i = nextBreak(p, 0, n); i < n; i = nextBreak(p, start, n)) {
        lines.push_back({start, i});
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back({start, n});
}

LineSnapshot LineSnapshot::fromText(QStringView text)
{
    LineSnapshot snapshot;
    snapshot.m_data = std::make_shared<Data>();
    snapshot.m_data->text = text.toString();
    snapshot.m_data->blank = text.isEmpty();
    return snapshot;
}

LineSnapshot LineSnapshot::fromUtf8(QByteArrayView bytes)
{
    LineSnapshot snapshot;
    snapshot.m_data = std::make_shared<Data>();
    // Never null, even for no bytes: a null array stands for a text given as such.
    snapshot.m_data->utf8 = bytes.isEmpty() ? QByteArray("") : bytes.toByteArray();
    snapshot.m_data->blank = bytes.isEmpty();
    return snapshot;
}

} // namespace quillon
