#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "language/ScriptTokenizer.h"
#include "language/UserCommands.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <random>

// Built with AddressSanitizer (GCC says so with a macro, Clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_TEST_ASAN 1
#endif
#endif
#if defined(QUILLON_TEST_ASAN) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define QUILLON_TEST_LSAN 1
#endif

using namespace quillon;
using Sci = QsciScintillaBase;

namespace {

#if defined(QUILLON_TEST_LSAN)
// QScintilla never frees a document that an editor shows a second time (a reference it takes on
// the second display is not given back). Allocations made while this lives are not reported.
struct IgnoreQScintillaLeaks
{
    IgnoreQScintillaLeaks() { __lsan_disable(); }
    ~IgnoreQScintillaLeaks() { __lsan_enable(); }
    IgnoreQScintillaLeaks(const IgnoreQScintillaLeaks &) = delete;
    IgnoreQScintillaLeaks &operator=(const IgnoreQScintillaLeaks &) = delete;
};
#else
struct IgnoreQScintillaLeaks
{
};
#endif

long send(const QsciScintilla &editor, unsigned int message, unsigned long wParam = 0,
          long lParam = 0)
{
    return editor.SendScintilla(message, wParam, lParam);
}

// An editor showing text through its own lexer, painted offscreen like a real window.
struct Editor
{
    explicit Editor(HighlighterAttributes *attributes = nullptr)
    {
        widget.setUtf8(true);
        widget.resize(600, 400);
        lexer = new ScriptLexer(attributes, &widget);
        widget.setLexer(lexer);
        widget.show();
    }

    void setText(const QString &text)
    {
        widget.setText(text);
        paint();
    }
    // Paints what is shown, which styles what is shown and nothing more.
    void paint()
    {
        QCoreApplication::processEvents();
        widget.viewport()->repaint();
    }
    void showLine(int line)
    {
        send(widget, Sci::SCI_SETFIRSTVISIBLELINE, line);
        paint();
    }
    // The token kind a byte is styled as (-1: no kind's style).
    int kindAt(int position) const
    {
        return ScriptLexer::kindOfStyle(int(send(widget, Sci::SCI_GETSTYLEAT, position)));
    }
    int kindOfLine(int line) const
    {
        return kindAt(int(send(widget, Sci::SCI_POSITIONFROMLINE, line)));
    }
    int endStyled() const { return int(send(widget, Sci::SCI_GETENDSTYLED)); }
    int length() const { return int(send(widget, Sci::SCI_GETLENGTH)); }
    void insert(int position, const char *text)
    {
        widget.SendScintilla(Sci::SCI_INSERTTEXT, uintptr_t(position), text);
    }
    void remove(int position, int length) { send(widget, Sci::SCI_DELETERANGE, position, length); }

    QsciScintilla widget;
    ScriptLexer *lexer = nullptr;
};

// The kind every byte of the text should be styled as: the tokenizer's kind for each code unit,
// the bytes of a character outside the BMP on its first unit, TokenKind::Null on the line breaks.
std::vector<int> expectedKinds(const QStringList &lines, const UserCommandSnapshot &commands = {})
{
    std::vector<int> expected;
    ScriptTokenizer tokenizer;
    tokenizer.setUserCommands(commands);
    for (int l = 0; l < lines.size(); ++l) {
        const QString &line = lines[l];
        std::vector<int> kinds(std::size_t(line.size()), -1);
        tokenizer.setLine(line);
        while (!tokenizer.atEol()) {
            for (qsizetype i = 0; i < tokenizer.token().size(); ++i)
                kinds[std::size_t(tokenizer.tokenPos() + i)] = tokenizer.tokenKindNumber();
            tokenizer.next();
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            qsizetype bytes = 0;
            if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                bytes = 4;
            else if (!line[i].isLowSurrogate() || i == 0 || !line[i - 1].isHighSurrogate())
                bytes = QString(line[i]).toUtf8().size();
            expected.insert(expected.end(), std::size_t(bytes), kinds[std::size_t(i)]);
        }
        if (l + 1 < lines.size())
            expected.insert(expected.end(), 2, TokenKind::Null);
    }
    return expected;
}

std::vector<int> actualKinds(const Editor &editor)
{
    std::vector<int> kinds;
    for (int pos = 0; pos < editor.length(); ++pos)
        kinds.push_back(editor.kindAt(pos));
    return kinds;
}

QString manyLines(int count, const QString &line)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(line);
    return lines.join(u"\r\n");
}

} // namespace

