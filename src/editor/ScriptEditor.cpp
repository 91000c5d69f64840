#include "editor/ScriptEditor.h"

#include "editor/KeyDispatcher.h"
#include "language/ScriptLexer.h"
#include "language/TokenKinds.h"
#include "widgets/SystemColors.h"

#include <Qsci/qscicommandset.h>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>

namespace quillon {

namespace {

// What the options do to the editor. Scintilla shows these:
//   font, colour (background), extra line spacing, right edge and its colour, selected colours,
//   tab width, EditorOption::TabsToSpaces (tabs or spaces when indenting),
//   EditorOption::ScrollPastEol (virtual space), EditorOption::ScrollPastEof,
//   EditorOption::AutoIndent, EditorOption::ShowSpecialChars, EditorOption::AutoSizeMaxScrollWidth
//   and maxScrollWidth, EditorOption::NoCaret, the insert and overwrite caret shapes (a vertical
//   line or a block; in overwrite mode a line caret is drawn as a bar under the character, so
//   CaretType::HorizontalLine shows only there and CaretType::HalfBlock is drawn as a block),
//   gutter visibility, line numbers, autosize, gutter font, font switch and colour, bookmark
//   glyphs, hideSelection, wantTabs, EditorOption::DropFiles, EditorOption::DragDropEditing (drops
//   of the editor's own text), EditorOption::RightMouseMovesCursor.
// These are kept only, for the key bindings to read or for the settings to round-trip:
//   bookmarkOptions.enableKeys (read by the key bindings), maxUndo (Scintilla's undo has no
//   limit), gutter zeroStart and leadingZeros (Scintilla numbers lines from 1 without padding),
//   EditorOption::AltSetsColumnMode, EditorOption::DisableScrollArrows,
//   EditorOption::EnhanceHomeKey, EditorOption::EnhanceEndKey, EditorOption::GroupUndo (Scintilla
//   always merges consecutive typing), EditorOption::HalfPageScroll,
//   EditorOption::HideShowScrollbars, EditorOption::KeepCaretX, EditorOption::NoSelection,
//   EditorOption::ScrollByOneLess, EditorOption::ScrollHintFollows, EditorOption::ShowScrollHint,
//   EditorOption::SmartTabDelete, EditorOption::SmartTabs, EditorOption::SpecialLineDefaultFg,
//   EditorOption::TabIndent, EditorOption::TrimTrailingSpaces, the font's character set.

constexpr int kNumberMargin = 0;
constexpr int kBookmarkMargin = 1;
constexpr int kBookmarkMask = 0x3FF; // markers 0..9 are bookmarks 0..9
constexpr int kBookmarkMarginWidth = 16;
constexpr long kUtf16Index = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

// Length of the UTF-8 sequence at p: 1 to 4 for a valid sequence, 1 for a byte that starts none
// (Scintilla shows such a byte as one character, and so do we).
int sequenceLength(const uchar *p, qsizetype avail)
{
    const uchar c = p[0];
    if (c < 0xC2)
        return 1;
    auto cont = [&](qsizetype i) { return i < avail && (p[i] & 0xC0) == 0x80; };
    if (c < 0xE0)
        return cont(1) ? 2 : 1;
    if (c < 0xF0) {
        if (!cont(1) || !cont(2) || (c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 1;
        return 3;
    }
    if (c < 0xF5) {
        if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && p[1] < 0x90)
            || (c == 0xF4 && p[1] >= 0x90))
            return 1;
        return 4;
    }
    return 1;
}

int unitsOf(int sequence)
{
    return sequence == 4 ? 2 : 1;
}

int countUnits(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    int units = 0;
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            ++units;
            continue;
        }
        const int len = sequenceLength(p + i, n - i);
        i += len;
        units += unitsOf(len);
    }
    return units;
}

// Byte offset of the UTF-16 column col (0-based) in a line's bytes. A column inside a surrogate
// pair goes back to the pair's start. For a column past the end, the offset is the line's length
// and beyond holds the columns left over.
qsizetype unitsToBytes(QByteArrayView bytes, int col, int &beyond)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    int units = 0;
    while (i < n) {
        const int len = p[i] < 0x80 ? 1 : sequenceLength(p + i, n - i);
        if (units + unitsOf(len) > col)
            break;
        units += unitsOf(len);
        i += len;
    }
    beyond = i == n ? std::max(0, col - units) : 0;
    return i;
}

QString decode(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            out[o++] = c;
            ++i;
            continue;
        }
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
            out[o++] = QChar::highSurrogate(cp);
            out[o++] = QChar::lowSurrogate(cp);
        } else {
            out[o++] = char16_t(cp);
        }
        i += len;
    }
    text.truncate(o);
    return text;
}

QFont toQFont(const FontSpec &fontSpec)
{
    QFont font(fontSpec.name.isEmpty() ? QStringLiteral("Courier New") : fontSpec.name);
    font.setPointSize(std::max(1, fontSpec.size));
    font.setBold(fontSpec.style & FontStyle::Bold);
    font.setItalic(fontSpec.style & FontStyle::Italic);
    font.setUnderline(fontSpec.style & FontStyle::Underline);
    font.setStrikeOut(fontSpec.style & FontStyle::StrikeOut);
    return font;
}

