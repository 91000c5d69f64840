/*
 * Builds completion item lists and makes the text tests that decide where a completion word
 * starts, which items show for the typed prefix and when completion opens on its own. Prefix
 * matches ignore ASCII case.
 */
#include "editor/CompletionItems.h"

#include "base/AsciiText.h"
#include "language/TokenKinds.h"

#include <algorithm>

namespace quillon {

QList<CompletionItem> commandItems(const QStringList &names)
{
    QList<CompletionItem> items;
    items.reserve(names.size());
    for (const QString &name : names)
        items.append({QString(), name, name, Color::None});
    return items;
}

QList<CompletionItem> labelVariableItems(const QStringList &variables, const QStringList &labels,
                                         const LabelVariableColors &colors)
{
    QList<CompletionItem> items;
    items.reserve(variables.size() + labels.size() + 1);
    for (const QString &name : variables)
        items.append({QStringLiteral("variable"), name, name, colors.variable});
    for (const QString &name : labels)
        items.append({QStringLiteral("label"), name, name, colors.label});
    const QString result = QStringLiteral("$RESULT");
    items.append({QStringLiteral("variable"), result, result, colors.result});
    // Sorts by name ignoring ASCII case. The stable sort keeps a variable before a label of the
    // same name, and $RESULT after both.
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
        return asciiCompareNoCase(a.name, b.name) < 0;
    });
    return items;
}

bool isCompletionEndChar(QChar c) noexcept
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'.':
    case u' ':
        return true;
    default:
        return false;
    }
}

namespace {

bool endsCompletionWord(QChar c) noexcept
{
    // Commas and any control or blank character also end a word, though they are not completion
    // end characters.
    return c.unicode() <= 0x20 || isCompletionEndChar(c) || c == u',';
}

} // namespace

int completionWordStart(QStringView line, int caret) noexcept
{
    int start = std::clamp(caret, 0, int(line.size()));
    // For example, 'call foo(ba' with the caret at 11 gives 9, just after '('.
    while (start > 0 && !endsCompletionWord(line[start - 1]))
        --start;
    return start;
}

namespace {

bool startsWithTyped(QStringView name, QStringView typed)
{
    return name.size() >= typed.size() && asciiEqualsNoCase(name.first(typed.size()), typed);
}

} // namespace

QList<int> shownRows(const QList<CompletionItem> &items, QStringView typed, bool limitToMatched)
{
    QList<int> rows;
    rows.reserve(limitToMatched ? 64 : items.size());
    for (int i = 0; i < items.size(); ++i) {
        if (!limitToMatched || startsWithTyped(items[i].name, typed))
            rows.append(i);
    }
    return rows;
}

int bestRow(const QList<CompletionItem> &items, const QList<int> &shown, QStringView typed)
{
    if (shown.isEmpty())
        return -1;
    // Returns an index into shown, not into items. With limitToMatched every shown row matches, so
    // this gives 0 whenever any row is shown.
    for (int row = 0; row < shown.size(); ++row) {
        if (startsWithTyped(items[shown[row]].name, typed))
            return row;
    }
    return -1;
}

bool autoInvokeAt(QStringView line, int caret) noexcept
{
    if (caret < 0 || caret > line.size())
        return false;
    int first = 0;
    while (first < line.size() && line[first].unicode() <= 0x20)
        ++first;
    // Completion opens only while the caret ends the line's first word. That word must start at
    // the first non-blank, end at the caret or before an end character, and hold only identifier
    // characters; for example, '  wri' with the caret at 5.
    if (caret <= first || completionWordStart(line, caret) != first
        || (caret < line.size() && !endsCompletionWord(line[caret])))
        return false;
    for (int i = first; i < caret; ++i) {
        if (!isIdentChar(line[i].unicode()))
            return false;
    }
    return true;
}

} // namespace quillon