TEST(ScriptLexer, StylesFollowTheTokenizer)
{
    const QStringList lines = {
        u"/* header"_qs,
        u"still comment */ start:"_qs,
        u"  MOV eax, \"Gr\u00FC\u00DFe {$RESULT} \u00E9t\u00E9\" // caf\u00E9"_qs,
        u"FIND eip, #6A00E8#, \u4E2D\u6587 x"_qs,
        u"\tEVAL \"\U0001F600{x}\U0001F600\" \U0001F600 label2: ; \u00E9"_qs,
        u""_qs,
        u"JE End // open"_qs,
        u"  CALL GetTickCount"_qs,
        u"#LOG \U00010348 \u20AC"_qs,
    };
    Editor editor;
    editor.setText(lines.join(u"\r\n"));
    send(editor.widget, Sci::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(actualKinds(editor), expectedKinds(lines));

    // Each line keeps what it leaves open for the next: the comment of line 0 is still open.
    EXPECT_EQ(send(editor.widget, Sci::SCI_GETLINESTATE, 0), RangeState::BlockComment);
    EXPECT_EQ(send(editor.widget, Sci::SCI_GETLINESTATE, 1), RangeState::Unknown);

    // Editing in the middle restyles from that line on, with the range carried in.
    editor.insert(int(send(editor.widget, Sci::SCI_POSITIONFROMLINE, 5)), "/*");
    send(editor.widget, Sci::SCI_COLOURISE, 0, -1);
    QStringList changed = lines;
    changed[5] = u"/*"_qs;
    EXPECT_EQ(actualKinds(editor), expectedKinds(changed));
}

TEST(ScriptLexer, TextThatIsNotUtf8IsStyledByteForByte)
{
    Editor editor;
    // Lone continuation bytes, a truncated sequence, an encoded surrogate, then a CR-only break.
    const QByteArray bytes = "MOV \x80\xBF x \xE2\x82 \xED\xA0\x80 eax\rJMP x";
    editor.widget.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), bytes.constData());
    send(editor.widget, Sci::SCI_COLOURISE, 0, -1);
    const std::vector<int> expected
        = {TokenKind::Commands,    TokenKind::Commands,    TokenKind::Commands,
           TokenKind::Unknown,     TokenKind::Unknown,     TokenKind::Unknown,
           TokenKind::Unknown,     TokenKind::Identifier,  TokenKind::Unknown,
           TokenKind::Unknown,     TokenKind::Unknown,     TokenKind::Unknown,
           TokenKind::Unknown,     TokenKind::Unknown,     TokenKind::Unknown,
           TokenKind::Unknown,     TokenKind::Registers,   TokenKind::Registers,
           TokenKind::Registers,   TokenKind::Null,        TokenKind::UnCondJumps,
           TokenKind::UnCondJumps, TokenKind::UnCondJumps, TokenKind::Unknown,
           TokenKind::Identifier};
    EXPECT_EQ(actualKinds(editor), expected);
}