QColor colorOr(Color32 value, const QColor &fallback)
{
    return colorFromValue(value).value_or(fallback);
}

bool hasLocalFiles(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
}

} // namespace

ScriptEditor::ScriptEditor(QWidget *parent)
    : QsciScintilla(parent)
    , m_keys(std::make_unique<KeyDispatcher>(*this))
{
    // Nothing but our key bindings binds keys in this editor.
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();
    sci(SCI_CLEARALLCMDKEYS);

    sci(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
    sci(SCI_SETPASTECONVERTENDINGS, 1);
    sci(SCI_SETMULTIPLESELECTION, 0);
    sci(SCI_SETCARETLINEVISIBLEALWAYS, 1);
    for (int margin = 2; margin < 5; ++margin)
        sci(SCI_SETMARGINWIDTHN, margin, 0);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int linesAdded, int, int, int,
                   int, int) { onModified(position, type, length, linesAdded); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if ((sci(SCI_GETOVERTYPE) != 0) != m_overwriteShown)
            applyCaretStyle();
    });

    prepareDocument();
    applyOptions(builtInEditorOptions());
}

ScriptEditor::~ScriptEditor()
{
    const QList<EditorDocument *> documents = m_documents;
    for (EditorDocument *document : documents)
        releaseDocument(*document);
}

long ScriptEditor::sci(unsigned int msg, unsigned long w, long l) const
{
    return SendScintilla(msg, w, l);
}

// --- Reading the document ---------------------------------------------------------------------

QByteArray ScriptEditor::rangeBytes(long start, long end) const
{
    if (end <= start)
        return {};
    const auto *p = reinterpret_cast<const char *>(sci(SCI_GETRANGEPOINTER, start, end - start));
    return p ? QByteArray(p, end - start) : QByteArray();
}

QByteArray ScriptEditor::lineBytes(int line) const
{
    return rangeBytes(lineStartPos(line), lineEndPos(line));
}

long ScriptEditor::lineStartPos(int line) const
{
    return sci(SCI_POSITIONFROMLINE, line);
}

long ScriptEditor::lineEndPos(int line) const
{
    return sci(SCI_GETLINEENDPOSITION, line);
}

int ScriptEditor::lineLength16(int line) const
{
    return countUnits(lineBytes(line));
}

int ScriptEditor::lineCount() const
{
    return int(sci(SCI_GETLINECOUNT));
}

QString ScriptEditor::lineAt(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    return decode(lineBytes(index));
}

QString ScriptEditor::lineText() const
{
    return lineAt(caretY() - 1);
}

QString ScriptEditor::allText() const
{
    if (allCrLf())
        return decode(rangeBytes(0, sci(SCI_GETLENGTH)));
    QString text;
    for (int i = 0, n = lineCount(); i < n; ++i) {
        if (i > 0)
            text += QLatin1String("\r\n");
        text += lineAt(i);
    }
    return text;
}

// --- Line ends ----------------------------------------------------------------------------------

// Whether every line break of the document is CR LF. Then Scintilla's UTF-16 line index gives
// character indexes directly; otherwise each break is counted as 2 line by line.
bool ScriptEditor::allCrLf() const
{
    if (m_eols == EolState::Unknown) {
        m_eols = EolState::AllCrLf;
        for (int i = 0, n = lineCount() - 1; i < n; ++i) {
            if (lineStartPos(i + 1) - lineEndPos(i) != 2) {
                m_eols = EolState::Mixed;
                break;
            }
        }
    }
    return m_eols == EolState::AllCrLf;
}

// Called after an insertion or deletion: a lone CR or LF can only appear next to the change.
void ScriptEditor::noteLoneEols(long from, long to)
{
    if (m_eols == EolState::Mixed) {
        m_eols = EolState::Unknown; // the change may have removed the last one
        return;
    }
    if (m_eols != EolState::AllCrLf)
        return;
    const long length = sci(SCI_GETLENGTH);
    const long start = std::max(0L, from - 2);
    const long end = std::min(length, to + 2);
    const QByteArray bytes = rangeBytes(start, end);
    auto at = [&](long i) { return bytes.at(qsizetype(i - start)); };
    for (long i = std::max(0L, from - 1); i < std::min(length, to + 1); ++i) {
        const char c = at(i);
        const bool loneCr = c == '\r' && (i + 1 >= length || at(i + 1) != '\n');
        const bool loneLf = c == '\n' && (i == 0 || at(i - 1) != '\r');
        if (loneCr || loneLf) {
            m_eols = EolState::Mixed;
            return;
        }
    }
}

