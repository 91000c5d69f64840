/*
 * Colours a QScintilla editor's script text by running the tokenizer over whole lines and writing
 * one style byte for each text byte. styleText widens each request to whole lines, or to the top
 * when the document was last styled with other user commands. styleLines decodes each line to
 * UTF-16, maps token positions back to byte offsets, and stores the tokenizer's range as line
 * state so that a later call can resume at any line. refreshLooks rebuilds every style's look from
 * the attribute set and announces only what changed. Two indicators draw strikeout and the last
 * character's background, and the viewport's paint filter restyles stale documents and keeps that
 * last character's style current.
 */
#include "language/ScriptLexer.h"

#include "base/Utf8Positions.h"
#include "language/UserCommands.h"
#include "widgets/SciAccess.h"
#include "widgets/SystemColors.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QFontDatabase>

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

using Sci = QsciScintillaBase;

// The zero-filled array has one element more than IdentChars, so its last stays '\0' and data() is
// a terminated C string.
constexpr auto WordCharacters = [] {
    std::array<char, detail::IdentChars.size() + 1> chars {};
    for (std::size_t i = 0; i < detail::IdentChars.size(); ++i)
        chars[i] = char(detail::IdentChars[i]);
    return chars;
}();

// Scintilla takes colours as 0xBBGGRR with no alpha; for example, QColor(255, 128, 0) gives
// 0x0080FF.
long bgr(const QColor &color)
{
    return long(color.red()) | long(color.green()) << 8 | long(color.blue()) << 16;
}

} // namespace

ScriptLexer::ScriptLexer(QObject *parent)
    : ScriptLexer(nullptr, parent)
{ }

// m_own always exists, so attributes() never yields null; setAttributes comes last so that the
// first looks use the system fixed font.
ScriptLexer::ScriptLexer(HighlighterAttributes *attributes, QObject *parent)
    : QsciLexerCustom(parent)
    , m_own(std::make_unique<HighlighterAttributes>())
    , m_baseFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    connect(m_own.get(), &HighlighterAttributes::attributeChanged, this,
            [this] { refreshLooks(); });
    setAttributes(attributes);
}

ScriptLexer::~ScriptLexer() = default;

const char *ScriptLexer::language() const
{
    return "VellScript";
}

// SpaceStyle is answered first because its kind is -1, which cannot index TokenKindNames; styles
// without a look (32 to 39, or past the twins) get an empty name.
QString ScriptLexer::description(int style) const
{
    if (style == SpaceStyle)
        return QStringLiteral("Space");
    if (!lookAt(style))
        return {};
    const std::string_view name = TokenKindNames[std::size_t(kindOfStyle(style))];
    const QString kind = QString::fromLatin1(name.data(), qsizetype(name.size()));
    return style >= TwinStyleBase ? kind + QStringLiteral(" (last character)") : kind;
}

const char *ScriptLexer::wordCharacters() const
{
    return WordCharacters.data();
}

// Styles 0 to StyleCount-1 map to m_looks, and TwinStyleBase onward maps to m_twinLooks by kind;
// everything else, DefaultStyle included, gets null, so callers fall back to the editor's colours
// and base font.
const ScriptLexer::Look *ScriptLexer::lookAt(int style) const
{
    if (style >= 0 && style < StyleCount)
        return &m_looks[std::size_t(style)];
    if (style >= TwinStyleBase && style < twinStyleOfKind(TokenKindCount))
        return &m_twinLooks[std::size_t(kindOfStyle(style))];
    return nullptr;
}

QColor ScriptLexer::color(int style) const
{
    const Look *look = lookAt(style);
    return look ? look->color : m_editorText;
}

QColor ScriptLexer::paper(int style) const
{
    const Look *look = lookAt(style);
    return look ? look->paper : m_editorPaper;
}

QFont ScriptLexer::font(int style) const
{
    const Look *look = lookAt(style);
    return look ? look->font : m_baseFont;
}

bool ScriptLexer::eolFill(int) const
{
    return false;
}

// The defaults equal the current values, because the attributes, not the base class's stored
// settings, decide every style.
QColor ScriptLexer::defaultColor(int style) const
{
    return color(style);
}

QColor ScriptLexer::defaultPaper(int style) const
{
    return paper(style);
}

QFont ScriptLexer::defaultFont(int style) const
{
    return font(style);
}

void ScriptLexer::setColor(const QColor &c, int style)
{
    if (style < 0 || style == DefaultStyle)
        setEditorColors(m_editorPaper, c);
}

