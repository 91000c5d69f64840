#include "language/LineSnapshot.h"

#include <QChar>

namespace quillon {

namespace {

// Length of the UTF-8 sequence at p: 1 to 4 for a valid sequence (no overlong form, no surrogate,
// nothing above U+10FFFF), 0 for a byte that starts none.
int sequenceLength(const uchar *p, qsizetype avail) noexcept
{
    const uchar c = p[0];
    if (c < 0xC2)
        return 0;
    auto cont = [&](qsizetype i) { return i < avail && (p[i] & 0xC0) == 0x80; };
    if (c < 0xE0)
        return cont(1) ? 2 : 0;
    if (c < 0xF0) {
        if (!cont(1) || !cont(2) || (c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c < 0xF5) {
        if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && p[1] < 0x90)
            || (c == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

// Builds the lines from code units, one at a time.
class LineSnapshot::Splitter
{
public:
    explicit Splitter(qsizetype capacity)
        : m_text(capacity, Qt::Uninitialized)
        , m_out(reinterpret_cast<char16_t *>(m_text.data()))
    {
        m_starts.reserve(std::size_t(capacity / 24 + 2));
        m_starts.push_back(0);
    }

    void put(char16_t unit) noexcept { m_out[m_length++] = unit; }
    // A CR that is followed by an LF ends its line together with it: the caller skips the LF.
    void endLine() { m_starts.push_back(m_length); }

    // Ends the last line and hands over the text and the line starts.
    void finish(QString &text, std::vector<qsizetype> &starts)
    {
        m_starts.push_back(m_length);
        m_text.truncate(m_length);
        m_starts.shrink_to_fit();
        text = std::move(m_text);
        starts = std::move(m_starts);
    }

private:
    QString m_text;
    char16_t *m_out;
    qsizetype m_length = 0;
    std::vector<qsizetype> m_starts;
};

LineSnapshot::LineSnapshot(Splitter &lines)
{
    auto data = std::make_shared<Data>();
    lines.finish(data->text, data->starts);
    m_data = std::move(data);
}

LineSnapshot LineSnapshot::fromText(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    Splitter lines(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\r' || c == u'\n') {
            lines.endLine();
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
        } else {
            lines.put(c);
        }
    }
    return LineSnapshot(lines);
}

LineSnapshot LineSnapshot::fromUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    // Every byte gives at most one code unit: a four-byte sequence gives two.
    Splitter lines(n);
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            if (c == '\r' || c == '\n') {
                lines.endLine();
                if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                    ++i;
            } else {
                lines.put(c);
            }
            ++i;
            continue;
        }
        // CR and LF never occur inside a multi-byte sequence, so decoding cannot hide a break.
        const int len = sequenceLength(p + i, n - i);
        char32_t cp = 0xFFFD;
        if (len == 2)
            cp = (char32_t(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
        else if (len == 3)
            cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
        else if (len == 4)
            cp = (char32_t(c & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12)
                | (char32_t(p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
        if (cp >= 0x10000) {
            lines.put(QChar::highSurrogate(cp));
            lines.put(QChar::lowSurrogate(cp));
        } else {
            lines.put(char16_t(cp));
        }
        i += len > 0 ? len : 1;
    }
    return LineSnapshot(lines);
}

} // namespace quillon
