// The editor's coordinates, what Scintilla shows and the lexer's styling all read the editor's
// UTF-8 by one rule; these tests hold them to the cases of that rule.
#include "base/Utf8Positions.h"
#include "editor/ScriptEditor.h"
#include "language/ScriptLexer.h"
#include "language/ScriptTokenizer.h"
#include "language/TokenKinds.h"

#include "support/Utf8Cases.h"

#include <gtest/gtest.h>

using namespace quillon;
using Sci = QsciScintillaBase;

namespace {

struct Variant
{
    const char *name;
    bool withNonCharacters; // lines Scintilla's own line index counts otherwise than it shows
    bool mixedBreaks; // CR LF, LF and CR in turn instead of CR LF only
};

constexpr Variant variants[] = {
    {"CR LF", false, false},
    {"mixed line breaks", false, true},
    {"CR LF with noncharacters", true, false},
    {"mixed line breaks with noncharacters", true, true},
};

// Every case of one line (the one with line breaks is about breaks, which join the lines here).
std::vector<const Utf8Case *> lineCases(bool withNonCharacters)
{
    std::vector<const Utf8Case *> lines;
    for (const Utf8Case &c : utf8Cases()) {
        if (c.bytes.contains('\r') || c.bytes.contains('\n'))
            continue;
        if (!withNonCharacters && QByteArrayView(c.name) == "noncharacters")
            continue;
        lines.push_back(&c);
    }
    return lines;
}

long send(const ScriptEditor &editor, unsigned message, unsigned long wParam = 0, long lParam = 0)
{
    return editor.SendScintilla(message, wParam, lParam);
}

// The byte offsets where the caret can stand in a line: at every unit that does not finish a
// surrogate pair, and at the end.
std::vector<int> caretStops(const Utf8Case &c)
{
    std::vector<int> stops;
    for (qsizetype u = 0; u <= c.text.size(); ++u) {
        if (u == c.text.size() || !c.text[u].isLowSurrogate())
            stops.push_back(c.offsets[std::size_t(u)]);
    }
    return stops;
}

// The style of each byte of a line: the tokenizer's kind of the unit the byte belongs to.
std::vector<int> lineStyles(const Utf8Case &c)
{
    ScriptTokenizer tokenizer;
    tokenizer.setLine(c.text);
    std::vector<int> kinds(std::size_t(c.text.size()), -1);
    while (!tokenizer.atEol()) {
        for (qsizetype i = 0; i < tokenizer.token().size(); ++i)
            kinds[std::size_t(tokenizer.tokenPos() + i)] = tokenizer.tokenKindNumber();
        tokenizer.next();
    }
    std::vector<int> styles;
    for (std::size_t u = 0; u < kinds.size(); ++u)
        styles.insert(styles.end(), std::size_t(c.offsets[u + 1] - c.offsets[u]), kinds[u]);
    return styles;
}

// The case between a command and a register, so that a style that spills over a character's
// bytes shows on its neighbours.
Utf8Case betweenWords(const Utf8Case &c)
{
    Utf8Case line {
        c.name, "MOV " + c.bytes + " eax", u"MOV "_qs + c.text + u" eax"_qs, {0, 1, 2, 3}};
    for (int offset : c.offsets)
        line.offsets.push_back(offset + 4);
    for (int k = 1; k <= 4; ++k)
        line.offsets.push_back(int(c.bytes.size()) + 4 + k);
    return line;
}

} // namespace

TEST(Utf8Agreement, EditorCoordinatesAgreeWithWhatScintillaShows)
{
    for (const Variant &variant : variants) {
        SCOPED_TRACE(variant.name);
        const std::vector<const Utf8Case *> lines = lineCases(variant.withNonCharacters);
        const char *const breaks[] = {"\r\n", "\n", "\r"};
        QByteArray bytes;
        QString text;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (l > 0) {
                bytes += variant.mixedBreaks ? breaks[l % 3] : "\r\n";
                text += u"\r\n";
            }
            bytes += lines[l]->bytes;
            text += lines[l]->text;
        }
        ScriptEditor editor;
        editor.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), bytes.constData());
        ASSERT_EQ(editor.lineCount(), int(lines.size()));
        EXPECT_EQ(editor.allText(), text);

        int index = 0; // character index of the line's start; every line break counts 2
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const Utf8Case &c = *lines[l];
            SCOPED_TRACE(c.name);
            const int row = int(l) + 1;
            const long start = send(editor, Sci::SCI_POSITIONFROMLINE, long(l));
            const long end = send(editor, Sci::SCI_GETLINEENDPOSITION, long(l));
            EXPECT_EQ(editor.lineAt(int(l)), c.text);
            EXPECT_EQ(send(editor, Sci::SCI_COUNTCODEUNITS, start, end), c.text.size());

            // Where Scintilla lets the caret stand is where a column falls.
            std::vector<int> shown;
            for (long p = start;; p = send(editor, Sci::SCI_POSITIONAFTER, p)) {
                shown.push_back(int(p - start));
                if (p >= end)
                    break;
            }
            EXPECT_EQ(shown, caretStops(c));

            for (qsizetype u = 0; u <= c.text.size(); ++u) {
                if (u < c.text.size() && c.text[u].isLowSurrogate())
                    continue;
                const QPoint at(int(u) + 1, row);
                editor.setCaretXY(at);
                EXPECT_EQ(send(editor, Sci::SCI_GETCURRENTPOS) - start, c.offsets[std::size_t(u)])
                    << u;
                EXPECT_EQ(editor.caretXY(), at);
                EXPECT_EQ(editor.rowColToCharIndex(at), index + int(u));
                EXPECT_EQ(editor.charIndexToRowCol(index + int(u)), at);
            }
            index += int(c.text.size()) + 2;
        }
        EXPECT_EQ(editor.rowColToCharIndex({int(lines.back()->text.size()) + 1, int(lines.size())}),
                  text.size());
    }
}

TEST(Utf8Agreement, TheLexerStylesTheCharactersTheEditorCounts)
{
    for (const Variant &variant : variants) {
        SCOPED_TRACE(variant.name);
        const std::vector<const Utf8Case *> lines = lineCases(variant.withNonCharacters);
        const char *const breaks[] = {"\r\n", "\n", "\r"};
        QByteArray bytes;
        std::vector<int> expected;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const Utf8Case line = betweenWords(*lines[l]);
            const std::vector<int> styles = lineStyles(line);
            expected.insert(expected.end(), styles.begin(), styles.end());
            bytes += line.bytes;
            if (l + 1 < lines.size()) {
                const QByteArray lineBreak = variant.mixedBreaks ? breaks[l % 3] : "\r\n";
                bytes += lineBreak;
                expected.insert(expected.end(), std::size_t(lineBreak.size()), TokenKind::Null);
            }
        }
        ScriptEditor editor;
        editor.setLexer(new ScriptLexer(&editor));
        editor.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), bytes.constData());
        send(editor, Sci::SCI_COLOURISE, 0, -1);
        std::vector<int> actual;
        for (long p = 0, n = send(editor, Sci::SCI_GETLENGTH); p < n; ++p)
            actual.push_back(ScriptLexer::kindOfStyle(int(send(editor, Sci::SCI_GETSTYLEAT, p))));
        EXPECT_EQ(actual, expected);
    }
}
