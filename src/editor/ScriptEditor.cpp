#include "editor/ScriptEditor.h"

#include "base/Utf8Positions.h"
#include "editor/EditorAccessible.h"
#include "editor/EditorRoutines.h"
#include "editor/KeyDispatcher.h"
#include "editor/ScrollHint.h"
#include "language/ScriptLexer.h"
#include "language/TokenKinds.h"
#include "widgets/ActionTable.h"
#include "widgets/FontSettings.h"
#include "widgets/SystemColors.h"

#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <utility>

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
//   gutter visibility, line numbers, autosize, zero start and leading zeros (as margin text),
//   gutter font, font switch and colour, bookmark glyphs, hideSelection, wantTabs,
//   EditorOption::DropFiles, EditorOption::DragDropEditing (drops of the editor's own text),
//   EditorOption::RightMouseMovesCursor, EditorOption::HideShowScrollbars (scroll bars shown as
//   needed), EditorOption::ShowScrollHint and EditorOption::ScrollHintFollows (ScrollHint).
// The commands follow EditorOption::KeepCaretX, EditorOption::SmartTabDelete,
// EditorOption::TrimTrailingSpaces (at a line break), EditorOption::GroupUndo (typing) and the
// other caret and editing options.
// These are kept only, for the key bindings to read or for the settings to round-trip:
//   bookmarkOptions.enableKeys (read by the key bindings), maxUndo (Scintilla's undo has no
//   limit and drops no old steps), EditorOption::AltSetsColumnMode (QScintilla does not take
//   Scintilla's message that sets the modifier of a column drag),
//   EditorOption::DisableScrollArrows, EditorOption::SpecialLineDefaultFg, the font's character
//   set.

constexpr int kNumberMargin = 0;
constexpr int kBookmarkMargin = 1;
constexpr int kBookmarkMarginPadding = 4; // pixels beside a bookmark glyph

// The text with every lone CR or LF made CR LF.
QString withCrLf(const QString &text)
{
    // Texts are copied in runs between breaks, and not at all when every break is CR LF.
    const QStringView all(text);
    QString out;
    qsizetype copied = 0; // what of text is in out
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (out.isNull())
            out.reserve(all.size() + all.size() / 16);
        out += all.sliced(copied, i - copied);
        out += QLatin1String("\r\n");
        copied = i + 1;
    }
    if (copied == 0)
        return text;
    out += all.sliced(copied);
    return out;
}