// A line of megabytes is styled whole and right, and the buffers it took are not held afterwards;
// those of a few usual lines are kept for the next call.
TEST(ScriptLexer, AHugeLineIsStyledAndItsBuffersAreLetGo)
{
    Editor editor;
    QString huge;
    for (int i = 0; i < 100000; ++i)
        huge += u"mov eax, 1 \u00E9 ";
    const QStringList lines {huge, QStringLiteral("JMP x")};
    editor.widget.setText(lines.join(u"\r\n"));
    send(editor.widget, Sci::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(actualKinds(editor), expectedKinds(lines));
    EXPECT_LT(editor.lexer->bufferBytes(), std::size_t(1024 * 1024));

    editor.setText(QStringLiteral("mov eax, 1\nJMP x"));
    send(editor.widget, Sci::SCI_COLOURISE, 0, -1);
    EXPECT_GT(editor.lexer->bufferBytes(), std::size_t(0));
}

TEST(ScriptLexer, IncrementalStylingAgreesWithStylingFromScratch)
{
    // Random edits, each followed by styling up to a random point only (as painting a part of
    // the text does) or up to the end; after the latter every style and line state must be what
    // styling the same bytes from scratch gives. Pieces include broken UTF-8 and line breaks of
    // all three kinds; deletions may cut characters in half.
    const char *const pieces[] = {"/*",   "*/", "//",       "\"",       "{",
                                  "}",    "#",  "MOV ",     "eax",      "lbl:",
                                  "\r\n", "\n", "\r",       "\xC3\xA9", "\xF0\x9F\x98\x80",
                                  " ",    "x",  "\xE2\x82", "\x80"};
    std::mt19937 rng(7);
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Editor editor;
    editor.setText(manyLines(40, u"CALL x // a"_qs));
    Editor fresh;
    for (int step = 0; step < 400; ++step) {
        const int length = editor.length();
        if (length > 0 && pick(3) == 0) {
            const int at = pick(length);
            editor.remove(at, std::min(length - at, 1 + pick(6)));
        } else {
            editor.insert(pick(length + 1), pieces[pick(int(std::size(pieces)))]);
        }
        if (pick(2) == 0) {
            send(editor.widget, Sci::SCI_COLOURISE, editor.endStyled(), pick(editor.length() + 1));
            continue;
        }
        send(editor.widget, Sci::SCI_COLOURISE, editor.endStyled(), -1);
        const QByteArray bytes = editor.widget.bytes(0, editor.length());
        fresh.widget.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), bytes.constData());
        send(fresh.widget, Sci::SCI_COLOURISE, 0, -1);
        ASSERT_EQ(actualKinds(editor), actualKinds(fresh)) << "step " << step;
        const int lines = int(send(editor.widget, Sci::SCI_GETLINECOUNT));
        for (int line = 0; line < lines; ++line)
            ASSERT_EQ(send(editor.widget, Sci::SCI_GETLINESTATE, line),
                      send(fresh.widget, Sci::SCI_GETLINESTATE, line))
                << "step " << step << " line " << line;
    }
}

TEST(ScriptLexer, ABlockCommentReachesFarLinesButStylesOnlyWhatIsShown)
{
    Editor editor;
    editor.setText(manyLines(2000, u"MOV eax, 1"_qs));
    send(editor.widget, Sci::SCI_COLOURISE, 0, -1);
    ASSERT_EQ(editor.kindOfLine(999), TokenKind::Commands);

    editor.insert(0, "/*");
    editor.paint();
    EXPECT_EQ(editor.kindOfLine(1), TokenKind::Comment);
    EXPECT_LT(editor.endStyled(), editor.length() / 10) << "styled beyond what is shown";
    editor.showLine(995);
    EXPECT_EQ(editor.kindOfLine(999), TokenKind::Comment);
    EXPECT_EQ(send(editor.widget, Sci::SCI_GETLINESTATE, 999), RangeState::BlockComment);

    // Closing the comment on line 2 gives the far lines their own styles back.
    editor.showLine(0);
    editor.insert(int(send(editor.widget, Sci::SCI_POSITIONFROMLINE, 1)), "*/");
    editor.paint();
    EXPECT_EQ(editor.kindOfLine(2), TokenKind::Commands);
    editor.showLine(995);
    EXPECT_EQ(editor.kindOfLine(999), TokenKind::Commands);
    EXPECT_EQ(send(editor.widget, Sci::SCI_GETLINESTATE, 999), RangeState::Unknown);
}