QString ScriptEditor::toDocumentEols(const QString &text) const
{
    const long mode = sci(SCI_GETEOLMODE);
    const QString eol = mode == SC_EOL_CR ? QStringLiteral("\r")
        : mode == SC_EOL_LF               ? QStringLiteral("\n")
                                          : QStringLiteral("\r\n");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += eol;
        } else if (c == u'\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

// --- Coordinates --------------------------------------------------------------------------------

ScriptEditor::SciPos ScriptEditor::toSci(QPoint rowCol) const
{
    const int line = std::clamp(rowCol.y() - 1, 0, lineCount() - 1);
    const int col = std::max(0, rowCol.x() - 1);
    int beyond = 0;
    const qsizetype offset = unitsToBytes(lineBytes(line), col, beyond);
    return {lineStartPos(line) + long(offset), beyond};
}

QPoint ScriptEditor::fromSci(long pos, long virt) const
{
    const int line = int(sci(SCI_LINEFROMPOSITION, pos));
    const int col = countUnits(rangeBytes(lineStartPos(line), pos));
    return {col + int(virt) + 1, line + 1};
}

long ScriptEditor::lineStartIndex(int line) const
{
    const long index = sci(SCI_INDEXPOSITIONFROMLINE, line, kUtf16Index);
    if (allCrLf())
        return index;
    long eolUnits = 0;
    for (int i = 0; i < line; ++i)
        eolUnits += lineStartPos(i + 1) - lineEndPos(i);
    return index - eolUnits + 2L * line;
}

int ScriptEditor::lineFromIndex(long index) const
{
    const int last = lineCount() - 1;
    if (allCrLf())
        return std::clamp(int(sci(SCI_LINEFROMINDEXPOSITION, index, kUtf16Index)), 0, last);
    long start = 0;
    for (int i = 0; i < last; ++i) {
        const long units = sci(SCI_INDEXPOSITIONFROMLINE, i + 1, kUtf16Index)
            - sci(SCI_INDEXPOSITIONFROMLINE, i, kUtf16Index)
            - (lineStartPos(i + 1) - lineEndPos(i));
        start += units + 2;
        if (index < start)
            return i;
    }
    return last;
}

QPoint ScriptEditor::charIndexToRowCol(int index) const
{
    const long i = std::max(0, index);
    const int line = lineFromIndex(i);
    return {int(i - lineStartIndex(line)) + 1, line + 1};
}

int ScriptEditor::rowColToCharIndex(QPoint rowCol) const
{
    const int line = std::clamp(rowCol.y(), 1, lineCount());
    return int(lineStartIndex(line - 1)) + std::max(1, rowCol.x()) - 1;
}

// --- Caret and selection ------------------------------------------------------------------------

int ScriptEditor::caretX() const
{
    return caretXY().x();
}

int ScriptEditor::caretY() const
{
    return int(sci(SCI_LINEFROMPOSITION, sci(SCI_GETCURRENTPOS))) + 1;
}

QPoint ScriptEditor::caretXY() const
{
    const long main = sci(SCI_GETMAINSELECTION);
    return fromSci(sci(SCI_GETCURRENTPOS), sci(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
}

void ScriptEditor::setCaretSci(SciPos caret, SciPos anchor)
{
    if (!m_options.has(EditorOption::ScrollPastEol)) {
        caret.virt = 0;
        anchor.virt = 0;
    }
    sci(SCI_SETSELECTION, caret.pos, anchor.pos);
    sci(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.virt);
    sci(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchor.virt);
    sci(SCI_SCROLLCARET);
    sci(SCI_CHOOSECARETX);
}

void ScriptEditor::setCaretX(int x)
{
    setCaretXY({x, caretY()});
}

void ScriptEditor::setCaretY(int y)
{
    setCaretXY({caretX(), y});
}

void ScriptEditor::setCaretXY(QPoint xy)
{
    const SciPos p = toSci(xy);
    setCaretSci(p, p);
}

void ScriptEditor::setSelection(QPoint anchor, QPoint caret)
{
    setCaretSci(toSci(caret), toSci(anchor));
}

void ScriptEditor::gotoLineAndCenter(int line)
{
    line = std::clamp(line, 1, lineCount());
    setCaretXY({1, line});
    const long visible = sci(SCI_VISIBLEFROMDOCLINE, line - 1);
    sci(SCI_SETFIRSTVISIBLELINE, std::max(0L, visible - sci(SCI_LINESONSCREEN) / 2));
}

// The two ends of the selection (anchor, caret); for a column selection its corners.
std::pair<ScriptEditor::SciPos, ScriptEditor::SciPos> ScriptEditor::selectionEnds() const
{
    if (sci(SCI_SELECTIONISRECTANGLE)) {
        return {{sci(SCI_GETRECTANGULARSELECTIONANCHOR),
                 sci(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)},
                {sci(SCI_GETRECTANGULARSELECTIONCARET),
                 sci(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)}};
    }
    const long main = sci(SCI_GETMAINSELECTION);
    return {{sci(SCI_GETSELECTIONNANCHOR, main), sci(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main)},
            {sci(SCI_GETSELECTIONNCARET, main), sci(SCI_GETSELECTIONNCARETVIRTUALSPACE, main)}};
}

std::pair<int, int> ScriptEditor::selectionIndexes() const
{
    const auto [anchor, caret] = selectionEnds();
    const int a = rowColToCharIndex(fromSci(anchor.pos, anchor.virt));
    const int c = rowColToCharIndex(fromSci(caret.pos, caret.virt));
    return {std::min(a, c), std::max(a, c)};
}

int ScriptEditor::selStart() const
{
    return selectionIndexes().first;
}

int ScriptEditor::selEnd() const
{
    return selectionIndexes().second;
}

int ScriptEditor::selLength() const
{
    const auto [start, end] = selectionIndexes();
    return end - start;
}

void ScriptEditor::setSelLength(int length)
{
    const QPoint caret = caretXY();
    const int from = rowColToCharIndex(caret);
    const int last = lineCount() - 1;
    const int textEnd = int(lineStartIndex(last)) + lineLength16(last);
    const int to = std::clamp(from + length, 0, std::max(from, textEnd));
    setCaretSci(toSci(charIndexToRowCol(to)), toSci(caret));
}

QString ScriptEditor::selText() const
{
    if (sci(SCI_SELECTIONISRECTANGLE))
        return selectedText();
    const long main = sci(SCI_GETMAINSELECTION);
    return decode(rangeBytes(sci(SCI_GETSELECTIONNSTART, main), sci(SCI_GETSELECTIONNEND, main)));
}

void ScriptEditor::replaceSelText(const QString &text)
{
    if (text.isEmpty() && selLength() == 0)
        return; // nothing to replace, and no blanks to add for nothing
    beginUndoBlock();
    if (sci(SCI_SELECTIONISRECTANGLE))
        sci(SCI_CLEAR);
    auto [start, end] = selectionEnds();
    if (end.pos < start.pos || (end.pos == start.pos && end.virt < start.virt))
        std::swap(start, end);
    const QByteArray bytes = QByteArray(start.virt, ' ') + toDocumentEols(text).toUtf8();
    replaceSciRange(start.pos, end.pos, bytes);
    const SciPos after {start.pos + long(bytes.size()), 0};
    setCaretSci(after, after);
    endUndoBlock();
}

// --- Edits --------------------------------------------------------------------------------------

void ScriptEditor::replaceSciRange(long start, long end, const QByteArray &bytes)
{
    beginUndoBlock();
    sci(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
    endUndoBlock();
}

void ScriptEditor::replaceLine(int index, const QString &text)
{
    if (index < 0 || index >= lineCount())
        return;
    replaceSciRange(lineStartPos(index), lineEndPos(index), toDocumentEols(text).toUtf8());
}

void ScriptEditor::replaceText(QPoint from, QPoint to, const QString &text)
{
    SciPos a = toSci(from);
    SciPos b = toSci(to);
    if (b.pos < a.pos || (b.pos == a.pos && b.virt < a.virt))
        std::swap(a, b);
    const QByteArray bytes = QByteArray(a.virt, ' ') + toDocumentEols(text).toUtf8();
    replaceSciRange(a.pos, b.pos, bytes);
}

void ScriptEditor::setAllText(const QString &text)
{
    const std::array<int, 10> lines = bookmarkLines();
    for (int n = 0; n < 10; ++n)
        sci(SCI_MARKERDELETEALL, n);
    const bool readOnly = sci(SCI_GETREADONLY) != 0;
    sci(SCI_SETREADONLY, 0);
    m_trackBookmarks = false;
    const QByteArray bytes = toDocumentEols(text).toUtf8();
    sci(SCI_CLEARALL);
    SendScintilla(SCI_ADDTEXT, uintptr_t(bytes.size()), bytes.constData());
    m_trackBookmarks = true;
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    sci(SCI_SETREADONLY, readOnly ? 1 : 0);
    m_eols = EolState::Unknown;
    setCaretSci({}, {});
    sci(SCI_SETFIRSTVISIBLELINE, 0);
    sci(SCI_SETXOFFSET, 0);
    reapplyBookmarks(lines);
    applyGutter();
}

bool ScriptEditor::isModified() const
{
    return sci(SCI_GETMODIFY) != 0;
}

void ScriptEditor::beginUndoBlock()
{
    ++m_undoDepth;
    beginBulkChange();
    sci(SCI_BEGINUNDOACTION);
}

void ScriptEditor::endUndoBlock()
{
    if (m_undoDepth == 0)
        return;
    --m_undoDepth;
    sci(SCI_ENDUNDOACTION);
    endBulkChange();
}

// The notifications of inserted and deleted text make QScintilla count the characters from the
// start of the document up to the edit, for every edit. During a bulk change only the "before"
// notifications are asked for (they carry no such cost), and the state that the others keep is
// brought up to date once at the end.
void ScriptEditor::beginBulkChange()
{
    if (m_bulkDepth++ == 0) {
        m_bulkChanged = false;
        // A notification passes the mask when any of its bits is in it, and the text ones carry
        // the SC_PERFORMED_* bits as well: ask for the "before" kinds and marker changes only.
        sci(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEMARKER);
    }
}

void ScriptEditor::endBulkChange()
{
    if (m_bulkDepth == 0 || --m_bulkDepth > 0)
        return;
    sci(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
    if (!std::exchange(m_bulkChanged, false))
        return;
    m_eols = EolState::Unknown;
    const QList<int> handles = std::exchange(m_markersToDelete, {});
    for (int handle : handles)
        sci(SCI_MARKERDELETEHANDLE, handle);
    if (m_options.gutter.autoSize && numberDigits() != m_numberDigits)
        applyGutter();
    emit textChanged();
    emit linesChanged();
}

// --- View ---------------------------------------------------------------------------------------

int ScriptEditor::topLine() const
{
    return int(sci(SCI_DOCLINEFROMVISIBLE, sci(SCI_GETFIRSTVISIBLELINE))) + 1;
}

void ScriptEditor::setTopLine(int line)
{
    sci(SCI_SETFIRSTVISIBLELINE, sci(SCI_VISIBLEFROMDOCLINE, std::max(1, line) - 1));
}

// Width of a column in pixels (the editor font is fixed-pitch).
long ScriptEditor::spaceWidth() const
{
    return std::max(1L, SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_DEFAULT), " "));
}

int ScriptEditor::leftChar() const
{
    return int(sci(SCI_GETXOFFSET) / spaceWidth()) + 1;
}

void ScriptEditor::setLeftChar(int column)
{
    sci(SCI_SETXOFFSET, (std::max(1, column) - 1) * spaceWidth());
}

QPoint ScriptEditor::rowColAtPoint(QPoint point) const
{
    const long pos = sci(SCI_POSITIONFROMPOINT, point.x(), point.y());
    QPoint rowCol = fromSci(pos, 0);
    const long lineEnd = lineEndPos(rowCol.y() - 1);
    if (pos == lineEnd && m_options.has(EditorOption::ScrollPastEol)) {
        const long beyond = point.x() - sci(SCI_POINTXFROMPOSITION, 0, lineEnd);
        if (beyond > 0)
            rowCol.rx() += int((beyond + spaceWidth() / 2) / spaceWidth());
    }
    return rowCol;
}

int ScriptEditor::displayColumn(QPoint rowCol) const
{
    const QString line = lineAt(rowCol.y() - 1);
    const int tab = std::max(1, m_options.tabWidth);
    const int col = std::max(1, rowCol.x()) - 1;
    int shown = 0;
    for (int i = 0; i < col; ++i)
        shown = i < line.size() && line[i] == u'\t' ? (shown / tab + 1) * tab : shown + 1;
    return shown + 1;
}

bool ScriptEditor::insertMode() const
{
    return sci(SCI_GETOVERTYPE) == 0;
}

void ScriptEditor::setInsertMode(bool insert)
{
    sci(SCI_SETOVERTYPE, insert ? 0 : 1);
    applyCaretStyle();
}

QString ScriptEditor::wordAtCursor() const
{
    const QString line = lineText();
    const int col = caretX() - 1;
    int at = -1;
    if (col < line.size() && isIdentChar(line[col].unicode()))
        at = col;
    else if (col > 0 && col <= line.size() && isIdentChar(line[col - 1].unicode()))
        at = col - 1;
    if (at < 0)
        return {};
    int start = at;
    while (start > 0 && isIdentChar(line[start - 1].unicode()))
        --start;
    int end = at + 1;
    while (end < line.size() && isIdentChar(line[end].unicode()))
        ++end;
    return line.mid(start, end - start);
}

// --- Bookmarks ----------------------------------------------------------------------------------

bool ScriptEditor::bookmark(int number, int &column, int &line) const
{
    if (number < 0 || number > 9 || m_bookmarks[number].handle < 0)
        return false;
    const long l = sci(SCI_MARKERLINEFROMHANDLE, m_bookmarks[number].handle);
    if (l < 0)
        return false;
    column = m_bookmarks[number].column;
    line = int(l) + 1;
    return true;
}

void ScriptEditor::placeMarker(int number, int line)
{
    Bookmark &mark = m_bookmarks[number];
    if (mark.handle >= 0)
        sci(SCI_MARKERDELETEHANDLE, mark.handle);
    mark.handle = int(sci(SCI_MARKERADD, line, number));
}

void ScriptEditor::setBookmark(int number, int column, int line)
{
    if (number < 0 || number > 9 || line < 1 || line > lineCount())
        return;
    placeMarker(number, line - 1);
    m_bookmarks[number].column = std::max(1, column);
    emit bookmarkPlaced(number);
}

void ScriptEditor::clearBookmark(int number)
{
    if (number < 0 || number > 9 || m_bookmarks[number].handle < 0)
        return;
    sci(SCI_MARKERDELETEHANDLE, m_bookmarks[number].handle);
    m_bookmarks[number].handle = -1;
    emit bookmarkCleared(number);
}

void ScriptEditor::clearAllBookmarks()
{
    for (int n = 0; n < 10; ++n)
        clearBookmark(n);
}

std::array<int, 10> ScriptEditor::bookmarkLines() const
{
    std::array<int, 10> lines {};
    for (int n = 0; n < 10; ++n) {
        int column = 0;
        if (!bookmark(n, column, lines[n]))
            lines[n] = 0;
    }
    return lines;
}

// Puts the bookmarks back at their lines after the text was replaced; one whose line the text
// does not have is cleared.
void ScriptEditor::reapplyBookmarks(const std::array<int, 10> &lines)
{
    for (int n = 0; n < 10; ++n) {
        m_bookmarks[n].handle = -1;
        if (lines[n] == 0)
            continue;
        if (lines[n] <= lineCount())
            placeMarker(n, lines[n] - 1);
        else
            emit bookmarkCleared(n);
    }
}

// A deletion that removes whole lines clears the bookmarks on them. Of the lines the deletion
// touches, one survives (the lines are joined); every other line whose whole text lies inside the
// deleted range has disappeared. Bookmarks on joined lines move to the surviving line (Scintilla
// moves their markers).
void ScriptEditor::bookmarksBeforeDelete(long position, long length)
{
    const int first = int(sci(SCI_LINEFROMPOSITION, position));
    const int last = int(sci(SCI_LINEFROMPOSITION, position + length));
    if (first == last)
        return;
    QList<int> gone;
    for (int line = first; line <= last; ++line) {
        if (lineStartPos(line) >= position && lineEndPos(line) <= position + length)
            gone.append(line);
    }
    if (gone.size() == last - first + 1)
        gone.removeFirst();
    for (int n = 0; n < 10; ++n) {
        Bookmark &mark = m_bookmarks[n];
        if (mark.handle < 0 || !gone.contains(int(sci(SCI_MARKERLINEFROMHANDLE, mark.handle))))
            continue;
        m_markersToDelete.append(mark.handle);
        mark.handle = -1;
        // The signal waits until the edit is over; by then the mark may have been set again.
        QMetaObject::invokeMethod(
            this,
            [this, n] {
                if (m_bookmarks[n].handle < 0)
                    emit bookmarkCleared(n);
            },
            Qt::QueuedConnection);
    }
}

void ScriptEditor::onModified(int position, int type, int length, int linesAdded)
{
    if (m_bulkDepth > 0 && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        m_bulkChanged = true;
    if ((type & SC_MOD_BEFOREDELETE) && m_trackBookmarks)
        bookmarksBeforeDelete(position, length);
    if (type & SC_MOD_INSERTTEXT)
        noteLoneEols(position, position + length);
    if (type & SC_MOD_DELETETEXT) {
        noteLoneEols(position, position);
        const QList<int> handles = std::exchange(m_markersToDelete, {});
        for (int handle : handles)
            sci(SCI_MARKERDELETEHANDLE, handle);
    }
    if (linesAdded != 0 && m_options.gutter.autoSize && numberDigits() != m_numberDigits)
        applyGutter();
}

// --- Documents ----------------------------------------------------------------------------------

// Settings Scintilla keeps in the document rather than in the view.
void ScriptEditor::prepareDocument()
{
    sci(SCI_SETCODEPAGE, SC_CP_UTF8);
    sci(SCI_SETEOLMODE, SC_EOL_CRLF);
    sci(SCI_SETTABWIDTH, std::max(1, m_options.tabWidth));
    sci(SCI_SETINDENT, 0);
    sci(SCI_SETUSETABS, m_options.has(EditorOption::TabsToSpaces) ? 0 : 1);
    sci(SCI_ALLOCATELINECHARACTERINDEX, kUtf16Index);
    m_eols = EolState::Unknown;
}

EditorDocument::~EditorDocument()
{
    if (m_owner)
        m_owner->releaseDocument(*this);
}

void ScriptEditor::releaseDocument(EditorDocument &document)
{
    m_documents.removeOne(&document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document.m_doc); // a view showing it keeps its own
    document.m_doc = nullptr;
    document.m_owner = nullptr;
}

void ScriptEditor::showDocument(EditorDocument &document)
{
    if (!document.m_doc) {
        document.m_doc = reinterpret_cast<void *>(sci(SCI_CREATEDOCUMENT));
        document.m_owner = this;
        m_documents.append(&document);
    }
    if (document.m_doc == SendScintillaPtrResult(SCI_GETDOCPOINTER))
        return;
    const std::array<int, 10> lines = bookmarkLines();
    for (int n = 0; n < 10; ++n)
        sci(SCI_MARKERDELETEALL, n);
    m_trackBookmarks = false;
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document.m_doc);
    m_trackBookmarks = true;
    prepareDocument();
    for (int n = 0; n < 10; ++n)
        sci(SCI_MARKERDELETEALL, n); // marks the document kept from an earlier showing
    reapplyBookmarks(lines);
    applyGutter();
}

// --- Options ------------------------------------------------------------------------------------

void ScriptEditor::applyOptions(const EditorOptions &options)
{
    m_options = options;
    m_keys->setKeyStrokes(options.keyStrokes);

    sci(SCI_SETTABWIDTH, std::max(1, options.tabWidth));
    sci(SCI_SETUSETABS, options.has(EditorOption::TabsToSpaces) ? 0 : 1);
    sci(SCI_SETVIRTUALSPACEOPTIONS,
        SCVS_RECTANGULARSELECTION
            | (options.has(EditorOption::ScrollPastEol) ? SCVS_USERACCESSIBLE : 0));
    sci(SCI_SETENDATLASTLINE, options.has(EditorOption::ScrollPastEof) ? 0 : 1);
    setAutoIndent(options.has(EditorOption::AutoIndent));
    sci(SCI_SETVIEWWS,
        options.has(EditorOption::ShowSpecialChars) ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    sci(SCI_SETVIEWEOL, options.has(EditorOption::ShowSpecialChars) ? 1 : 0);
    sci(SCI_HIDESELECTION, options.hideSelection && !hasFocus() ? 1 : 0);

    applyStyles();
    applyGutter();
    applyCaretStyle();

    sci(SCI_SETSCROLLWIDTHTRACKING, options.has(EditorOption::AutoSizeMaxScrollWidth) ? 1 : 0);
    sci(SCI_SETSCROLLWIDTH, std::max(1L, long(options.maxScrollWidth) * spaceWidth()));
}

void ScriptEditor::setStyle(int style, const QFont &font, const QColor &fore, const QColor &back)
{
    SendScintilla(SCI_STYLESETFONT, uintptr_t(style), font.family().toUtf8().constData());
    sci(SCI_STYLESETSIZE, style, font.pointSize());
    sci(SCI_STYLESETBOLD, style, font.bold() ? 1 : 0);
    sci(SCI_STYLESETITALIC, style, font.italic() ? 1 : 0);
    sci(SCI_STYLESETUNDERLINE, style, font.underline() ? 1 : 0);
    SendScintilla(SCI_STYLESETFORE, style, fore);
    SendScintilla(SCI_STYLESETBACK, style, back);
}

void ScriptEditor::applyStyles()
{
    const QFont font = toQFont(m_options.font);
    const QColor text = colorOr(m_options.font.color, palette().color(QPalette::Text));
    const QColor paper = colorOr(m_options.color, palette().color(QPalette::Base));

    setStyle(STYLE_DEFAULT, font, text, paper);
    if (auto *script = qobject_cast<ScriptLexer *>(lexer())) {
        script->setBaseFont(font);
        script->setEditorColors(paper, text);
    } else if (!lexer()) {
        sci(SCI_STYLECLEARALL);
    }
    SendScintilla(SCI_SETCARETFORE, text);

    const int spacing = m_options.extraLineSpacing;
    sci(SCI_SETEXTRAASCENT, spacing / 2);
    sci(SCI_SETEXTRADESCENT, spacing - spacing / 2);

    const std::optional<QColor> selFore = colorFromValue(m_options.selectedColor.foreground);
    const std::optional<QColor> selBack = colorFromValue(m_options.selectedColor.background);
    SendScintilla(SCI_SETSELFORE, selFore ? 1UL : 0UL, selFore.value_or(QColor()));
    SendScintilla(SCI_SETSELBACK, selBack ? 1UL : 0UL, selBack.value_or(QColor()));

    const std::optional<QColor> edge = colorFromValue(m_options.rightEdgeColor);
    sci(SCI_SETEDGECOLUMN, std::max(0, m_options.rightEdge));
    sci(SCI_SETEDGEMODE, edge && m_options.rightEdge > 0 ? EDGE_LINE : EDGE_NONE);
    if (edge)
        SendScintilla(SCI_SETEDGECOLOUR, *edge);

    setActiveLineColor(m_activeLineColor);
}

// Digits the line-number margin has room for: a fixed 4, or with autosize those of the line
// count (at least 2).
int ScriptEditor::numberDigits() const
{
    if (!m_options.gutter.autoSize)
        return 4;
    int digits = 2;
    for (int n = lineCount(); n >= 100; n /= 10)
        ++digits;
    return digits;
}

void ScriptEditor::applyGutter()
{
    const GutterOptions &g = m_options.gutter;
    const FontSpec &fontSpec = g.useFontStyle ? g.font : m_options.font;
    const QFont font = toQFont(fontSpec);
    setStyle(STYLE_LINENUMBER, font, colorOr(fontSpec.color, palette().color(QPalette::ButtonText)),
             colorOr(g.color, palette().color(QPalette::Button)));

    const int digits = numberDigits();
    m_numberDigits = digits;
    const long numberWidth = SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_LINENUMBER),
                                           QByteArray(digits, '9').constData())
        + 8;
    sci(SCI_SETMARGINTYPEN, kNumberMargin, SC_MARGIN_NUMBER);
    sci(SCI_SETMARGINMASKN, kNumberMargin, 0);
    sci(SCI_SETMARGINWIDTHN, kNumberMargin, g.visible && g.showLineNumbers ? numberWidth : 0);
    sci(SCI_SETMARGINTYPEN, kBookmarkMargin, SC_MARGIN_SYMBOL);
    sci(SCI_SETMARGINMASKN, kBookmarkMargin, kBookmarkMask);
    sci(SCI_SETMARGINWIDTHN, kBookmarkMargin, g.visible ? kBookmarkMarginWidth : 0);

    for (int n = 0; n < 10; ++n) {
        sci(SCI_MARKERDEFINE, n,
            m_options.bookmarkOptions.glyphsVisible ? SC_MARK_CHARACTER + '0' + n : SC_MARK_EMPTY);
        SendScintilla(SCI_MARKERSETFORE, n, QColor(Qt::white));
        SendScintilla(SCI_MARKERSETBACK, n, QColor(0, 0, 128));
    }
}

void ScriptEditor::applyCaretStyle()
{
    m_overwriteShown = sci(SCI_GETOVERTYPE) != 0;
    const CaretType type = m_overwriteShown ? m_options.overwriteCaret : m_options.insertCaret;
    long style = CARETSTYLE_LINE;
    if (m_options.has(EditorOption::NoCaret))
        style = CARETSTYLE_INVISIBLE;
    else if (type == CaretType::Block || type == CaretType::HalfBlock)
        style = CARETSTYLE_BLOCK;
    sci(SCI_SETCARETSTYLE, style);
    sci(SCI_SETCARETWIDTH, 2);
}

void ScriptEditor::setActiveLineColor(Color32 color)
{
    m_activeLineColor = color;
    const std::optional<QColor> c = colorFromValue(color);
    sci(SCI_SETCARETLINEVISIBLE, c ? 1 : 0);
    if (c)
        SendScintilla(SCI_SETCARETLINEBACK, *c);
}

void ScriptEditor::setLexer(QsciLexer *lexer)
{
    QsciScintilla::setLexer(lexer);
    applyStyles();
    applyGutter();
}

// --- Events -------------------------------------------------------------------------------------

bool ScriptEditor::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (m_keys->acceptsShortcutOverride(ke))
            ke->accept();
        else
            ke->ignore();
        return true;
    }
    return QsciScintilla::event(e);
}

