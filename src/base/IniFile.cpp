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
#include <utility>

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

// The same for a name or value given as a string, shared when it needs no change.
QString oneLine(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return oneLine(QStringView(text));
}

QString trimmedOneLine(const QString &text)
{
    const QStringView trimmed = trimCtl(text);
    return trimmed.size() == text.size() ? oneLine(text) : oneLine(trimmed);
}

bool sameName(QStringView inFile, QStringView asked)
{
    return asciiEqualsNoCase(inFile, trimCtl(asked));
}

} // namespace

// --- IniDocument -----------------------------------------------------------------------------

bool IniDocument::Name::equal(QStringView a, QStringView b) noexcept
{
    return asciiEqualsNoCase(a, b);
}

size_t IniDocument::Name::hash(QStringView text, size_t seed) noexcept
{
    // FNV-1a over the code units folded as the comparison folds them.
    size_t hash = seed ^ 0xcbf29ce484222325ULL;
    for (const QChar c : text)
        hash = (hash ^ asciiLower(c.unicode())) * 0x100000001b3ULL;
    return hash;
}

IniDocument::Name IniDocument::lookUp(QStringView text)
{
    return {QString::fromRawData(text.data(), text.size())};
}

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

IniDocument::Line IniDocument::parseLine(QString text)
{
    Line line {std::move(text), Kind::Other, {}, {}};
    const QStringView content = trimLeftCtl(line.text);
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
    const qsizetype equals = line.text.indexOf(u'=');
    if (equals < 0)
        return line;
    const QStringView key = trimCtl(QStringView(line.text).first(equals));
    if (key.isEmpty())
        return line;
    line.kind = Kind::Key;
    line.name = key.toString();
    line.value = trimCtl(QStringView(line.text).sliced(equals + 1)).toString();
    return line;
}

IniDocument::Line IniDocument::keyLine(const QString &key, const QString &value)
{
    return {key + u'=' + value, Kind::Key, key, trimmedValue(value)};
}

QString IniDocument::trimmedValue(const QString &value)
{
    const QStringView trimmed = trimCtl(value);
    return trimmed.size() == value.size() ? value : trimmed.toString();
}

bool IniDocument::readsAsKey(QStringView name)
{
    // parseLine() gives such a line this name as its key: no "=" cuts it short, and it does not
    // read as a comment or a section header.
    return !name.contains(u'=') && !name.startsWith(u';') && !name.startsWith(u'[');
}

