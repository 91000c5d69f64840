#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace quillon {

// The lines of a document as they were at one moment, without their line breaks. A snapshot never
// changes once made; copies share one text, so the main thread can hand the same lines to both
// scanners at the cost of a pointer.
//
// Lines end where the editor ends them: at CR LF, at a lone CR and at a lone LF. A text with no
// break is one line (an empty text is one empty line, as an empty document has); a break at the
// very end is followed by one more, empty line. A default snapshot has no lines at all: there is no
// document to scan.
//
// A snapshot of the editor's buffer holds a copy of its bytes and nothing more: taking it costs the
// main thread that copy, and each reader (a scanner's pass, on its own thread) decodes the lines
// one at a time as it reads them, into a buffer of its own. So the lines of a document are held
// once, in the editor's compact form, however many passes read them and for as long as they are
// kept for the next pass.
class LineSnapshot
{
public:
    LineSnapshot() = default;

    static LineSnapshot fromText(QStringView text);
    // From the editor's character buffer (UTF-8), decoded by the program's one rule for the
    // editor's text (decodeUtf8), so the lines read as the editor shows them.
    static LineSnapshot fromUtf8(QByteArrayView bytes);

    // No document, or one without any text.
    bool isBlank() const noexcept { return !m_data || m_data->blank; }

    // Reads a snapshot's lines in order:
    //     for (LineSnapshot::Reader reader(lines); reader.next();) use(reader.line());
    // The snapshot must outlive the reader.
    class Reader
    {
    public:
        explicit Reader(const LineSnapshot &snapshot);

        // Moves to the next line (the first at the first call); false after the last.
        bool next();
        // The current line: valid until the next call of next().
        QStringView line() const noexcept { return m_line; }
        // The current line's index, from 0.
        qsizetype index() const noexcept { return m_index; }

    private:
        const char16_t *m_units = nullptr; // a snapshot of a text
        const char *m_bytes = nullptr; // a snapshot of the editor's bytes
        qsizetype m_size = 0;
        qsizetype m_next = 0; // where the next line starts; past m_size after the last line
        qsizetype m_index = -1;
        QStringView m_line;
        std::vector<char16_t> m_decoded; // the current line of bytes, decoded
    };

private:
    struct Data
    {
        QByteArray utf8; // a snapshot of the editor's bytes
        QString text; // a snapshot of a text (utf8 is null)
        bool blank = false; // no text at all
    };

    std::shared_ptr<const Data> m_data;
};

} // namespace quillon