void ScriptLexer::setPaper(const QColor &c, int style)
{
    if (style < 0 || style == DefaultStyle)
        setEditorColors(c, m_editorText);
}

void ScriptLexer::setFont(const QFont &f, int style)
{
    if (style < 0 || style == DefaultStyle)
        setBaseFont(f);
}

// The filter leaves the old viewport before the editor is swapped, so a lexer moved between
// editors never watches two viewports.
void ScriptLexer::setEditor(QsciScintilla *editor)
{
    if (m_editor)
        m_editor->viewport()->removeEventFilter(this);
    QsciLexerCustom::setEditor(editor);
    m_editor = editor;
    if (!editor)
        return;
    const SciAccess sci(*editor);
    sci.send(Sci::SCI_INDICSETSTYLE, StrikeOutIndicator, Sci::INDIC_STRIKE);
    // Each run of strikeout carries its colour as the indicator's value.
    sci.send(Sci::SCI_INDICSETFLAGS, StrikeOutIndicator, Sci::SC_INDICFLAG_VALUEBEFORE);
    // Paints exactly the rectangle Scintilla fills with a character's background, under the
    // text; its value is the colour.
    sci.send(Sci::SCI_INDICSETSTYLE, LastCharacterIndicator, Sci::INDIC_FULLBOX);
    // Fill and outline are both opaque, and the box is drawn under the text, so it replaces the
    // background while the glyph stays visible.
    sci.send(Sci::SCI_INDICSETALPHA, LastCharacterIndicator, 255);
    sci.send(Sci::SCI_INDICSETOUTLINEALPHA, LastCharacterIndicator, 255);
    sci.send(Sci::SCI_INDICSETUNDER, LastCharacterIndicator, 1);
    sci.send(Sci::SCI_INDICSETFLAGS, LastCharacterIndicator, Sci::SC_INDICFLAG_VALUEBEFORE);
    // Another document may be shown at any time; it is checked before each paint.
    editor->viewport()->installEventFilter(this);
}

// Disconnecting every signal from the old set also drops its destroyed handler, so a set that was
// replaced cannot later clear m_shared.
void ScriptLexer::setAttributes(HighlighterAttributes *attributes)
{
    if (m_shared)
        disconnect(m_shared, nullptr, this, nullptr);
    m_shared = attributes;
    if (attributes) {
        connect(attributes, &HighlighterAttributes::attributeChanged, this,
                [this] { refreshLooks(); });
        // A set that goes away leaves the lexer with its own.
        connect(attributes, &QObject::destroyed, this, [this] {
            m_shared = nullptr;
            refreshLooks();
        });
    }
    refreshLooks();
}

HighlighterAttributes *ScriptLexer::attributes() const
{
    // m_shared is a QPointer and reads null once its set is destroyed, so the lexer then falls
    // back to m_own.
    return m_shared ? m_shared.data() : m_own.get();
}

const HighlighterAttributes &ScriptLexer::attrs() const
{
    return *attributes();
}

void ScriptLexer::setBaseFont(const QFont &font)
{
    m_baseFont = font;
    refreshLooks();
}

void ScriptLexer::setEditorColors(const QColor &paper, const QColor &text)
{
    m_editorPaper = paper;
    m_editorText = text;
    refreshLooks();
}

// A strikeout takes the foreground after its fallback; for example, an attribute with StrikeOut
// and no foreground strikes in m_editorText.
ScriptLexer::Look ScriptLexer::lookOf(int style) const
{
    Look look {m_editorText, m_editorPaper, m_baseFont, QColor()};
    const HighlighterAttribute *attribute = attrs().tokenAttribute(kindOfStyle(style));
    if (!attribute)
        return look;
    look.color = colorFromValue(attribute->foreground).value_or(m_editorText);
    look.paper = colorFromValue(attribute->background).value_or(m_editorPaper);
    if (attribute->style & FontStyle::Bold)
        look.font.setBold(true);
    if (attribute->style & FontStyle::Italic)
        look.font.setItalic(true);
    if (attribute->style & FontStyle::Underline)
        look.font.setUnderline(true);
    if (attribute->style & FontStyle::StrikeOut)
        look.strike = look.color;
    return look;
}

