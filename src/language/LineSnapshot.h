#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <mutex>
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
//
// A snapshot of the editor's buffer only copies its bytes when it is made: the first reader of its
// lines, on whichever thread, decodes and splits them, once for every copy. So taking the lines
// for the scanners costs the main thread a copy, and a scanner's thread does the rest.
class LineSnapshot
{
public:
    LineSnapshot() = default;

    static LineSnapshot fromText(QStringView text);
    // From the editor's character buffer (UTF-8), decoded by the program's one rule for the
    // editor's text (decodeUtf8), so the lines read as the editor shows them. Decoded when first
    // read.
    static LineSnapshot fromUtf8(QByteArrayView bytes);

    // No document, or one without any text; never decodes.
    bool isBlank() const noexcept { return !m_data || m_data->blank; }

    qsizetype size() const { return m_data ? qsizetype(lines().size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    // 0 <= index < size(); valid for as long as any copy of the snapshot lives.
    QStringView line(qsizetype index) const
    {
        const Span &span = lines()[std::size_t(index)];
        return QStringView(m_data->text).sliced(span.start, span.end - span.start);
    }

private:
    struct Span
    {
        qsizetype start;
        qsizetype end; // where the line's break begins
    };
    struct Data
    {
        // Until the first read: the editor's bytes. Then the text and its lines, written once
        // under decoded and only read afterwards.
        QByteArray utf8;
        bool blank = false; // no text at all
        std::once_flag decoded;
        QString text; // line breaks included
        std::vector<Span> lines;

        void split();
    };

    const std::vector<Span> &lines() const
    {
        Data &data = *m_data;
        std::call_once(data.decoded, [&data] { data.split(); });
        return data.lines;
    }

    std::shared_ptr<Data> m_data;
};

} // namespace quillon
