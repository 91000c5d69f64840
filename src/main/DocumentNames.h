#pragma once

#include <QString>
#include <QStringList>

// Rules for the documents of the main window that need no widget: names of untitled documents,
// tab and window texts, the file dialogs' filters, the edit timer and the tab chosen after a close.
namespace quillon {

// The file dialogs, in Qt's ";;" form. "Any File" matches every name, also one without a dot.
QString scriptOpenFilter();
QString scriptSaveFilter();
inline constexpr const char *kScriptDefaultSuffix = "txt";

// "Untitled" followed by the first number N from 1 up for which no caption equals "UntitledN",
// ignoring ASCII case, so closed numbers are taken again. Pass the documents' captions, not the
// tab texts (those carry mnemonic escapes).
QString untitledCaption(const QStringList &captions);

// The file-name part of a path (the text after the last "/").
QString captionFromPath(const QString &path);

// A caption as tab text: "&" would otherwise mark a mnemonic.
QString tabTextFor(const QString &caption);

// The main window's title for a caption. A "[*]" in a file name must show as written, not as the
// window's modified marker, so it is doubled (Qt shows "[*][*]" as "[*]").
QString documentWindowTitle(const QString &caption);

// Milliseconds the edit timer waits after the last edit: half a millisecond per line, at least 1.
int editTimerInterval(int lineCount);

// The selected index after tab `closed` of `count` tabs is removed while tab `selected` was
// selected, counted after the removal; -1 when no tab remains. Closing the selected tab selects
// the one before it, or for the first tab the one after it; closing another tab keeps the
// selected document.
int selectedAfterClose(int closed, int selected, int count);

} // namespace quillon