void IniDocument::appendLine(Line line)
{
    if (line.kind == Kind::Section) {
        m_sections[Name {line.name}].append(m_blocks.size());
        m_blocks.append(Block {{std::move(line)}, 1});
        return;
    }
    Block &block = m_blocks.last();
    const bool key = line.kind == Kind::Key;
    block.lines.append(std::move(line));
    if (key)
        block.keyEnd = block.lines.size();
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
        document.appendLine(parseLine(text.sliced(start, end - start)));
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

void IniDocument::regroup()
{
    const QList<Block> blocks = std::exchange(m_blocks, {Block {{}, 0}});
    m_sections.clear();
    m_keys.clear();
    for (const Block &block : blocks) {
        for (const Line &line : block.lines)
            appendLine(line);
    }
}

template<typename Visit>
void IniDocument::forEachKeyLine(QStringView section, Visit visit) const
{
    const auto blocks = m_sections.constFind(lookUp(trimCtl(section)));
    if (blocks == m_sections.cend())
        return;
    for (const qsizetype b : *blocks) {
        for (const Line &line : m_blocks[b].lines) {
            if (line.kind == Kind::Key && !visit(line))
                return;
        }
    }
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    std::optional<QString> found;
    forEachKeyLine(section, [&](const Line &line) {
        if (!sameName(line.name, key))
            return true;
        found = line.value;
        return false;
    });
    return found;
}

bool IniDocument::hasSection(QStringView section) const
{
    return m_sections.contains(lookUp(trimCtl(section)));
}

IniKeyValues IniDocument::sectionValues(QStringView section) const
{
    IniKeyValues values;
    // The names met so far: one look-up per key, so that a section of many keys costs no more
    // than its lines.
    qsizetype keyLines = 0;
    forEachKeyLine(section, [&](const Line &) { return ++keyLines, true; });
    QSet<Name> seen;
    seen.reserve(keyLines);
    values.reserve(keyLines);
    forEachKeyLine(section, [&](const Line &line) {
        const qsizetype before = seen.size();
        seen.insert(Name {line.name});
        if (seen.size() != before)
            values.append({line.name, line.value});
        return true;
    });
    return values;
}

IniDocument::KeyTable &IniDocument::keyTable(const Name &section, const QList<qsizetype> &blocks)
{
    const auto kept = m_keys.find(section);
    if (kept != m_keys.end())
        return *kept;
    // From the last line to the first, so that the first line of a key is the one kept.
    KeyTable keys;
    for (auto b = blocks.crbegin(); b != blocks.crend(); ++b) {
        const QList<Line> &lines = m_blocks[*b].lines;
        for (qsizetype i = lines.size() - 1; i > 0; --i) {
            if (lines[i].kind == Kind::Key)
                keys.insert(Name {lines[i].name}, Place {*b, i});
        }
    }
    return *m_keys.insert(section, std::move(keys));
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value)
{
    const QString keyText = oneLine(trimCtl(key));
    if (keyText.isEmpty())
        return;
    const QString valueText = oneLine(value);
    const auto blocks = m_sections.constFind(lookUp(trimCtl(section)));
    if (blocks == m_sections.cend()) {
        appendLine(parseLine(u'[' + oneLine(trimCtl(section)) + u']'));
        // A section of that name whose name was asked with a line break in it: its table does
        // not know the block just added.
        m_keys.remove(Name {m_blocks.last().lines.first().name});
        appendLine(parseLine(keyText + u'=' + valueText));
        return;
    }
    KeyTable &keys = keyTable(blocks.key(), *blocks);
    // A new key goes after the last key of the first section of that name.
    const qsizetype first = blocks->first();
    if (readsAsKey(keyText)) {
        setPlainKey(keys, first, keyText, valueText);
        return;
    }
    const auto existing = keys.constFind(lookUp(keyText));
    if (existing != keys.cend()) {
        replaceValue(m_blocks[existing->block].lines[existing->line], valueText);
        return;
    }
    Block &block = m_blocks[first];
    Line newLine = parseLine(keyText + u'=' + valueText);
    const Kind kind = newLine.kind;
    if (kind == Kind::Key) {
        // A name with "=" in it makes a key of the text before it, which may stand already: the
        // new line is its first one unless it stands in this block too.
        const auto standing = keys.find(Name {newLine.name});
        if (standing == keys.end())
            keys.insert(Name {newLine.name}, Place {first, block.keyEnd});
        else if (standing->block != first)
            *standing = Place {first, block.keyEnd};
    }
    block.lines.insert(block.keyEnd, std::move(newLine));
    if (kind == Kind::Key)
        ++block.keyEnd;
    else if (kind == Kind::Section)
        regroup();
}

void IniDocument::setPlainKey(KeyTable &keys, qsizetype first, const QString &key,
                              const QString &value)
{
    // One look-up finds the key or makes its place.
    Place &place = keys[Name {key}];
    if (place.block >= 0) {
        replaceValue(m_blocks[place.block].lines[place.line], value);
        return;
    }
    Block &block = m_blocks[first];
    place = Place {first, block.keyEnd};
    block.lines.insert(block.keyEnd, keyLine(key, value));
    ++block.keyEnd;
}

void IniDocument::replaceSection(QStringView section, const IniKeyValues &keys)
{
    eraseSection(section);
    // The first key written makes the section, as setValue() makes it.
    qsizetype next = 0;
    while (next < keys.size() && !hasSection(section)) {
        setValue(section, keys[next].first, keys[next].second);
        ++next;
    }
    if (next == keys.size())
        return;
    // The rest as setValue() writes them, with the section looked up once and its table made at
    // its full size.
    KeyTable *table = nullptr;
    qsizetype first = 0;
    for (; next < keys.size(); ++next) {
        const auto &[key, value] = keys[next];
        const QString keyText = trimmedOneLine(key);
        if (keyText.isEmpty())
            continue;
        if (!readsAsKey(keyText)) {
            // It may change how the lines group into sections: the table is looked up again.
            setValue(section, key, value);
            table = nullptr;
            continue;
        }
        if (!table) {
            const auto blocks = m_sections.constFind(lookUp(trimCtl(section)));
            first = blocks->first();
            table = &keyTable(blocks.key(), *blocks);
            table->reserve(table->size() + keys.size() - next);
        }
        setPlainKey(*table, first, keyText, oneLine(value));
    }
}

void IniDocument::replaceValue(Line &line, const QString &value)
{
    // The key keeps the spelling it has in the file.
    line.text = line.name + u'=' + value;
    line.value = trimmedValue(value);
}

void IniDocument::eraseSection(QStringView section)
{
    const Name erased = lookUp(trimCtl(section));
    if (!m_sections.contains(erased))
        return;
    // The blocks after an erased one move up: the tables are made anew.
    const QList<Block> blocks = std::exchange(m_blocks, {});
    m_sections.clear();
    m_keys.clear();
    m_blocks.reserve(blocks.size());
    for (const Block &block : blocks) {
        if (m_blocks.isEmpty()) {
            m_blocks.append(block); // the lines before the first section
            continue;
        }
        const QString &name = block.lines.first().name;
        if (Name {name} == erased)
            continue;
        m_sections[Name {name}].append(m_blocks.size());
        m_blocks.append(block);
    }
}

QByteArray IniDocument::toBytes() const
{
    // One text, encoded once: a line never ends inside a surrogate pair, so the bytes are those
    // of the lines encoded one by one.
    qsizetype size = 0;
    for (const Block &block : m_blocks) {
        for (const Line &line : block.lines)
            size += line.text.size() + 2;
    }
    QString text;
    text.reserve(size);
    for (const Block &block : m_blocks) {
        for (const Line &line : block.lines) {
            text += line.text;
            text += u"\r\n";
        }
    }
    return text.toUtf8();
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