QFont toQFont(const FontSetting &fontSetting)
{
    return editorFontFromSetting(fontSetting);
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
    EditorAccessible::install();
    // Nothing but our key bindings binds keys in this editor.
    standardCommands()->clearKeys();
    standardCommands()->clearAlternateKeys();
    m_sci.send(SCI_CLEARALLCMDKEYS);

    new ScrollHint(*this);
    // Scroll bars that fill their own background count as opaque: moving one repaints it alone,
    // not the window behind it (a tab switch or a long scroll moves them every time).
    verticalScrollBar()->setAutoFillBackground(true);
    horizontalScrollBar()->setAutoFillBackground(true);

    m_sci.send(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
    m_sci.send(SCI_SETPASTECONVERTENDINGS, 1);
    m_sci.send(SCI_SETMULTIPLESELECTION, 0);
    m_sci.send(SCI_SETCARETLINEVISIBLEALWAYS, 1);
    // No annotations are shown: with them on, Scintilla sets the height of every line of a
    // document each time it is shown.
    m_sci.send(SCI_ANNOTATIONSETVISIBLE, ANNOTATION_HIDDEN);
    for (int margin = 2; margin < 5; ++margin)
        m_sci.send(SCI_SETMARGINWIDTHN, margin, 0);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int linesAdded, int, int,
                   int, int, int) { onModified(position, type, text, length, linesAdded); });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] { applyGutter(); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((m_sci.send(SCI_GETOVERTYPE) != 0) != m_overwriteShown)
            applyCaretStyle();
        if ((updated & SC_UPDATE_SELECTION) && QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, rowColToCharIndex(caretXY()));
            QAccessible::updateAccessibility(&event);
        }
        numberShownLines();
    });
    connect(this, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        numberShownLines();
        if (std::exchange(m_caretIntoViewAfterPaint, false))
            m_sci.send(SCI_SCROLLCARET);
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

// --- Reading the document ---------------------------------------------------------------------

int ScriptEditor::lineLength16(int line) const
{
    return utf16Length(m_sci.lineBytes(line));
}

int ScriptEditor::lineCount() const
{
    return int(m_sci.send(SCI_GETLINECOUNT));
}

QString ScriptEditor::lineAt(int index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    return decodeUtf8(m_sci.lineBytes(index));
}

QString ScriptEditor::lineText() const
{
    return lineAt(caretY() - 1);
}

QString ScriptEditor::allText() const
{
    // Decoding the whole text gives what decoding line by line does: no sequence runs across a
    // line break.
    const long length = m_sci.length();
    const QString text = decodeUtf8(QByteArrayView(m_sci.rangePointer(0, length), length));
    return m_lineIndex.allCrLf() ? text : withCrLf(text);
}

QByteArrayView ScriptEditor::documentLineBreak() const
{
    const long mode = m_sci.send(SCI_GETEOLMODE);
    return mode == SC_EOL_CR ? "\r" : mode == SC_EOL_LF ? "\n" : "\r\n";
}

QByteArray ScriptEditor::toDocumentBytes(const QString &text) const
{
    return utf8WithLineBreaks(text, documentLineBreak());
}

QByteArray ScriptEditor::toDocumentBytes(QByteArray utf8) const
{
    return utf8WithLineBreaks(std::move(utf8), documentLineBreak());
}

// --- Coordinates --------------------------------------------------------------------------------

SciPos ScriptEditor::toSci(QPoint rowCol) const
{
    const int line = std::clamp(rowCol.y() - 1, 0, lineCount() - 1);
    const int col = std::max(0, rowCol.x() - 1);
    int beyond = 0;
    const qsizetype offset = utf8OffsetOfColumn(m_sci.lineBytes(line), col, beyond);
    return {m_sci.lineStart(line) + long(offset), beyond};
}

QPoint ScriptEditor::fromSci(SciPos at) const
{
    const int line = int(m_sci.lineOf(at.pos));
    const int col = utf16Length(m_sci.bytes(m_sci.lineStart(line), at.pos));
    return {col + int(at.space) + 1, line + 1};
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
    return int(m_sci.send(SCI_LINEFROMPOSITION, m_sci.send(SCI_GETCURRENTPOS))) + 1;
}

QPoint ScriptEditor::caretXY() const
{
    return fromSci(m_sci.caret());
}

void ScriptEditor::setCaretSci(SciPos caret, SciPos anchor)
{
    if (!m_options.has(EditorOption::ScrollPastEol)) {
        caret.space = 0;
        anchor.space = 0;
    }
    m_sci.setSelection(anchor, caret);
    m_sci.showCaret();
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
    const long visible = m_sci.send(SCI_VISIBLEFROMDOCLINE, line - 1);
    m_sci.send(SCI_SETFIRSTVISIBLELINE, std::max(0L, visible - m_sci.send(SCI_LINESONSCREEN) / 2));
}

std::pair<int, int> ScriptEditor::selectionIndexes() const
{
    const auto [anchor, caret] = m_sci.selectionEnds();
    const int a = rowColToCharIndex(fromSci(anchor));
    const int c = rowColToCharIndex(fromSci(caret));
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
    if (m_sci.send(SCI_SELECTIONISRECTANGLE))
        return selectedText();
    const long main = m_sci.send(SCI_GETMAINSELECTION);
    return decodeUtf8(m_sci.bytes(m_sci.send(SCI_GETSELECTIONNSTART, main),
                                  m_sci.send(SCI_GETSELECTIONNEND, main)));
}

void ScriptEditor::replaceSelText(const QString &text)
{
    if (text.isEmpty() && selLength() == 0)
        return; // nothing to replace, and no blanks to add for nothing
    beginUndoBlock();
    if (m_sci.send(SCI_SELECTIONISRECTANGLE))
        m_sci.send(SCI_CLEAR);
    auto [start, end] = m_sci.selectionEnds();
    if (end.pos < start.pos || (end.pos == start.pos && end.space < start.space))
        std::swap(start, end);
    const QByteArray bytes = QByteArray(start.space, ' ') + toDocumentBytes(text);
    replaceSciRange(start.pos, end.pos, bytes);
    const SciPos after {start.pos + long(bytes.size()), 0};
    setCaretSci(after, after);
    endUndoBlock();
}

// --- Edits --------------------------------------------------------------------------------------

void ScriptEditor::replaceSciRange(long start, long end, const QByteArray &bytes)
{
    beginUndoBlock();
    m_sci.send(SCI_SETTARGETRANGE, start, end);
    m_sci.sendText(SCI_REPLACETARGET, bytes.size(), bytes);
    endUndoBlock();
}

void ScriptEditor::replaceLine(int index, const QString &text)
{
    if (index < 0 || index >= lineCount())
        return;
    replaceSciRange(m_sci.lineStart(index), m_sci.lineEnd(index), toDocumentBytes(text));
}

void ScriptEditor::replaceText(QPoint from, QPoint to, const QString &text)
{
    SciPos a = toSci(from);
    SciPos b = toSci(to);
    if (b.pos < a.pos || (b.pos == a.pos && b.space < a.space))
        std::swap(a, b);
    const QByteArray bytes = QByteArray(a.space, ' ') + toDocumentBytes(text);
    replaceSciRange(a.pos, b.pos, bytes);
}

void ScriptEditor::setAllText(const QString &text)
{
    setAllTextUtf8(text.toUtf8());
}

void ScriptEditor::setAllTextUtf8(QByteArray utf8)
{
    const EditorBookmarks::Lines lines = m_bookmarks.lift();
    const bool readOnly = m_sci.send(SCI_GETREADONLY) != 0;
    m_sci.send(SCI_SETREADONLY, 0);
    const QByteArray bytes = toDocumentBytes(std::move(utf8));
    // The undo history is emptied below anyway: not collecting the change spares a copy of the
    // old and of the new text that would only be freed again.
    m_sci.send(SCI_SETUNDOCOLLECTION, 0);
    m_sci.send(SCI_CLEARALL);
    m_sci.sendText(SCI_ADDTEXT, bytes.size(), bytes);
    m_sci.send(SCI_SETUNDOCOLLECTION, 1);
    // The caret goes to the start below, which lays out the first line; styled first, the line
    // is measured in the short runs of its tokens, which the editor caches, instead of in runs
    // of up to a hundred characters it measures anew each time: on a line of megabytes the
    // difference is a minute. The first line is shown and styled at the first paint anyway.
    m_sci.send(SCI_COLOURISE, 0, m_sci.lineEnd(0));
    m_sci.send(SCI_EMPTYUNDOBUFFER);
    m_sci.send(SCI_SETSAVEPOINT);
    m_sci.send(SCI_SETREADONLY, readOnly ? 1 : 0);
    m_lineIndex.forget();
    setCaretSci({}, {});
    m_sci.send(SCI_SETFIRSTVISIBLELINE, 0);
    m_sci.send(SCI_SETXOFFSET, 0);
    m_bookmarks.land(lines);
    fitGutterToDocument();
}

bool ScriptEditor::isModified() const
{
    return m_sci.send(SCI_GETMODIFY) != 0;
}

void ScriptEditor::beginUndoBlock()
{
    ++m_undoDepth;
    beginBulkChange();
    m_sci.send(SCI_BEGINUNDOACTION);
}

void ScriptEditor::endUndoBlock()
{
    if (m_undoDepth == 0)
        return;
    --m_undoDepth;
    m_sci.send(SCI_ENDUNDOACTION);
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
        m_sci.send(SCI_SETMODEVENTMASK,
                   SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEMARKER);
    }
}

