/*
 * Turns command names and descriptions into what the caret line, the pane's typing and a double
 * click need. lookupCommands matches the caret line's first word against the pane's top-level
 * names. commandSyntax cuts a description's first line after the name. incrementalSearchMatches
 * compares two texts over the shorter length, and buildCommandInsertion builds the text to insert.
 * The functions share no state.
 */
#include "commands/CommandLookup.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace quillon {

CommandLookup lookupCommands(const CommandTree &pane, QStringView caretLine)
{
    CommandLookup result;
    const QString line = asciiUpper(trimCtl(caretLine));
    if (line.isEmpty())
        return result;
    qsizetype end = 0;
    // The word ends at the first NUL, tab, LF, CR or blank; "SET X=1" gives "SET".
    while (end < line.size()) {
        const char16_t c = line[end].unicode();
        if (c == 0 || c == u'\t' || c == u'\n' || c == u'\r' || c == u' ')
            break;
        ++end;
    }
    const QStringView word = QStringView(line).first(end);
    // Checked only after a non-blank line, so an empty pane keeps the panels rather than clearing
    // them.
    if (pane.isEmpty()) {
        result.outcome = CommandLookup::Keep;
        return result;
    }
    for (int row = 0; row < pane.topLevelCount(); ++row) {
        const QString &name = pane.topLevelNode(row)->data.name;
        if (name.size() < word.size()
            || !asciiEqualsNoCase(QStringView(name).first(word.size()), word))
            continue;
        result.row = row;
        // A name as long as the word drops earlier prefix matches and ends the scan; word "SET"
        // over "SETA", "SET" gives names {"SET"} and the row of "SET".
        if (name.size() == word.size()) {
            result.names = QStringList {name};
            break;
        }
        result.names << name;
    }
    if (!result.names.isEmpty())
        result.outcome = CommandLookup::Show;
    return result;
}

QString commandSyntax(const QString &name, const QString &description)
{
    if (description.isEmpty())
        return {};
    // The line ends at whichever of CR or LF comes first; with neither, the whole description is
    // the first line.
    qsizetype lineEnd = description.indexOf(u'\r');
    const qsizetype lf = description.indexOf(u'\n');
    if (lineEnd < 0 || (lf >= 0 && lf < lineEnd))
        lineEnd = lf;
    const QString first = lineEnd < 0 ? description : description.left(lineEnd);
    // The search block's line starts with "BEGINSEARCH" alone, so only its 11 letters are skipped,
    // not the full name.
    const qsizetype skip
        = name == QLatin1String("BEGINSEARCH/ENDSEARCH") ? qsizetype(11) : name.size();
    return trimLeftCtl(QStringView(first).mid(skip)).toString();
}

bool incrementalSearchMatches(QStringView typed, QStringView name)
{
    // An empty typed text matches every name, and a name shorter than the text matches when it is
    // a prefix of it.
    const qsizetype length = std::min(typed.size(), name.size());
    return asciiEqualsNoCase(typed.first(length), name.first(length));
}

CommandInsertion buildCommandInsertion(const QString &name, int pad, int column, int tabWidth,
                                       bool lowerCase)
{
    CommandInsertion result;
    const QString blanks(pad, u' ');
    auto block = [&](const char *open, const char *close) {
        // With pad 2, column 5 and tabWidth 4 the closing word is indented 6 blanks and
        // caretColumn is 11.
        result.text = blanks + QLatin1String(open) + QStringLiteral("\r\n\r\n")
            + QString(std::max(0, column - 1 + pad), u' ') + QLatin1String(close);
        result.caretColumn = pad + column + tabWidth;
    };
    if (asciiEqualsNoCase(name, u"BEGINSEARCH/ENDSEARCH"))
        block("BEGINSEARCH", "ENDSEARCH");
    else if (asciiEqualsNoCase(name, u"EXEC/ENDE"))
        block("EXEC", "ENDE");
    else
        result.text = blanks + name;
    if (lowerCase)
        result.text = asciiLower(result.text);
    return result;
}

} // namespace quillon
