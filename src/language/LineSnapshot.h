#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace quillon {

// The lines of a document as they were at one moment, without their line breaks. A snapshot never
// changes once made; copies share one text, so the main thread can hand the same lines to both
// scanners and keep a copy for itself at the cost of a pointer.
//
// Lines end where the editor ends them: at CR LF, at a lone CR and at a lone LF. A text with no
// break is one line (an empty text is one empty line, as an empty document has); a break at the
// very end is followed by one more, empty line. A default snapshot has no lines at all: there is no
// document to scan.
class LineSnapshot
{
public:
    LineSnapshot() = default;

    static LineSnapshot fromText(QStringView text);
    // From the editor's character buffer (UTF-8), decoded by the program's one rule for the
    // editor's text (decodeUtf8), so the lines read as the editor shows them.
    static LineSnapshot fromUtf8(QByteArrayView bytes);

    qsizetype size() const noexcept { return m_data ? qsizetype(m_data->lines.size()) : 0; }
    bool isEmpty() const noexcept { return size() == 0; }
    // 0 <= index < size(); valid for as long as any copy of the snapshot lives.
    QStringView line(qsizetype index) const noexcept
    {
        const Span &span = m_data->lines[std::size_t(index)];
        return QStringView(m_data->text).sliced(span.start, span.end - span.start);
    }

private:
    explicit LineSnapshot(QString text);

    struct Span
    {
        qsizetype start;
        qsizetype end; // where the line's break begins
    };
    struct Data
    {
        QString text; // as given, line breaks included
        std::vector<Span> lines;
    };

    std::shared_ptr<const Data> m_data;
};

} // namespace quillon
