/*
 * Widget-free text and index rules for the main window's document tabs; each function depends only
 * on its arguments.
 */
#include "main/DocumentNames.h"

#include "base/AsciiText.h"

#include <QFileInfo>

#include <algorithm>

namespace quillon {

QString scriptOpenFilter()
{
    return QStringLiteral("Vell Script File (*.txt *.vsc *.vse);;Text File (*.txt);;"
                          "Vell Script (*.vsc);;Quillon (*.vse);;Any File (*)");
}

QString scriptSaveFilter()
{
    return QStringLiteral("Text File (*.txt);;Vell Script (*.vsc);;Quillon (*.vse);;Any File (*)");
}

QString untitledCaption(const QStringList &captions)
{
    // The loop ends because a finite list cannot hold every number: captions "untitled1" and
    // "Untitled3" yield "Untitled2".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("Untitled") + QString::number(n);
        const bool taken
            = std::any_of(captions.begin(), captions.end(), [&](const QString &caption) {
                  return asciiEqualsNoCase(caption, candidate);
              });
        if (!taken)
            return candidate;
    }
}

QString captionFromPath(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString tabTextFor(const QString &caption)
{
    QString text = caption;
    // replace edits the copy in place and returns it, so "A&B" comes back as "A&&B".
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString documentWindowTitle(const QString &caption)
{
    QString title = caption;
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return title + QStringLiteral(" - Quillon by Marvane");
}

int editTimerInterval(int lineCount)
{
    // Integer halving: 1 line gives 0, which is raised to 1; 3000 lines give 1500.
    return std::max(lineCount / 2, 1);
}

int selectedAfterClose(int closed, int selected, int count)
{
    if (count <= 1)
        return -1;
    // Tabs after the closed one shift down by one: closing tab 1 while tab 3 is selected gives 2.
    if (closed != selected)
        return selected > closed ? selected - 1 : selected;
    // Closing the selected tab 0 gives 0, which now holds the former second tab.
    return closed > 0 ? closed - 1 : 0;
}

} // namespace quillon