// apply compares each field of the old look with the new one, emits the base class's change signal
// only for fields that differ, stores the new look, and reports only whether the strike colour
// changed, since that alone needs restyling.
void ScriptLexer::refreshLooks()
{
    const auto apply = [this](Look &old, const Look &look, int style) {
        if (look.color != old.color)
            Q_EMIT colorChanged(look.color, style);
        if (look.paper != old.paper)
            Q_EMIT paperChanged(look.paper, style);
        if (look.font != old.font)
            Q_EMIT fontChanged(look.font, style);
        const bool strikeChanged = look.strike != old.strike;
        old = look;
        return strikeChanged;
    };
    apply(m_defaultLook, Look {m_editorText, m_editorPaper, m_baseFont, QColor()}, DefaultStyle);
    bool strikeChanged = false;
    // m_anyStrikeOut is recomputed from scratch so that styleLines can skip run tracking when no
    // style strikes.
    m_anyStrikeOut = false;
    for (int style = 0; style < StyleCount; ++style) {
        strikeChanged |= apply(m_looks[std::size_t(style)], lookOf(style), style);
        m_anyStrikeOut |= m_looks[std::size_t(style)].strike.isValid();
    }
    // Twins are computed after m_looks because each copies its kind's colour and font from there,
    // with the editor's paper in place of the kind's.
    for (int kind = 0; kind < TokenKindCount; ++kind) {
        // Strikeout is drawn by the runs of the kind's own style.
        const Look &own = m_looks[std::size_t(styleOfKind(kind))];
        apply(m_twinLooks[std::size_t(kind)], Look {own.color, m_editorPaper, own.font, QColor()},
              twinStyleOfKind(kind));
    }
    // Where strikeout is drawn, and in which colour, is part of the styling.
    if (strikeChanged)
        restyle();
}

void ScriptLexer::setUserCommands(const UserCommands *commands)
{
    m_userCommands = commands;
}

UserCommandSnapshot ScriptLexer::currentCommands() const
{
    // Null when there is no source, so a document styled without commands compares equal to
    // another such state.
    return m_userCommands ? m_userCommands->snapshot() : nullptr;
}

void ScriptLexer::restyle()
{
    if (!m_editor)
        return;
    invalidate();
    m_editor->viewport()->update();
}

// Callers must have an editor. The commands are recorded here, so the paint filter does not
// invalidate the same document again before it is styled.
void ScriptLexer::invalidate()
{
    // Everything from the start counts as unstyled; painting asks for what is shown.
    const SciAccess sci(*m_editor);
    sci.send(Sci::SCI_STARTSTYLING, 0, 0);
    m_documentCommands.insert(sci.document(), currentCommands());
}

// Documents are keyed by their pointer, so each document an editor switches to keeps its own
// record of the commands it was styled with.
bool ScriptLexer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_editor && watched == m_editor->viewport()) {
        // A document shown again after the user commands changed (or one this lexer has not
        // styled yet): the paint that is about to happen styles what it shows anew.
        const void *document = SciAccess(*m_editor).document();
        const auto found = m_documentCommands.constFind(document);
        if (found == m_documentCommands.cend() || *found != currentCommands())
            invalidate();
        followLastCharacter();
    }
    return QsciLexerCustom::eventFilter(watched, event);
}

// end is exclusive, hence end - 1: for example, start 10 and end 25 style the lines holding bytes
// 10 and 24.
void ScriptLexer::styleText(int start, int end)
{
    if (!m_editor || end <= start)
        return;
    const SciAccess sci(*m_editor);
    const UserCommandSnapshot commands = currentCommands();
    const void *document = sci.document();
    const auto found = m_documentCommands.find(document);
    // Resetting start to 0 restyles from the top up to end, since no line state above start can be
    // trusted.
    if (found == m_documentCommands.end() || *found != commands) {
        // Styled with other user commands, or never by this lexer: style again from the top.
        start = 0;
        m_documentCommands.insert(document, commands);
    }
    // The tokenizer is reconfigured only when the snapshot differs, not at every call.
    if (commands != m_commands) {
        m_commands = commands;
        m_tokenizer.setUserCommands(commands);
    }
    const int firstLine = int(sci.lineOf(start));
    const int lastLine = int(sci.lineOf(end - 1));
    styleLines(firstLine, lastLine);
}

