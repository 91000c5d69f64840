#pragma once

#include "base/Error.h"
#include "base/GuardedRead.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>

namespace quillon {

// A write to an INI file that the system refused; the message is "Unable to write to <path>".
class IniWriteError : public Error
{
public:
    using Error::Error;
};

using IniKeyValues = QList<std::pair<QString, QString>>;

// The text of an INI file held line by line, so that changing one value leaves every other line
// (other sections, keys, comments, blank and unparsable lines) exactly as it was.
//
// Reading rules: a line whose first non-blank character is ";" is a comment; one that starts
// with "[" and holds a "]" opens a section named by the text between the "[" and the last "]";
// any other line holding "=" is a key with the text before the first "=" as its name and the rest
// as its value. Names and values lose their blanks (characters up to U+0020) at both ends; names
// are matched ignoring ASCII case. Where a key stands more than once in a section, the first one
// counts; a section that stands more than once counts as one section, in file order. Lines before
// the first section and lines without "=" belong to no key. Values come back whole: there is no
// length limit on a value, unlike the 2047 characters of the Windows profile functions.
//
// Each operation costs time in proportion to the lines it reads or writes: a look-up walks only
// the lines of its section, and writing a section of n keys key by key costs n steps, not n
// squared (the keys of a section written to are kept in a table).
class IniDocument
{
public:
    // Decodes the bytes of a file: UTF-8 (with or without a byte order mark), UTF-16LE after its
    // byte order mark, and Windows-1252 for each byte that is not part of valid UTF-8 (files
    // written on Windows in the ANSI code page). Lines end at CR LF, LF or CR.
    static IniDocument parse(QByteArrayView bytes);
    static QString decode(QByteArrayView bytes);

    std::optional<QString> value(QStringView section, QStringView key) const;
    bool hasSection(QStringView section) const;
    // The keys of a section in file order, each once, with the value that value() gives.
    IniKeyValues sectionValues(QStringView section) const;

    // Replaces the value of the key, or adds the key at the end of its section, or adds the
    // section at the end of the text. A line break in a name or value is written as a blank, so a
    // value can never add lines of its own. An empty key name writes nothing.
    void setValue(QStringView section, QStringView key, QStringView value);
    // Removes every section of that name with all its lines.
    void eraseSection(QStringView section);
    // The section written anew at the end of the text with these keys in this order: the text
    // that eraseSection() and then setValue() of each key give, in one pass.
    void replaceSection(QStringView section, const IniKeyValues &keys);

    // UTF-8 without byte order mark, every line ended by CR LF.
    QByteArray toBytes() const;

private:
    enum class Kind : quint8 { Other, Section, Key };
    struct Line
    {
        QString text;
        Kind kind = Kind::Other;
        QString name; // section or key name
        QString value;
    };
    // A section's header line and the lines up to the next header. The first block holds the
    // lines before the first section and has no header.
    struct Block
    {
        QList<Line> lines;
        // Where a new key of the section goes: after its last key, else after the header, so that
        // comments and blank lines in front of the next section stay with it.
        qsizetype keyEnd = 1;
    };
    // A section or key name as the file matches it: ignoring ASCII case.
    struct Name
    {
        QString text;

        static bool equal(QStringView a, QStringView b) noexcept;
        static size_t hash(QStringView text, size_t seed) noexcept;
        friend bool operator==(const Name &a, const Name &b) noexcept
        {
            return equal(a.text, b.text);
        }
        friend size_t qHash(const Name &name, size_t seed) noexcept
        {
            return hash(name.text, seed);
        }
    };
    struct Place
    {
        qsizetype block = -1; // none yet
        qsizetype line = -1;
    };
    using KeyTable = QHash<Name, Place>;
    // Lines and blocks move in memory as a whole when their lists grow.
    template<typename>
    friend class ::QTypeInfo;

