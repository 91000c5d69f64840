#pragma once

#include "language/HighlighterAttributes.h"
#include "language/ScriptTokenizer.h"
#include "language/TokenKinds.h"
#include "language/UserCommands.h"

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QsciScintilla;

namespace quillon {

// Colours one editor's text with the script tokenizer: one style per token kind (styleOfKind),
// taken from the shared highlighter attributes. A QScintilla lexer serves one editor only, so
// every editor has its own adapter over the one attribute set.
//
// Styling is incremental and lazy: each line's range (what it leaves open for the next line) is
// kept as the line's state, so styling can start at any changed line; and only what the editor
// asks for (what it shows) is styled. Strikeout, which Scintilla styles cannot draw, is drawn with
// an indicator in the token's colour.
//
// Main thread only.
class ScriptLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    // Uses a set of attributes of its own, with the default values, until setAttributes().
    explicit ScriptLexer(QObject *parent = nullptr);
    ScriptLexer(HighlighterAttributes *attributes, QObject *parent = nullptr);
    ~ScriptLexer() override;

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    // The bytes the lexer holds between calls for decoding and styling lines.
    std::size_t bufferBytes() const noexcept;
    // The tokenizer's identifier characters.
    const char *wordCharacters() const override;

    QColor color(int style) const override;
    QColor paper(int style) const override;
    QFont font(int style) const override;
    bool eolFill(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    void setEditor(QsciScintilla *editor) override;

    // The set whose colours and styles this lexer paints with (not owned; shared by every editor
    // that shows script text). Null goes back to the lexer's own default set. The editor is
    // repainted at each change of the set.
    void setAttributes(HighlighterAttributes *attributes);
    HighlighterAttributes *attributes() const;

    // The editor's font; every style's font is this font plus the attribute's bold, italic and
    // underline.
    void setBaseFont(const QFont &font);
    // What "no colour" means for this editor: its background and text colours.
    void setEditorColors(const QColor &paper, const QColor &text);

    // Marks the editor's whole text as unstyled and repaints: what is shown is styled again at
    // once, the rest when it is shown.
    void restyle();

    // Where the lexer takes the user command names it classifies words by (null: none). Not
    // owned; it must outlive the lexer or be set back to null. A document is styled anew when it
    // is next painted after the names changed, also one the editor does not show at the time of
    // the change; restyle() repaints the one shown at once.
    void setUserCommands(const UserCommands *commands);

    // The indicator that draws strikeout (one of those Scintilla leaves to lexers).
    static constexpr int StrikeOutIndicator = 7;
    // The indicator that paints the background of a text's last character where that character
    // has its kind's twin style (see TwinStyleBase).
    static constexpr int LastCharacterIndicator = 6;

    // Style 0 has the editor's colours and no character ever gets it: Scintilla paints the space
    // past the end of the last line (an empty last line, the caret past the end) with style 0,
    // since no character there has a style of its own. A token kind's style is the next number
    // after its ordinal; TokenKind::Null (the line ends) has the editor's colours too.
    static constexpr int SpaceStyle = 0;
    static constexpr int styleOfKind(int kind) noexcept { return kind + 1; }
    // Scintilla also paints the space past the end of the last line with the style of the line's
    // last character when no line break ends the text, so a background there would run from the
    // last word to the caret in virtual space. While that space may show, the text's last
    // character has its kind's twin style instead: the kind's font and colour on the editor's
    // paper, the kind's background painted under the character by LastCharacterIndicator.
    // The twins lie past Scintilla's own styles (32 to 39).
    static constexpr int TwinStyleBase = 40;
    static constexpr int twinStyleOfKind(int kind) noexcept { return TwinStyleBase + kind; }
    // -1 for SpaceStyle; a twin style gives its kind.
    static constexpr int kindOfStyle(int style) noexcept
    {
        return style >= TwinStyleBase ? style - TwinStyleBase : style - 1;
    }
    // Style numbers in use: below StyleCount, and the twins.
    static constexpr int StyleCount = TokenKindCount + 1;

    // Overrides of the base class's per-style settings: the attributes decide every style, so a
    // font or colour given for all styles (style -1, or the default style) is taken as the
    // editor's base font or colour, and one given for a single token style is ignored.
    void setColor(const QColor &c, int style = -1) override;
    void setPaper(const QColor &c, int style = -1) override;
    void setFont(const QFont &f, int style = -1) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Look
    {
        QColor color;
        QColor paper;
        QFont font;
        QColor strike; // invalid: no strikeout
    };
    static constexpr int DefaultStyle = 32; // Scintilla's STYLE_DEFAULT
    static_assert(StyleCount <= DefaultStyle, "the styles from 32 on are Scintilla's own");
    static_assert(TwinStyleBase + TokenKindCount <= 256, "Scintilla has 256 styles");

    const HighlighterAttributes &attrs() const;
    Look lookOf(int style) const;
    // The look of a style in use, or null.
    const Look *lookAt(int style) const;
    // Gives the text's last character its twin style and the indicator under it while the space
    // past it could show that character's background, and its own style otherwise. Checked before
    // every paint and after the last line is styled, so edits, selections, caret moves, options
    // and colour changes are all followed; where Scintilla would paint the character's background
    // with something else (a selection, the active line, a block caret's inverted glyph), the
    // character keeps its own style, so that nothing but the space past it changes.
    void followLastCharacter();
    bool wantsTwin(long first, long length, int kind) const;
    // Recomputes every style and tells the editor about those that changed.
    void refreshLooks();
    // Marks the shown document as unstyled from its start.
    void invalidate();
    // Styles whole lines; the range of the line above firstLine must be stored.
    void styleLines(int firstLine, int lastLine);
    // Decodes one line's bytes into m_units (and m_offsets unless every byte is ASCII or the text
    // is not UTF-8); returns the number of code units.
    int decodeLine(const char *bytes, int length, bool utf8, bool &identity);
    void drawStrikeOut(int start, int length);
    void releaseLargeBuffers();
    // The user commands as the source holds them now (null: none).
    UserCommandSnapshot currentCommands() const;

    QPointer<HighlighterAttributes> m_shared;
    std::unique_ptr<HighlighterAttributes> m_own;
    QPointer<QsciScintilla> m_editor;
    QFont m_baseFont;
    QColor m_editorPaper = Qt::white;
    QColor m_editorText = Qt::black;
    std::array<Look, StyleCount> m_looks;
    std::array<Look, TokenKindCount> m_twinLooks;
    Look m_defaultLook; // the editor's own font and colours
    bool m_anyStrikeOut = false;
    bool m_strikeOutDrawn = false; // the indicator may be on some text
    bool m_lastCharacterDrawn = false; // LastCharacterIndicator may be on some text

    ScriptTokenizer m_tokenizer;
    const UserCommands *m_userCommands = nullptr;
    UserCommandSnapshot m_commands; // what m_tokenizer classifies by
    // The user commands each document was last styled with, so that a document painted after
    // they changed is styled anew. The snapshot is held, so a later set cannot take its address.
    QHash<const void *, UserCommandSnapshot> m_documentCommands;

    // Reused buffers: one line's code units, each unit's byte offset, the styles of a range, the
    // strikeout runs (start, length, style).
    std::vector<char16_t> m_units;
    std::vector<int> m_offsets;
    std::vector<char> m_styles;
    struct Run
    {
        int start;
        int length;
        int style;
    };
    std::vector<Run> m_strikeRuns;
};

} // namespace quillon
