#include "base/IniFile.h"

#include "base/AsciiText.h"
#include "base/AtomicFile.h"
#include "base/GuardedRead.h"
#include "base/SettingsValues.h"
#include "base/Windows1252.h"

#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <new>

namespace quillon {

namespace {

bool isContinuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return b >= low && b <= high;
}

// Length of the valid UTF-8 sequence at p (1..4), or 0 when the bytes there are not one.
int utf8SequenceLength(const unsigned char *p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : 0xBF;
        return left >= 3 && isContinuation(p[1], low, high) && isContinuation(p[2]) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // No overlong forms (F0 80..8F) and nothing above U+10FFFF (F4 90..BF).
        const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && isContinuation(p[1], low, high) && isContinuation(p[2])
                && isContinuation(p[3])
            ? 4
            : 0;
    }
    return 0;
}

QString decodeUtf8OrCp1252(QByteArrayView bytes)
{
    // No sequence gives more code units than it has bytes: the text is written in place.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            *out++ = p[i++];
            continue;
        }
        const int length = utf8SequenceLength(p + i, size - i);
        if (length == 0) {
            *out++ = windows1252ToUnicode(p[i++]);
            continue;
        }
        char32_t code = p[i] & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (p[i + k] & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = char16_t(code);
        }
        i += length;
    }
    text.truncate(out - begin);
    return text;
}

// A surrogate without its partner becomes U+FFFD: the file is written back in UTF-8, which cannot
// hold one, so the text kept is the text that a later read finds.
QString decodeUtf16Le(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    auto unit = [&bytes](qsizetype i) {
        return char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = unit(i);
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()
            && QChar::isLowSurrogate(unit(i + 1))) {
            text[i] = QChar(u);
            text[i + 1] = QChar(unit(i + 1));
            ++i;
        } else {
            text[i] = QChar::isSurrogate(u) ? QChar(QChar::ReplacementCharacter) : QChar(u);
        }
    }
    return text;
}

// A name or value is written on one line of its own.
QString oneLine(QStringView text)
{
    QString result = text.toString();
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

bool sameName(QStringView inFile, QStringView asked)
{
    return asciiEqualsNoCase(inFile, trimCtl(asked));
}

} // namespace

// --- IniDocument -----------------------------------------------------------------------------

QString IniDocument::decode(QByteArrayView bytes)
{
    QString text
        = bytes.startsWith("\xFF\xFE") ? decodeUtf16Le(bytes.sliced(2)) : decodeUtf8OrCp1252(bytes);
    // Byte order marks (the UTF-8 one decodes to U+FEFF) carry no text; any number of them at
    // the start is dropped, so that the file reads the same after it is written back without.
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    text.remove(0, marks);
    return text;
}

IniDocument::Line IniDocument::parseLine(QStringView text)
{
    Line line {text.toString(), Kind::Other, {}, {}};
    const QStringView content = trimLeftCtl(text);
    if (content.startsWith(u';'))
        return line;
    if (content.startsWith(u'[')) {
        const qsizetype close = content.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimCtl(content.sliced(1, close - 1)).toString();
            return line;
        }
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return line;
    const QStringView key = trimCtl(text.first(equals));
    if (key.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = key.toString();
    line.value = trimCtl(text.sliced(equals + 1)).toString();
    return line;
}

IniDocument IniDocument::parse(QByteArrayView bytes)
{
    const QString text = decode(bytes);
    IniDocument document;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        document.m_lines.append(parseLine(QStringView(text).sliced(start, end - start)));
        if (end < text.size() && text[end] == u'\r') {
            ++end;
            if (end < text.size() && text[end] == u'\n')
                ++end;
        } else if (end < text.size()) {
            ++end; // a lone LF
        }
        start = end;
    }
    return document;
}

template<typename Visit>
void IniDocument::forEachKeyLine(QStringView section, Visit visit) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Kind::Key && !visit(i))
            return;
    }
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    std::optional<QString> found;
    forEachKeyLine(section, [&](qsizetype i) {
        if (!sameName(m_lines[i].name, key))
            return true;
        found = m_lines[i].value;
        return false;
    });
    return found;
}

bool IniDocument::hasSection(QStringView section) const
{
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section && sameName(line.name, section))
            return true;
    }
    return false;
}

