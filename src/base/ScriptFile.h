#pragma once

#include "base/GuardedRead.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Reading and writing script files.
//
// Scripts are written the way the debugger's script plug-in reads them: 8-bit Windows-1252
// without a byte order mark, CR LF after every line, nothing blank at the end of the text.
// Reading accepts what other editors produce as well: UTF-8 and UTF-16 files.
namespace quillon {

// The text of a file's bytes. A byte order mark decides (UTF-8, UTF-16LE, UTF-16BE; the mark is
// not part of the text). Without one, bytes that are valid UTF-8 and hold anything beyond ASCII
// are UTF-8; everything else is Windows-1252. Broken sequences after a byte order mark become
// U+FFFD. Line ends are left as they are.
QString decodeScriptBytes(QByteArrayView bytes);

// Windows-1252 byte by byte. 0xA0..0xFF are the Latin-1 characters; the five codes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code points of the same value.
QString decodeWindows1252(QByteArrayView bytes);

// Whether every character of the text has a Windows-1252 byte. When it has not, the user is
// asked before a save, since encodeScriptText() would put '?' in those places.
bool fitsWindows1252(QStringView text) noexcept;

// The bytes of a script file for the text: every character up to U+0020 (blanks, tabs, line
// breaks, control characters) is removed from the end of the whole text, lines inside keep
// theirs; each line break (CR LF, a lone CR or a lone LF) becomes CR LF and the last line is
// followed by CR LF too, so a text with anything in it ends in exactly one CR LF and an empty or
// all-blank text gives no bytes at all. Characters are Windows-1252; one that has no byte there
// becomes '?', a character outside the Basic Multilingual Plane (a surrogate pair) one '?'.
QByteArray encodeScriptText(QStringView text);

// The largest script file that is opened (see MaxReadFileSize).
inline constexpr qsizetype MaxScriptFileSize = MaxReadFileSize;

// Reads the whole file and decodes it (decodeScriptBytes). A file that cannot be read throws
// quillon::Error "Cannot open file "<path>". <the system's reason>"; so does, before anything is
// read, a path that is not a regular file (a folder, a FIFO, a device) and a file larger than
// MaxScriptFileSize.
QString readScriptFile(const QString &path);

// decodeScriptBytes(bytes) in UTF-8, the editor's form. Files that are UTF-8 already (ASCII,
// UTF-8 without a byte order mark, valid UTF-8 after one) keep their bytes: they are not decoded
// and encoded again, so opening one makes no copies of its text on the way.
QByteArray scriptBytesAsUtf8(QByteArray bytes);
// readScriptFile's text in UTF-8 (scriptBytesAsUtf8), with the same refusals.
QByteArray readScriptFileAsUtf8(const QString &path);

// Writes encodeScriptText(text) to the file in one step: the old file stays as it was unless the
// new one is complete. A symbolic link stays a link and its target is written; the file keeps its
// permissions. A file with further hard links or of another owner, or in a folder that takes no
// new file, is written over in place instead (writeFileKeepingIdentity), so that it stays the
// same file; a whole copy of the text is kept across that write. Failure throws quillon::Error
// "Cannot create file "<path>". <the system's reason>".
void writeScriptFile(const QString &path, QStringView text);

} // namespace quillon