TEST(ScriptLexer, ChangedUserCommandsRestyleEveryEditorAndDocument)
{
    UserCommands commands;
    const QString text = u"  MyCmd eax"_qs;

    Editor first;
    first.lexer->setUserCommands(&commands);
    first.setText(text);
    Editor second;
    second.lexer->setUserCommands(&commands);
    [[maybe_unused]] const IgnoreQScintillaLeaks ignoreLeaks;
    QsciDocument hidden;
    QsciDocument other;
    second.widget.setDocument(hidden);
    second.setText(text);
    // The second editor does not show that document at the moment of the change.
    second.widget.setDocument(other);
    second.setText(u"other"_qs);
    EXPECT_EQ(first.kindAt(2), TokenKind::Identifier);

    commands.add(u"MYCMD"_qs);
    first.lexer->restyle();
    second.lexer->restyle();
    first.paint();
    EXPECT_EQ(first.kindAt(2), TokenKind::Commands);
    EXPECT_EQ(first.kindAt(7), TokenKind::Unknown);
    second.widget.setDocument(hidden);
    second.paint();
    EXPECT_EQ(second.kindAt(2), TokenKind::Commands);

    // A repaint alone is enough: the lexer sees that the names it styled with are not current.
    commands.remove(u"mycmd");
    first.paint();
    EXPECT_EQ(first.kindAt(2), TokenKind::Identifier);
    second.paint();
    EXPECT_EQ(second.kindAt(2), TokenKind::Identifier);

    // Without a source no word is a user command.
    first.lexer->setUserCommands(nullptr);
    commands.add(u"MYCMD"_qs);
    first.paint();
    EXPECT_EQ(first.kindAt(2), TokenKind::Identifier);
}

TEST(ScriptLexer, StylesTakeTheSharedAttributes)
{
    HighlighterAttributes attributes;
    Editor editor(&attributes);
    Editor other(&attributes);
    editor.lexer->setEditorColors(QColor(0x10, 0x20, 0x30), QColor(0xE0, 0xD0, 0xC0));
    // What a kind's style says.
    const auto get = [](const Editor &e, unsigned int message, int kind) {
        return send(e.widget, message, ScriptLexer::styleOfKind(kind));
    };
    const auto fore
        = [&get](const Editor &e, int kind) { return get(e, Sci::SCI_STYLEGETFORE, kind); };
    const auto back
        = [&get](const Editor &e, int kind) { return get(e, Sci::SCI_STYLEGETBACK, kind); };
    // QScintilla passes the font weight negated.
    const auto bold = [&get](const Editor &e, int kind) {
        return std::abs(get(e, Sci::SCI_STYLEGETWEIGHT, kind)) >= Sci::SC_WEIGHT_BOLD;
    };
    // $00BBGGRR throughout; no colour is the editor's own colour.
    EXPECT_EQ(back(editor, TokenKind::CallRet), 0xFFFF00);
    EXPECT_EQ(fore(editor, TokenKind::Commands), 0x8000FF);
    EXPECT_EQ(back(editor, TokenKind::Commands), 0x302010);
    EXPECT_EQ(fore(editor, TokenKind::Null), 0xC0D0E0);
    EXPECT_EQ(back(editor, TokenKind::Null), 0x302010);
    // The style of what no character covers has the editor's colours too.
    EXPECT_EQ(send(editor.widget, Sci::SCI_STYLEGETFORE, ScriptLexer::SpaceStyle), 0xC0D0E0);
    EXPECT_EQ(send(editor.widget, Sci::SCI_STYLEGETBACK, ScriptLexer::SpaceStyle), 0x302010);
    EXPECT_EQ(fore(editor, TokenKind::Unknown), fore(editor, TokenKind::Identifier));
    EXPECT_TRUE(get(editor, Sci::SCI_STYLEGETITALIC, TokenKind::Comment));
    EXPECT_TRUE(bold(editor, TokenKind::Label));
    EXPECT_FALSE(bold(editor, TokenKind::String));

    // A change of the set reaches every editor that uses it.
    attributes.setValues(HighlighterAttributes::StringAttri, 0x0000FF, 0xFF000005,
                         FontStyle::Bold | FontStyle::Underline);
    for (const Editor *e : {&editor, &other}) {
        EXPECT_EQ(fore(*e, TokenKind::String), 0x0000FF);
        EXPECT_TRUE(bold(*e, TokenKind::String));
        EXPECT_TRUE(get(*e, Sci::SCI_STYLEGETUNDERLINE, TokenKind::String));
    }
    attributes.setForeground(HighlighterAttributes::StringAttri, Color::None);
    EXPECT_EQ(fore(editor, TokenKind::String), 0xC0D0E0);
    EXPECT_EQ(fore(other, TokenKind::String), 0x000000);

    // A new base font keeps each style's own weight and slant.
    QFont font(QStringLiteral("Monospace"));
    font.setPointSize(17);
    editor.lexer->setBaseFont(font);
    EXPECT_EQ(get(editor, Sci::SCI_STYLEGETSIZE, TokenKind::Label), 17);
    EXPECT_EQ(get(editor, Sci::SCI_STYLEGETSIZE, TokenKind::Null), 17);
    EXPECT_EQ(send(editor.widget, Sci::SCI_STYLEGETSIZE, ScriptLexer::SpaceStyle), 17);
    EXPECT_TRUE(bold(editor, TokenKind::Label));
    EXPECT_FALSE(bold(editor, TokenKind::Identifier));
}

