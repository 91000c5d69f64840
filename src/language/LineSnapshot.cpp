#include "language/LineSnapshot.h"

#include "base/Utf8Positions.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon {

namespace {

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

// The same in bytes; beyondAscii tells whether a byte of [from, the break) is beyond ASCII.
qsizetype nextBreak(const char *p, qsizetype from, qsizetype n, bool &beyondAscii) noexcept
{
    qsizetype i = from;
    int high = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; n - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const unsigned breaks = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        const unsigned highBits = unsigned(_mm_movemask_epi8(bytes));
        if (breaks != 0) {
            const int at = std::countr_zero(breaks);
            beyondAscii = (high | (highBits & ((1u << at) - 1))) != 0;
            return i + at;
        }
        high |= int(highBits);
    }
#endif
    for (; i < n && p[i] != '\r' && p[i] != '\n'; ++i)
        high |= uchar(p[i]) & 0x80;
    beyondAscii = high != 0;
    return i;
}

} // namespace

LineSnapshot LineSnapshot::fromText(QStringView text)
{
    auto data = std::make_shared<Data>();
    data->text = text.toString();
    data->blank = text.isEmpty();
    LineSnapshot snapshot;
    snapshot.m_data = std::move(data);
    return snapshot;
}

LineSnapshot LineSnapshot::fromUtf8(QByteArrayView bytes)
{
    auto data = std::make_shared<Data>();
    // Never null, even for no bytes: a null array stands for a text given as such.
    data->utf8 = bytes.isEmpty() ? QByteArray("") : bytes.toByteArray();
    data->blank = bytes.isEmpty();
    LineSnapshot snapshot;
    snapshot.m_data = std::move(data);
    return snapshot;
}

LineSnapshot::Reader::Reader(const LineSnapshot &snapshot)
{
    const Data *data = snapshot.m_data.get();
    if (!data) {
        m_next = 1; // no lines at all
        return;
    }
    if (data->utf8.isNull()) {
        m_units = reinterpret_cast<const char16_t *>(data->text.constData());
        m_size = data->text.size();
    } else {
        m_bytes = data->utf8.constData();
        m_size = data->utf8.size();
    }
}

bool LineSnapshot::Reader::next()
{
    const qsizetype start = m_next;
    if (start > m_size)
        return false;
    qsizetype end = 0;
    if (m_units) {
        end = nextBreak(m_units, start, m_size);
        m_line = QStringView(m_units + start, end - start);
    } else if (m_bytes) {
        bool beyondAscii = false;
        end = nextBreak(m_bytes, start, m_size, beyondAscii);
        const qsizetype length = end - start;
        if (qsizetype(m_decoded.size()) < length)
            m_decoded.resize(std::size_t(length));
        char16_t *out = m_decoded.data();
        qsizetype units = length;
        if (beyondAscii) {
            units = decodeUtf8(QByteArrayView(m_bytes + start, length), out);
        } else {
            // Most scripts are ASCII throughout: widened without a decoder.
            for (qsizetype i = 0; i < length; ++i)
                out[i] = char16_t(uchar(m_bytes[start + i]));
        }
        m_line = QStringView(out, units);
    } else {
        end = m_size; // the one empty line of an empty snapshot
        m_line = QStringView();
    }
    // Past the break, a CR LF being one; after the last line, past the end.
    const auto unitAt
        = [this](qsizetype i) { return m_units ? m_units[i] : char16_t(uchar(m_bytes[i])); };
    qsizetype after = end + 1;
    if (end + 1 < m_size && unitAt(end) == u'\r' && unitAt(end + 1) == u'\n')
        ++after;
    m_next = after;
    ++m_index;
    return true;
}

} // namespace quillon