void ScriptEditor::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys->handleKeyPress(e))
        QsciScintilla::keyPressEvent(e);
    if ((sci(SCI_GETOVERTYPE) != 0) != m_overwriteShown)
        applyCaretStyle();
}

void ScriptEditor::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton && m_options.has(EditorOption::RightMouseMovesCursor)) {
        const QPoint at = e->position().toPoint();
        const long pos = sci(SCI_POSITIONFROMPOINT, at.x(), at.y());
        const long start = sci(SCI_GETSELECTIONSTART);
        const long end = sci(SCI_GETSELECTIONEND);
        if (start == end || pos < start || pos > end)
            sci(SCI_GOTOPOS, pos);
    }
    QsciScintilla::mousePressEvent(e);
}

void ScriptEditor::focusInEvent(QFocusEvent *e)
{
    QsciScintilla::focusInEvent(e);
    sci(SCI_HIDESELECTION, 0);
}

void ScriptEditor::focusOutEvent(QFocusEvent *e)
{
    QsciScintilla::focusOutEvent(e);
    if (m_options.hideSelection)
        sci(SCI_HIDESELECTION, 1);
}

bool ScriptEditor::focusNextPrevChild(bool next)
{
    // Tab stays in the editor while it wants tabs; otherwise it moves the focus.
    if (m_options.wantTabs)
        return QsciScintilla::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}

// Decides the drags that the options rule: files (EditorOption::DropFiles) and the editor's own
// text (EditorOption::DragDropEditing). Returns false for the others, which Scintilla handles.
bool ScriptEditor::decideDrag(QDropEvent *e)
{
    if (hasLocalFiles(e->mimeData())) {
        if (m_options.has(EditorOption::DropFiles))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    if (!m_options.has(EditorOption::DragDropEditing)
        && (e->source() == this || e->source() == viewport())) {
        e->ignore();
        return true;
    }
    return false;
}

void ScriptEditor::dragEnterEvent(QDragEnterEvent *e)
{
    if (!decideDrag(e))
        QsciScintilla::dragEnterEvent(e);
}

void ScriptEditor::dragMoveEvent(QDragMoveEvent *e)
{
    if (!decideDrag(e))
        QsciScintilla::dragMoveEvent(e);
}

void ScriptEditor::dropEvent(QDropEvent *e)
{
    if (!decideDrag(e)) {
        QsciScintilla::dropEvent(e);
        return;
    }
    if (!e->isAccepted() || !hasLocalFiles(e->mimeData()))
        return;
    QStringList paths;
    for (const QUrl &url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    emit filesDropped(paths);
}

} // namespace quillon