void ScriptLexer::styleLines(int firstLine, int lastLine)
{
    const SciAccess sci(*m_editor);
    const int startPos = int(sci.lineStart(firstLine));
    // endPos includes the last line's line break; on the final line it is the document's length.
    const int endPos
        = lastLine + 1 < sci.lineCount() ? int(sci.lineStart(lastLine + 1)) : int(sci.length());
    const int length = endPos - startPos;
    if (length <= 0)
        return;
    const char *text = sci.rangePointer(startPos, length);
    const bool utf8 = sci.send(Sci::SCI_GETCODEPAGE) == Sci::SC_CP_UTF8;

    if (firstLine == 0)
        m_tokenizer.resetRange();
    else
        m_tokenizer.setRange(quintptr(sci.send(Sci::SCI_GETLINESTATE, firstLine - 1)));
    if (m_styles.size() < std::size_t(length))
        m_styles.resize(std::size_t(length));
    char *styles = m_styles.data();
    m_strikeRuns.clear();

    // Line ends are found with memchr; the next CR and LF are remembered, so that a text with
    // only one kind of line end is not searched again for the other at every line.
    const char *const textEnd = text + length;
    // Both markers start before the text so that the first line searches for each; in LF-only text
    // nextCr becomes textEnd once and is never searched again.
    const char *nextLf = text - 1;
    const char *nextCr = text - 1;
    const auto find = [textEnd](const char *from, char c) {
        const void *hit = std::memchr(from, c, std::size_t(textEnd - from));
        return hit ? static_cast<const char *>(hit) : textEnd;
    };

    const char *lineStart = text;
    for (int line = firstLine; line <= lastLine && lineStart < textEnd; ++line) {
        if (nextLf < lineStart)
            nextLf = find(lineStart, '\n');
        if (nextCr < lineStart)
            nextCr = find(lineStart, '\r');
        const char *contentEnd = std::min(nextLf, nextCr);
        // CR, LF and CRLF all end a line; CR followed by LF is taken as one break.
        const char *lineEnd = contentEnd;
        if (lineEnd < textEnd && *lineEnd == '\r')
            ++lineEnd;
        if (lineEnd < textEnd && *lineEnd == '\n')
            ++lineEnd;

        const int lineOffset = int(lineStart - text);
        const int lineBytes = int(contentEnd - lineStart);
        // With identity, unit indices equal byte offsets; otherwise offsets maps them. For
        // example, "é=1" is bytes C3 A9 3D 31, so the token "1" at units 2 to 3 becomes bytes 3 to
        // 4.
        bool identity = true;
        const int units = decodeLine(lineStart, lineBytes, utf8, identity);
        const int *offsets = m_offsets.data();
        m_tokenizer.setLine(QStringView(m_units.data(), units), line);
        char *lineStyles = styles + lineOffset;
        while (!m_tokenizer.atEol()) {
            const int first = m_tokenizer.tokenPos();
            const int last = first + int(m_tokenizer.token().size());
            const int from = identity ? first : offsets[first];
            const int to = identity ? last : offsets[last];
            const int style = styleOfKind(m_tokenizer.tokenKindNumber());
            std::memset(lineStyles + from, style, std::size_t(to - from));
            // Adjacent runs of the same struck style merge, so a row of struck tokens costs one
            // fill call.
            if (m_anyStrikeOut && m_looks[std::size_t(style)].strike.isValid() && to > from) {
                const int at = startPos + lineOffset + from;
                if (!m_strikeRuns.empty() && m_strikeRuns.back().style == style
                    && m_strikeRuns.back().start + m_strikeRuns.back().length == at)
                    m_strikeRuns.back().length += to - from;
                else
                    m_strikeRuns.push_back({at, to - from, style});
            }
            m_tokenizer.next();
        }
        // The line break's bytes get the Null kind's style, which has the editor's colours.
        std::memset(lineStyles + lineBytes, styleOfKind(TokenKind::Null),
                    std::size_t(lineEnd - contentEnd));
        // Stored so that a later call can begin at the next line without tokenizing those above
        // it.
        sci.send(Sci::SCI_SETLINESTATE, line, long(m_tokenizer.range()));
        lineStart = lineEnd;
    }

    sci.send(Sci::SCI_STARTSTYLING, startPos, 0);
    sci.sendText(Sci::SCI_SETSTYLINGEX, length, styles);
    drawStrikeOut(startPos, length);
    // The restyled bytes now hold their kinds' own styles, so any last-character box over them is
    // cleared; followLastCharacter sets it again where it still applies.
    if (m_lastCharacterDrawn) {
        // A twin restyled above is its kind's own style again; its indicator goes with it.
        const long current = sci.send(Sci::SCI_GETINDICATORCURRENT);
        sci.send(Sci::SCI_SETINDICATORCURRENT, LastCharacterIndicator);
        sci.send(Sci::SCI_INDICATORCLEARRANGE, startPos, length);
        sci.send(Sci::SCI_SETINDICATORCURRENT, current);
    }
    // Only a range that reaches the document's end can contain the last character.
    if (endPos == sci.length())
        followLastCharacter();
    releaseLargeBuffers();
}

