#pragma once

#include "base/SettingsValues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillon {

// One entry of a completion list: an optional kind in the first column ("variable", "label"),
// the name, the text a choice inserts, and the colour the name is shown in (bold when it has a
// kind).
struct CompletionItem
{
    QString kind;
    QString name;
    QString insertText;
    Color32 color = Color::None;

    friend bool operator==(const CompletionItem &, const CompletionItem &) = default;
};

// The command list: one plain item per name.
QList<CompletionItem> commandItems(const QStringList &names);

// The colours of the label and variable list's names, as the highlighting paints them.
struct LabelVariableColors
{
    Color32 variable = Color::None; // the identifiers' foreground
    Color32 label = Color::None;
    Color32 result = Color::None; // the declared variables' foreground, for $RESULT
};
// The label and variable list: the variables and the labels in the panes' order, then $RESULT,
// sorted by name (stably, so a name that is both keeps the variable first). Nothing is merged.
QList<CompletionItem> labelVariableItems(const QStringList &variables, const QStringList &labels,
                                         const LabelVariableColors &colors);

// The characters that end the word being completed; a choice made by typing one of them is
// followed by that character.
bool isCompletionEndChar(QChar c) noexcept;
// Where the word being completed begins: the caret (from 0) goes back over every code unit above
// U+0020 that is no end character and no comma. The comma ends a word too, so in "mov eax,va"
// the word is "va", not "eax,va", which no name would match.
int completionWordStart(QStringView line, int caret) noexcept;

// The rows a list shows for the typed word: with limitToMatched only the items whose name
// begins with it (ignoring ASCII case), otherwise all.
QList<int> shownRows(const QList<CompletionItem> &items, QStringView typed, bool limitToMatched);
// The row to select among the shown ones: the first whose name begins with the typed word; -1 when
// none does, so that a word no name fits never picks an unrelated one.
int bestRow(const QList<CompletionItem> &items, const QList<int> &shown, QStringView typed);

// Whether typing at caret (from 0) opens the command list by itself: the caret is at the end of the
// line's first word, where a command is typed. Everything from the first non-blank up to the caret
// is one word being completed (no end character or comma in it) made of word characters, there is
// at least one, and the word does not go on after the caret.
bool autoInvokeAt(QStringView line, int caret) noexcept;

} // namespace quillon
