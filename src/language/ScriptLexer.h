#pragma once

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>

namespace quillon {

// Colours one editor's text with the script tokenizer: one style per token kind, taken from the
// shared highlighter attributes. A QScintilla lexer serves one editor only, so every editor has
// its own adapter over the one attribute set.
class ScriptLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    explicit ScriptLexer(QObject *parent = nullptr);
    ~ScriptLexer() override;

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // The editor's font; every style's font is this font plus the attribute's style flags.
    void setBaseFont(const QFont &font);
    // What "no colour" means for this editor: its background and text colours.
    void setEditorColors(const QColor &paper, const QColor &text);
};

} // namespace quillon