namespace {

template<typename T>
std::size_t bytesOf(const std::vector<T> &buffer) noexcept
{
    return buffer.capacity() * sizeof(T);
}

} // namespace

// The buffers are reused from call to call for the few lines that are shown; grown for a huge
// range (a line of megabytes, a whole text styled at once) they are let go afterwards instead of
// being held for good: up to seven bytes for each byte of that range.
void ScriptLexer::releaseLargeBuffers()
{
    // Each buffer over 1 MiB of capacity is freed; for example, m_offsets for a 300,000-byte line
    // holds about 1.2 MB and goes.
    constexpr std::size_t Kept = 1024 * 1024;
    if (bytesOf(m_units) > Kept)
        std::vector<char16_t>().swap(m_units);
    if (bytesOf(m_offsets) > Kept)
        std::vector<int>().swap(m_offsets);
    if (bytesOf(m_styles) > Kept)
        std::vector<char>().swap(m_styles);
}

std::size_t ScriptLexer::bufferBytes() const noexcept
{
    return bytesOf(m_units) + bytesOf(m_offsets) + bytesOf(m_styles);
}

// Bytes are first copied one to a unit, which is the whole result for ASCII or a non-UTF-8 code
// page; both buffers hold length + 1 so that styleLines can read offsets[last] for a token ending
// at the line's end.
int ScriptLexer::decodeLine(const char *bytes, int length, bool utf8, bool &identity)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    if (m_units.size() <= std::size_t(length))
        m_units.resize(std::size_t(length) + 1);
    char16_t *units = m_units.data();
    unsigned char all = 0;
    for (int i = 0; i < length; ++i) {
        units[i] = s[i];
        // The OR of all bytes stays below 0x80 only if every byte is ASCII.
        all |= s[i];
    }
    identity = !utf8 || all < 0x80;
    if (identity)
        return length;

    // The editor's UTF-8, with each unit's byte offset (four bytes for each byte of the line, so
    // only made for a line that needs it).
    if (m_offsets.size() <= std::size_t(length))
        m_offsets.resize(std::size_t(length) + 1);
    return decodeUtf8(QByteArrayView(bytes, length), units, m_offsets.data());
}

void ScriptLexer::drawStrikeOut(int start, int length)
{
    // Once the indicator has been drawn, every later styled range is cleared, even with no struck
    // style left, so removed strikeouts disappear.
    if (!m_anyStrikeOut && !m_strikeOutDrawn)
        return;
    const SciAccess sci(*m_editor);
    // The current indicator and its value are saved and restored around the fills, so other users
    // of them see no change.
    const long current = sci.send(Sci::SCI_GETINDICATORCURRENT);
    const long value = sci.send(Sci::SCI_GETINDICATORVALUE);
    sci.send(Sci::SCI_SETINDICATORCURRENT, StrikeOutIndicator);
    sci.send(Sci::SCI_INDICATORCLEARRANGE, start, length);
    for (const Run &run : m_strikeRuns) {
        sci.send(Sci::SCI_SETINDICATORVALUE,
                 Sci::SC_INDICVALUEBIT | bgr(m_looks[std::size_t(run.style)].strike));
        sci.send(Sci::SCI_INDICATORFILLRANGE, run.start, run.length);
    }
    sci.send(Sci::SCI_SETINDICATORCURRENT, current);
    sci.send(Sci::SCI_SETINDICATORVALUE, value);
    m_strikeOutDrawn = true;
}

