#include "language/ScriptLexer.h"

namespace quillon {

ScriptLexer::ScriptLexer(QObject *parent)
    : QsciLexerCustom(parent)
{
}

ScriptLexer::~ScriptLexer() = default;

const char *ScriptLexer::language() const
{
    return "VellScript";
}

QString ScriptLexer::description(int style) const
{
    return style >= 0 && style < 18 ? QStringLiteral("Style %1").arg(style) : QString();
}

void ScriptLexer::styleText(int, int) { }

void ScriptLexer::setBaseFont(const QFont &) { }

void ScriptLexer::setEditorColors(const QColor &, const QColor &) { }

} // namespace quillon