IniKeyValues IniDocument::sectionValues(QStringView section) const
{
    IniKeyValues values;
    // The names met so far, in ASCII lower case: one look-up per key, so that a section of many
    // keys costs no more than its lines.
    qsizetype keyLines = 0;
    forEachKeyLine(section, [&](qsizetype) { return ++keyLines, true; });
    QSet<QString> seen;
    seen.reserve(keyLines);
    values.reserve(keyLines);
    forEachKeyLine(section, [&](qsizetype i) {
        const Line &line = m_lines[i];
        const qsizetype before = seen.size();
        seen.insert(asciiLower(line.name));
        if (seen.size() != before)
            values.append({line.name, line.value});
        return true;
    });
    return values;
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value)
{
    const QString keyText = oneLine(trimCtl(key));
    if (keyText.isEmpty())
        return;
    const QString valueText = oneLine(value);
    qsizetype existing = -1;
    forEachKeyLine(section, [&](qsizetype i) {
        if (!sameName(m_lines[i].name, keyText))
            return true;
        existing = i;
        return false;
    });
    if (existing >= 0) {
        // The key keeps the spelling it has in the file.
        Line &line = m_lines[existing];
        line.text = line.name + u'=' + valueText;
        line.value = trimCtl(valueText).toString();
        return;
    }
    const Line newLine = parseLine(QString(keyText + u'=' + valueText));
    // A new key goes after the last key of the first section of that name, so that comments
    // and blank lines in front of the next section stay with it.
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            if (insertAt >= 0)
                break;
            if (sameName(line.name, section))
                insertAt = i + 1;
        } else if (insertAt >= 0 && line.kind == Kind::Key) {
            insertAt = i + 1;
        }
    }
    if (insertAt >= 0) {
        m_lines.insert(insertAt, newLine);
        return;
    }
    m_lines.append(parseLine(QString(u'[' + oneLine(trimCtl(section)) + u']')));
    m_lines.append(newLine);
}

void IniDocument::eraseSection(QStringView section)
{
    bool inSection = false;
    m_lines.removeIf([&](const Line &line) {
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        return inSection;
    });
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes;
    for (const Line &line : m_lines) {
        bytes += line.text.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

// --- IniFile ---------------------------------------------------------------------------------

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{ }

IniDocument IniFile::load() const
{
    ReadRefusal refusal;
    return read(refusal);
}

IniDocument IniFile::read(ReadRefusal &refusal) const
{
    FileBytes file = readWholeFile(m_fileName, MaxIniFileSize);
    refusal = std::move(file.refusal);
    if (refusal.refused())
        return {};
    try {
        return IniDocument::parse(file.bytes);
    } catch (const std::bad_alloc &) {
        // A file within the size limit whose lines do not fit in memory: unreadable, like one
        // the system refuses.
        refusal = {qt_error_string(ENOMEM), false};
        return {};
    }
}

IniDocument IniFile::loadForWrite() const
{
    // A file that exists but cannot be read (or is no file at all: a FIFO, a device) must not be
    // replaced by one holding only the new value.
    ReadRefusal refusal;
    IniDocument document = read(refusal);
    if (refusal.refused() && !refusal.missing)
        throwWriteError();
    return document;
}

void IniFile::save(const IniDocument &document)
{
    if (!writeFileAtomically(m_fileName, document.toBytes()).isEmpty())
        throwWriteError();
}

void IniFile::throwWriteError() const
{
    throw IniWriteError(
        QStringLiteral("Unable to write to %1").arg(QFileInfo(m_fileName).absoluteFilePath()));
}

QString IniFile::readString(QStringView section, QStringView key, const QString &defaultValue) const
{
    return load().value(section, key).value_or(defaultValue);
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value)
{
    IniDocument document = loadForWrite();
    document.setValue(section, key, value);
    save(document);
}

qint32 IniFile::readInteger(QStringView section, QStringView key, qint32 defaultValue) const
{
    const std::optional<QString> text = load().value(section, key);
    return text ? textToInteger(*text, defaultValue) : defaultValue;
}

void IniFile::writeInteger(QStringView section, QStringView key, qint32 value)
{
    writeString(section, key, integerToText(value));
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    const std::optional<QString> text = load().value(section, key);
    return text ? textToBool(*text, defaultValue) : defaultValue;
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, boolToText(value));
}

std::optional<QByteArray> IniFile::readBinaryHex(QStringView section, QStringView key) const
{
    return hexTextToBytes(load().value(section, key).value_or(QString()));
}

void IniFile::writeBinaryHex(QStringView section, QStringView key, QByteArrayView bytes)
{
    writeString(section, key, bytesToHexText(bytes));
}

QStringList IniFile::readSection(QStringView section) const
{
    QStringList keys;
    for (const auto &[key, value] : load().sectionValues(section))
        keys.append(key);
    return keys;
}

IniKeyValues IniFile::readSectionValues(QStringView section) const
{
    return load().sectionValues(section);
}

void IniFile::eraseSection(QStringView section)
{
    IniDocument document = loadForWrite();
    document.eraseSection(section);
    save(document);
}

bool IniFile::sectionExists(QStringView section) const
{
    return load().hasSection(section);
}

bool IniFile::valueExists(QStringView section, QStringView key) const
{
    return load().value(section, key).has_value();
}

IniDocument IniFile::read() const
{
    return load();
}

void IniFile::write(const IniDocument &document)
{
    save(document);
}

void IniFile::update(const std::function<void(IniDocument &)> &change)
{
    IniDocument document = loadForWrite();
    change(document);
    save(document);
}

} // namespace quillon