    static Line parseLine(QString text);
    // The line of a key whose name readsAsKey(), as parseLine() would read it.
    static Line keyLine(const QString &key, const QString &value);
    static bool readsAsKey(QStringView name);
    static QString trimmedValue(const QString &value);
    static void replaceValue(Line &line, const QString &value);
    // Sets a key whose name readsAsKey() in a section that stands; first is its first block.
    void setPlainKey(KeyTable &keys, qsizetype first, const QString &key, const QString &value);
    // The name to look up without copying the text; valid while the text is.
    static Name lookUp(QStringView text);
    void appendLine(Line line);
    // The lines grouped into blocks again and the tables made anew: after a line that changes
    // the grouping (a key name that reads as a section header) was added.
    void regroup();
    // Calls visit(line) for each key line of the sections with that name, in file order, until
    // it returns false.
    template<typename Visit>
    void forEachKeyLine(QStringView section, Visit visit) const;
    // Where each key of the section first stands; made at the first write into the section.
    KeyTable &keyTable(const Name &section, const QList<qsizetype> &blocks);

    QList<Block> m_blocks {Block {{}, 0}};
    // The blocks of each section, in file order.
    QHash<Name, QList<qsizetype>> m_sections;
    // The key tables of the sections written to so far; block numbers change only when blocks
    // are removed, which drops the tables.
    QHash<Name, KeyTable> m_keys;
};

// The largest settings or colour scheme file that is read. No real one comes near a megabyte,
// while its text held line by line costs 20 to 30 times its size in memory for the whole run:
// a larger file is not read, as one the system refuses.
inline constexpr qsizetype MaxIniFileSize = 4 * 1024 * 1024;

// An INI file on disk with the Windows private-profile behaviour: every read and every write opens
// the file anew (nothing is cached), a missing file, section or key reads as the caller's default,
// a key with an empty value reads as "". A write creates the file when missing and replaces it
// atomically (a failed write never leaves a half-written file); a write the system refuses throws
// IniWriteError, and so does a write into a file that is there but cannot be read (it is never
// replaced by the one new value). Reads never throw: an unreadable file reads as missing, and so
// does what is no regular file (a FIFO, a device) or is larger than MaxIniFileSize.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const noexcept { return m_fileName; }

    QString readString(QStringView section, QStringView key, const QString &defaultValue) const;
    void writeString(QStringView section, QStringView key, QStringView value);

    qint32 readInteger(QStringView section, QStringView key, qint32 defaultValue) const;
    void writeInteger(QStringView section, QStringView key, qint32 value);

    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    void writeBool(QStringView section, QStringView key, bool value);

    // Binary data as upper-case hexadecimal text. Reading a missing or empty value gives no bytes;
    // a value with a pair that is not hexadecimal gives nullopt; an odd last character is ignored.
    std::optional<QByteArray> readBinaryHex(QStringView section, QStringView key) const;
    void writeBinaryHex(QStringView section, QStringView key, QByteArrayView bytes);

    QStringList readSection(QStringView section) const; // the keys, in file order
    IniKeyValues readSectionValues(QStringView section) const;
    void eraseSection(QStringView section);
    bool sectionExists(QStringView section) const;
    bool valueExists(QStringView section, QStringView key) const;

    // The whole file as it is now (empty when missing or unreadable), for many reads at once.
    IniDocument read() const;
    // The same, and why the file was not read (readWholeFile: missing, not a regular file, too
    // large, unreadable); the document is then empty.
    IniDocument read(ReadRefusal &refusal) const;
    // Replaces the file by the document, in one piece.
    void write(const IniDocument &document);
    // Many writes as one: the file is read, changed and written once, so either every change is
    // in the file afterwards or (IniWriteError) none is.
    void update(const std::function<void(IniDocument &)> &change);

private:
    IniDocument load() const;
    IniDocument loadForWrite() const;
    void save(const IniDocument &document);
    [[noreturn]] void throwWriteError() const;

    QString m_fileName;
};

} // namespace quillon

Q_DECLARE_TYPEINFO(quillon::IniDocument::Line, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(quillon::IniDocument::Block, Q_RELOCATABLE_TYPE);