void ScriptLexer::followLastCharacter()
{
    const SciAccess sci(*m_editor);
    // An empty text, or one not yet styled to its end, is left alone; styleLines calls this again
    // when it reaches the end.
    const long length = sci.length();
    if (length == 0 || sci.send(Sci::SCI_GETENDSTYLED) < length)
        return; // styled later, and followed then
    // POSITIONBEFORE steps back one whole character; for example, a text of 10 bytes ending in "é"
    // gives first = 8.
    const long first = sci.send(Sci::SCI_POSITIONBEFORE, length);
    const int style = int(sci.send(Sci::SCI_GETSTYLEAT, first));
    const int kind = kindOfStyle(style);
    // kind < 0 rules out SpaceStyle; a null look rules out styles this lexer does not define.
    if (!lookAt(style) || kind < 0)
        return;
    const bool twin = wantsTwin(first, length, kind);
    const int wantedStyle = twin ? twinStyleOfKind(kind) : styleOfKind(kind);
    const long wantedValue
        = twin ? Sci::SC_INDICVALUEBIT | bgr(m_looks[std::size_t(styleOfKind(kind))].paper) : 0;
    // Nothing is sent when style and indicator already match, so the call before each paint causes
    // no further repaint.
    if (style == wantedStyle
        && sci.send(Sci::SCI_INDICATORVALUEAT, LastCharacterIndicator, first) == wantedValue)
        return;

    const long current = sci.send(Sci::SCI_GETINDICATORCURRENT);
    const long value = sci.send(Sci::SCI_GETINDICATORVALUE);
    sci.send(Sci::SCI_SETINDICATORCURRENT, LastCharacterIndicator);
    // The box is always cleared and drawn again only for a twin, so a character going back to its
    // own style loses it.
    sci.send(Sci::SCI_INDICATORCLEARRANGE, first, length - first);
    if (twin) {
        sci.send(Sci::SCI_SETINDICATORVALUE, wantedValue);
        sci.send(Sci::SCI_INDICATORFILLRANGE, first, length - first);
        m_lastCharacterDrawn = true;
    }
    sci.send(Sci::SCI_SETINDICATORCURRENT, current);
    sci.send(Sci::SCI_SETINDICATORVALUE, value);
    // Only the last character's style changes, through a direct SETSTYLING rather than a full
    // restyle.
    if (style != wantedStyle) {
        sci.send(Sci::SCI_STARTSTYLING, first, 0);
        sci.send(Sci::SCI_SETSTYLING, length - first, wantedStyle);
    }
}

bool ScriptLexer::wantsTwin(long first, long length, int kind) const
{
    const SciAccess sci(*m_editor);
    const uchar last = sci.byteAt(length - 1);
    // With a line break last, the last line is empty, and Scintilla paints the space past it with
    // style 0.
    if (last == '\r' || last == '\n')
        return false; // the empty last line is painted with the editor's own style
    // A kind whose background already equals the editor's paper looks the same either way.
    if (m_looks[std::size_t(styleOfKind(kind))].paper == m_editorPaper)
        return false;
    // A selection or a block caret on the character: Scintilla paints its background in the
    // selection's colour, or its glyph in its style's background.
    const bool blockCaret = sci.send(Sci::SCI_GETCARETSTYLE) == Sci::CARETSTYLE_BLOCK;
    const long selections = sci.send(Sci::SCI_GETSELECTIONS);
    // A selection covering the character, or a block caret on it, changes how Scintilla paints it,
    // so the character keeps its own style.
    for (long i = 0; i < selections; ++i) {
        const long start = sci.send(Sci::SCI_GETSELECTIONNSTART, i);
        const long end = sci.send(Sci::SCI_GETSELECTIONNEND, i);
        if (start <= first && first < end)
            return false;
        if (blockCaret && sci.send(Sci::SCI_GETSELECTIONNCARET, i) == first)
            return false;
    }
    // A line background (the active line, a background marker) takes the place of every
    // background on the line and of the space past its end.
    const long line = sci.lineOf(first);
    // The active line replaces the character's background only when its colour is opaque and it is
    // not drawn as a frame.
    if (sci.send(Sci::SCI_GETCARETLINEVISIBLE)
        && sci.lineOf(sci.send(Sci::SCI_GETCURRENTPOS)) == line
        && sci.send(Sci::SCI_GETCARETLINEBACKALPHA) == Sci::SC_ALPHA_NOALPHA
        && sci.send(Sci::SCI_GETCARETLINEFRAME) == 0)
        return false;
    const auto marks = static_cast<unsigned long>(sci.send(Sci::SCI_MARKERGET, line));
    // Any of the 32 markers on the line with a background symbol paints over the whole line.
    for (int marker = 0; marker < 32; ++marker) {
        if (marks & 1UL << marker
            && sci.send(Sci::SCI_MARKERSYMBOLDEFINED, marker) == Sci::SC_MARK_BACKGROUND)
            return false;
    }
    return true;
}

} // namespace quillon