TEST(ScriptLexer, StrikeOutIsDrawnInTheTokensColour)
{
    HighlighterAttributes attributes;
    Editor editor(&attributes);
    editor.setText(u"MOV eax // note\r\nRET"_qs);
    const auto struck = [&editor](int position) {
        return send(editor.widget, Sci::SCI_INDICATORVALUEAT, ScriptLexer::StrikeOutIndicator,
                    position);
    };
    EXPECT_EQ(struck(9), 0);

    attributes.setValues(HighlighterAttributes::CommentAttri, 0x0000FF, Color::None,
                         FontStyle::StrikeOut);
    editor.paint();
    EXPECT_EQ(struck(8), Sci::SC_INDICVALUEBIT | 0x0000FF);
    EXPECT_EQ(struck(14), Sci::SC_INDICVALUEBIT | 0x0000FF);
    EXPECT_EQ(struck(7), 0);
    EXPECT_EQ(struck(17), 0);

    attributes.setStyle(HighlighterAttributes::CommentAttri, 0);
    editor.paint();
    EXPECT_EQ(struck(9), 0);
}

// The style the text's last character takes while the space past it may show: its kind's font
// and colour, on the editor's paper, through every change of either.
TEST(ScriptLexer, ATwinStyleIsItsKindsLookOnTheEditorsPaper)
{
    HighlighterAttributes attributes;
    ScriptLexer lexer(&attributes);
    const int own = ScriptLexer::styleOfKind(TokenKind::CallRet);
    const int twin = ScriptLexer::twinStyleOfKind(TokenKind::CallRet);
    const auto expectTwin = [&](const QColor &paper) {
        EXPECT_EQ(lexer.color(twin), lexer.color(own));
        EXPECT_EQ(lexer.font(twin), lexer.font(own));
        EXPECT_EQ(lexer.paper(twin), paper);
        EXPECT_NE(lexer.paper(own), paper);
    };
    expectTwin(Qt::white);
    attributes.setValues(HighlighterAttributes::CallRetAttri, 0x0000FF, 0x00FF00,
                         FontStyle::Bold | FontStyle::Italic);
    expectTwin(Qt::white);
    lexer.setEditorColors(QColor(0x10, 0x20, 0x30), Qt::yellow);
    lexer.setBaseFont(QFont(QStringLiteral("Monospace"), 17));
    expectTwin(QColor(0x10, 0x20, 0x30));
}

TEST(ScriptLexer, DescribesEveryStyleAndUsesTheIdentifierCharacters)
{
    ScriptLexer lexer;
    const int twinEnd = ScriptLexer::twinStyleOfKind(TokenKindCount);
    for (int style = 0; style < 256; ++style) {
        const bool used = style < ScriptLexer::StyleCount
            || (style >= ScriptLexer::TwinStyleBase && style < twinEnd);
        EXPECT_EQ(lexer.description(style).isEmpty(), !used) << style;
    }
    EXPECT_EQ(lexer.description(ScriptLexer::styleOfKind(TokenKind::CallRet)), "CallRet");
    EXPECT_TRUE(
        lexer.description(ScriptLexer::twinStyleOfKind(TokenKind::CallRet)).startsWith(u"CallRet"));
    EXPECT_EQ(ScriptLexer::kindOfStyle(ScriptLexer::twinStyleOfKind(TokenKind::CallRet)),
              TokenKind::CallRet);
    const std::string word = lexer.wordCharacters();
    for (char16_t c = 1; c < 0x80; ++c)
        EXPECT_EQ(word.find(char(c)) != std::string::npos, isIdentChar(c)) << int(c);
}