void ScriptEditor::endBulkChange()
{
    if (m_bulkDepth == 0 || --m_bulkDepth > 0)
        return;
    m_sci.send(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
    if (!std::exchange(m_bulkChanged, false))
        return;
    m_bookmarks.bulkChangeEnded();
    if (m_options.gutter.autoSize && numberDigits() != m_numberDigits)
        applyGutter();
    emit textChanged();
    emit linesChanged();
}

void ScriptEditor::undo()
{
    beginBulkChange();
    m_sci.send(SCI_UNDO);
    endBulkChange();
}

void ScriptEditor::redo()
{
    beginBulkChange();
    m_sci.send(SCI_REDO);
    endBulkChange();
}

// --- View ---------------------------------------------------------------------------------------

int ScriptEditor::topLine() const
{
    return int(m_sci.send(SCI_DOCLINEFROMVISIBLE, m_sci.send(SCI_GETFIRSTVISIBLELINE))) + 1;
}

void ScriptEditor::setTopLine(int line)
{
    m_sci.send(SCI_SETFIRSTVISIBLELINE, m_sci.send(SCI_VISIBLEFROMDOCLINE, std::max(1, line) - 1));
}

// Width of a column in pixels (the editor font is fixed-pitch).
long ScriptEditor::spaceWidth() const
{
    return std::max(1L, m_sci.sendText(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
}

int ScriptEditor::leftChar() const
{
    return int(m_sci.send(SCI_GETXOFFSET) / spaceWidth()) + 1;
}

void ScriptEditor::setLeftChar(int column)
{
    m_sci.send(SCI_SETXOFFSET, (std::max(1, column) - 1) * spaceWidth());
}

QPoint ScriptEditor::rowColAtPoint(QPoint point) const
{
    const long pos = m_sci.send(SCI_POSITIONFROMPOINT, point.x(), point.y());
    QPoint rowCol = fromSci({pos, 0});
    const long lineEnd = m_sci.lineEnd(rowCol.y() - 1);
    if (pos == lineEnd && m_options.has(EditorOption::ScrollPastEol)) {
        const long beyond = point.x() - m_sci.send(SCI_POINTXFROMPOSITION, 0, lineEnd);
        if (beyond > 0)
            rowCol.rx() += int((beyond + spaceWidth() / 2) / spaceWidth());
    }
    return rowCol;
}

QRect ScriptEditor::characterBox(QPoint rowCol) const
{
    const SciPos at = toSci(rowCol);
    const long x = m_sci.send(SCI_POINTXFROMPOSITION, 0, at.pos) + at.space * spaceWidth();
    const long y = m_sci.send(SCI_POINTYFROMPOSITION, 0, at.pos);
    const long line = m_sci.lineOf(at.pos);
    const long next = at.space > 0 || at.pos >= m_sci.lineEnd(line)
        ? x + spaceWidth()
        : m_sci.send(SCI_POINTXFROMPOSITION, 0, m_sci.after(at.pos));
    const long height = m_sci.send(SCI_TEXTHEIGHT, line);
    return QRect(int(x), int(y), int(std::max(1L, next - x)), int(height));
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
    return m_sci.send(SCI_GETOVERTYPE) == 0;
}

void ScriptEditor::setInsertMode(bool insert)
{
    m_sci.send(SCI_SETOVERTYPE, insert ? 0 : 1);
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
    return m_bookmarks.bookmark(number, column, line);
}

void ScriptEditor::setBookmark(int number, int column, int line)
{
    m_bookmarks.set(number, column, line);
}

void ScriptEditor::clearBookmark(int number)
{
    m_bookmarks.clear(number);
}

void ScriptEditor::clearAllBookmarks()
{
    m_bookmarks.clearAll();
}

QImage ScriptEditor::bookmarkGlyph(int number) const
{
    return m_bookmarks.glyph(number);
}

// --- Change notices -----------------------------------------------------------------------------

// Inserted and removed text, for assistive technology while it listens.
void ScriptEditor::tellAccessibility(int position, int type, const char *text, int length)
{
    if (!QAccessible::isActive() || !text)
        return;
    const int offset = rowColToCharIndex(fromSci({position, 0}));
    const QString changed = withCrLf(decodeUtf8(QByteArrayView(text, length)));
    if (type & SC_MOD_INSERTTEXT) {
        QAccessibleTextInsertEvent event(this, offset, changed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextRemoveEvent event(this, offset, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void ScriptEditor::onModified(int position, int type, const char *text, int length, int linesAdded)
{
    if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        tellAccessibility(position, type, text, length);
    if (m_bulkDepth > 0 && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        m_bulkChanged = true;
    m_bookmarks.textModified(position, type, length, linesAdded);
    if (type & SC_MOD_BEFOREINSERT)
        m_lineIndex.noteChangeAhead(position, 0);
    if (type & SC_MOD_BEFOREDELETE)
        m_lineIndex.noteChangeAhead(position, length);
    if (linesAdded != 0 && m_options.gutter.autoSize && numberDigits() != m_numberDigits)
        applyGutter();
}

// --- Documents ----------------------------------------------------------------------------------

// Settings Scintilla keeps in the document rather than in the view.
void ScriptEditor::prepareDocument()
{
    m_sci.send(SCI_SETCODEPAGE, SC_CP_UTF8);
    m_sci.send(SCI_SETEOLMODE, SC_EOL_CRLF);
    m_sci.send(SCI_SETTABWIDTH, std::max(1, m_options.tabWidth));
    m_sci.send(SCI_SETINDENT, 0);
    m_sci.send(SCI_SETUSETABS, m_options.has(EditorOption::TabsToSpaces) ? 0 : 1);
}

QString EditorDocument::text() const
{
    return m_owner ? m_owner->textOf(*this) : QString();
}

// Runs read with an access to the document: the editor's own while it shows it, else the hidden
// reader's, which lets the document go again afterwards.
template<typename F>
auto ScriptEditor::withDocument(const EditorDocument &document, F &&read) const
{
    if (document.m_doc == m_sci.document())
        return read(m_sci);
    if (!m_reader)
        m_reader = std::make_unique<QsciScintillaBase>();
    m_reader->SendScintilla(SCI_SETDOCPOINTER, 0UL, document.m_doc);
    const SciAccess sci(*m_reader);
    auto result = read(sci);
    m_reader->SendScintilla(SCI_SETDOCPOINTER, 0UL, static_cast<void *>(nullptr));
    return result;
}

QString ScriptEditor::textOf(const EditorDocument &document) const
{
    if (!document.m_doc)
        return {};
    if (document.m_doc == m_sci.document())
        return allText();
    QString text = withDocument(document, [](const SciAccess &sci) {
        return decodeUtf8(QByteArrayView(sci.rangePointer(0, sci.length()), sci.length()));
    });
    // Lone CR and LF read as CR LF, as the lines are joined.
    const EditorLineFacts &facts = document.m_facts;
    if (facts.unknown || facts.dirty || facts.oddBreaks > 0)
        text = withCrLf(text);
    return text;
}

bool ScriptEditor::isModified(const EditorDocument &document) const
{
    if (!document.m_doc)
        return false;
    return withDocument(document,
                        [](const SciAccess &sci) { return sci.send(SCI_GETMODIFY) != 0; });
}

void ScriptEditor::setSavePoint(EditorDocument &document)
{
    if (!document.m_doc)
        return;
    withDocument(document, [](const SciAccess &sci) { return sci.send(SCI_SETSAVEPOINT); });
}

EditorDocument::~EditorDocument()
{
    if (m_owner)
        m_owner->releaseDocument(*this);
}

void ScriptEditor::releaseDocument(EditorDocument &document)
{
    m_documents.removeOne(&document);
    m_lineIndex.release(document.m_facts);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document.m_doc); // a view showing it keeps its own
    document.m_doc = nullptr;
    document.m_owner = nullptr;
}

void ScriptEditor::showDocument(EditorDocument &document)
{
    if (!document.m_doc) {
        document.m_doc = reinterpret_cast<void *>(m_sci.send(SCI_CREATEDOCUMENT));
        document.m_owner = this;
        m_documents.append(&document);
    }
    if (document.m_doc == m_sci.document())
        return;
    // The document left holds no bookmark markers, so none is found when it is shown again.
    const EditorBookmarks::Lines lines = m_bookmarks.lift();
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document.m_doc);
    m_lineIndex.follow(document.m_facts);
    prepareDocument();
    m_bookmarks.land(lines);
    fitGutterToDocument();
}

// --- Options ------------------------------------------------------------------------------------

void ScriptEditor::applyOptions(const EditorOptions &options)
{
    m_options = options;
    m_keys->setKeyStrokes(options.keyStrokes);

    m_sci.send(SCI_SETTABWIDTH, std::max(1, options.tabWidth));
    m_sci.send(SCI_SETUSETABS, options.has(EditorOption::TabsToSpaces) ? 0 : 1);
    m_sci.send(SCI_SETVIRTUALSPACEOPTIONS,
               SCVS_RECTANGULARSELECTION
                   | (options.has(EditorOption::ScrollPastEol) ? SCVS_USERACCESSIBLE : 0));
    m_sci.send(SCI_SETENDATLASTLINE, options.has(EditorOption::ScrollPastEof) ? 0 : 1);
    setAutoIndent(options.has(EditorOption::AutoIndent));
    m_sci.send(SCI_SETVIEWWS,
               options.has(EditorOption::ShowSpecialChars) ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    m_sci.send(SCI_SETVIEWEOL, options.has(EditorOption::ShowSpecialChars) ? 1 : 0);
    m_sci.send(SCI_HIDESELECTION, options.hideSelection && !hasFocus() ? 1 : 0);
    const Qt::ScrollBarPolicy bars = options.has(EditorOption::HideShowScrollbars)
        ? Qt::ScrollBarAsNeeded
        : Qt::ScrollBarAlwaysOn;
    // A bar its owner switched off (SCI_SETHSCROLLBAR / SCI_SETVSCROLLBAR 0: the command info,
    // the highlighting preview) stays off whatever the options say.
    setVerticalScrollBarPolicy(m_sci.send(SCI_GETVSCROLLBAR) ? bars : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(m_sci.send(SCI_GETHSCROLLBAR) ? bars : Qt::ScrollBarAlwaysOff);

    applyStyles();
    applyGutter();
    applyCaretStyle();

    m_sci.send(SCI_SETSCROLLWIDTHTRACKING,
               options.has(EditorOption::AutoSizeMaxScrollWidth) ? 1 : 0);
    m_sci.send(SCI_SETSCROLLWIDTH, std::max(1L, long(options.maxScrollWidth) * spaceWidth()));
}

void ScriptEditor::setStyle(int style, const QFont &font, const QColor &fore, const QColor &back)
{
    m_sci.sendText(SCI_STYLESETFONT, style, font.family().toUtf8());
    m_sci.send(SCI_STYLESETSIZE, style, font.pointSize());
    m_sci.send(SCI_STYLESETBOLD, style, font.bold() ? 1 : 0);
    m_sci.send(SCI_STYLESETITALIC, style, font.italic() ? 1 : 0);
    m_sci.send(SCI_STYLESETUNDERLINE, style, font.underline() ? 1 : 0);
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
        m_sci.send(SCI_STYLECLEARALL);
    }
    SendScintilla(SCI_SETCARETFORE, text);

    const int spacing = m_options.extraLineSpacing;
    m_sci.send(SCI_SETEXTRAASCENT, spacing / 2);
    m_sci.send(SCI_SETEXTRADESCENT, spacing - spacing / 2);

    const std::optional<QColor> selFore = colorFromValue(m_options.selectedColor.foreground);
    const std::optional<QColor> selBack = colorFromValue(m_options.selectedColor.background);
    SendScintilla(SCI_SETSELFORE, selFore ? 1UL : 0UL, selFore.value_or(QColor()));
    SendScintilla(SCI_SETSELBACK, selBack ? 1UL : 0UL, selBack.value_or(QColor()));

    const std::optional<QColor> edge = colorFromValue(m_options.rightEdgeColor);
    m_sci.send(SCI_SETEDGECOLUMN, std::max(0, m_options.rightEdge));
    m_sci.send(SCI_SETEDGEMODE, edge && m_options.rightEdge > 0 ? EDGE_LINE : EDGE_NONE);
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
    const FontSetting &fontSetting = g.useFontStyle ? g.font : m_options.font;
    const QFont font = toQFont(fontSetting);
    setStyle(STYLE_LINENUMBER, font,
             colorOr(fontSetting.color, palette().color(QPalette::ButtonText)),
             colorOr(g.color, palette().color(QPalette::Button)));

    const int digits = numberDigits();
    m_numberDigits = digits;
    const long numberWidth
        = m_sci.sendText(SCI_TEXTWIDTH, STYLE_LINENUMBER, QByteArray(digits, '9')) + 8;
    // Scintilla numbers lines from 1 without padding; other numbering is written as margin text,
    // for the lines on screen only (see numberShownLines).
    m_sci.send(SCI_SETMARGINTYPEN, kNumberMargin,
               ownLineNumbers() ? SC_MARGIN_RTEXT : SC_MARGIN_NUMBER);
    m_sci.send(SCI_SETMARGINMASKN, kNumberMargin, 0);
    m_numbered = {};
    numberShownLines();
    m_sci.send(SCI_SETMARGINWIDTHN, kNumberMargin,
               g.visible && g.showLineNumbers ? numberWidth : 0);
    m_bookmarks.applyGlyphs(m_options.bookmarkOptions.glyphsVisible);
    m_sci.send(SCI_SETMARGINTYPEN, kBookmarkMargin, SC_MARGIN_SYMBOL);
    m_sci.send(SCI_SETMARGINMASKN, kBookmarkMargin, EditorBookmarks::MarkerMask);
    m_sci.send(SCI_SETMARGINWIDTHN, kBookmarkMargin,
               g.visible ? m_bookmarks.glyphWidth() + kBookmarkMarginPadding : 0);
}

// The gutter's look is the view's and stays with it; another text brings only its own count of
// digits and its own line numbers.
void ScriptEditor::fitGutterToDocument()
{
    if (numberDigits() != m_numberDigits) {
        applyGutter();
        return;
    }
    m_numbered = {};
    numberShownLines();
}

bool ScriptEditor::ownLineNumbers() const
{
    const GutterOptions &g = m_options.gutter;
    return g.visible && g.showLineNumbers && (g.zeroStart || g.leadingZeros);
}

// Writes the numbers of the lines on screen into the number margin, when the gutter numbers from
// 0 or pads with zeros. Lines off screen need none, so the cost follows the view's height, not
// the document's length.
void ScriptEditor::numberShownLines()
{
    if (!ownLineNumbers())
        return;
    const long first = m_sci.send(SCI_DOCLINEFROMVISIBLE, m_sci.send(SCI_GETFIRSTVISIBLELINE));
    const long last = std::min(first + m_sci.send(SCI_LINESONSCREEN) + 1, m_sci.lineCount() - 1);
    const NumberedRange range {m_sci.document(), first, last, m_sci.lineCount(), m_numberDigits};
    if (range == m_numbered)
        return;
    m_numbered = range;
    const GutterOptions &g = m_options.gutter;
    for (long line = first; line <= last; ++line) {
        const long number = g.zeroStart ? line : line + 1;
        const QByteArray text = g.leadingZeros
            ? QByteArray::number(qlonglong(number)).rightJustified(m_numberDigits, '0')
            : QByteArray::number(qlonglong(number));
        m_sci.sendText(SCI_MARGINSETTEXT, line, text);
        m_sci.send(SCI_MARGINSETSTYLE, line, STYLE_LINENUMBER);
    }
}

void ScriptEditor::applyCaretStyle()
{
    m_overwriteShown = m_sci.send(SCI_GETOVERTYPE) != 0;
    const CaretType type = m_overwriteShown ? m_options.overwriteCaret : m_options.insertCaret;
    long style = CARETSTYLE_LINE;
    if (m_options.has(EditorOption::NoCaret))
        style = CARETSTYLE_INVISIBLE;
    else if (type == CaretType::Block || type == CaretType::HalfBlock)
        style = CARETSTYLE_BLOCK;
    m_sci.send(SCI_SETCARETSTYLE, style);
    m_sci.send(SCI_SETCARETWIDTH, 2);
}

void ScriptEditor::setActiveLineColor(Color32 color)
{
    m_activeLineColor = color;
    const std::optional<QColor> c = colorFromValue(color);
    m_sci.send(SCI_SETCARETLINEVISIBLE, c ? 1 : 0);
    if (c)
        SendScintilla(SCI_SETCARETLINEBACK, *c);
}

void ScriptEditor::setLexer(QsciLexer *lexer)
{
    QsciScintilla::setLexer(lexer);
    applyStyles();
    applyGutter();
}

void ScriptEditor::setWrapMode(WrapMode mode)
{
    QsciScintilla::setWrapMode(mode);
    // The lines are laid out again as they are painted: only then is it known where the caret
    // lies.
    m_sci.send(SCI_SCROLLCARET);
    m_caretIntoViewAfterPaint = true;
}

// --- Events -------------------------------------------------------------------------------------

QVariant ScriptEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
    case Qt::ImAbsolutePosition:
        break;
    default:
        return QsciScintilla::inputMethodQuery(query);
    }
    const long caret = m_sci.send(SCI_GETCURRENTPOS);
    const long line = m_sci.lineOf(caret);
    const long start = m_sci.lineStart(line);
    const long end = m_sci.lineEnd(line);
    // Positions within the caret line, in UTF-16 units; an anchor on another line counts as the
    // line's start or end.
    const auto column
        = [&](long pos) { return utf16Length(m_sci.bytes(start, std::clamp(pos, start, end))); };
    switch (query) {
    case Qt::ImCursorPosition:
        return column(caret);
    case Qt::ImAnchorPosition:
        return column(m_sci.send(SCI_GETANCHOR));
    case Qt::ImSurroundingText:
        return decodeUtf8(m_sci.bytes(start, end));
    case Qt::ImTextBeforeCursor:
        return decodeUtf8(m_sci.bytes(start, caret));
    case Qt::ImTextAfterCursor:
        return decodeUtf8(m_sci.bytes(caret, end));
    default: // Qt::ImAbsolutePosition
        return rowColToCharIndex(fromSci({caret, 0}));
    }
}

bool ScriptEditor::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (m_keys->acceptsShortcutOverride(ke) && !leftToWindow(*ke))
            ke->accept();
        else
            ke->ignore();
        return true;
    }
    return QsciScintilla::event(e);
}

// The window's actions come first: a key that an enabled action of the window claims is its,
// unless it is the second key of a two-key binding already begun.
bool ScriptEditor::leftToWindow(const QKeyEvent &e) const
{
    return !m_keys->waitsForSecondKey() && ActionTable::actionForKey(*this, e);
}

void ScriptEditor::keyPressEvent(QKeyEvent *e)
{
    // Such a key arrives only when the window's shortcut did not take it (see ActionTable): the
    // window runs the action once the key goes up to it.
    if (leftToWindow(*e)) {
        e->ignore();
        return;
    }
    if (!m_keys->handleKeyPress(e))
        QsciScintilla::keyPressEvent(e);
    if ((m_sci.send(SCI_GETOVERTYPE) != 0) != m_overwriteShown)
        applyCaretStyle();
}

void ScriptEditor::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton && m_options.has(EditorOption::RightMouseMovesCursor)) {
        const QPoint at = e->position().toPoint();
        const long pos = m_sci.send(SCI_POSITIONFROMPOINT, at.x(), at.y());
        const long start = m_sci.send(SCI_GETSELECTIONSTART);
        const long end = m_sci.send(SCI_GETSELECTIONEND);
        if (start == end || pos < start || pos > end)
            m_sci.send(SCI_GOTOPOS, pos);
    }
    QsciScintilla::mousePressEvent(e);
}

void ScriptEditor::focusInEvent(QFocusEvent *e)
{
    QsciScintilla::focusInEvent(e);
    m_sci.send(SCI_HIDESELECTION, 0);
}

void ScriptEditor::focusOutEvent(QFocusEvent *e)
{
    QsciScintilla::focusOutEvent(e);
    if (m_options.hideSelection)
        m_sci.send(SCI_HIDESELECTION, 1);
}

bool ScriptEditor::focusNextPrevChild(bool next)
{
    // Tab stays in the editor while it wants tabs; otherwise it moves the focus.
    if (m_options.wantTabs)
        return QsciScintilla::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}

// Decides the drags that are not plain text: snippets of the Snippets pane, files
// (EditorOption::DropFiles) and the editor's own text (EditorOption::DragDropEditing). Returns
// false for the others, which Scintilla handles.
bool ScriptEditor::decideDrag(QDropEvent *e)
{
    if (e->mimeData() && e->mimeData()->hasFormat(snippetMimeType())) {
        if (!m_takesSnippets) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        if (e->type() != QEvent::Drop) {
            // The drop goes in at the caret, which follows the pointer.
            setFocus(Qt::MouseFocusReason);
            setCaretXY(rowColAtPoint(e->position().toPoint()));
        }
        return true;
    }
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
    if (!e->isAccepted())
        return;
    if (e->mimeData()->hasFormat(snippetMimeType())) {
        // A group, or a snippet without code, inserts nothing: an empty text would still
        // replace the selection.
        insertTextAtCaret(*this, QString::fromUtf8(e->mimeData()->data(snippetMimeType())));
        return;
    }
    if (!hasLocalFiles(e->mimeData()))
        return;
    QStringList paths;
    for (const QUrl &url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    emit filesDropped(paths);
}

} // namespace quillon
