#pragma once

// Generated scripts written as the program writes them, in a temporary folder of their own.
#include "ScriptGenerator.h"

#include "base/ScriptFile.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace quillon {

struct ScriptFolder
{
    // count different scripts of lineCount lines each (seeds 1 to count).
    ScriptFolder(int count, int lineCount)
    {
        for (int i = 0; i < count; ++i) {
            paths << folder.filePath(QStringLiteral("script%1.txt").arg(i + 1));
            writeScriptFile(paths.last(), generateScript(lineCount, unsigned(i + 1)));
        }
        QFile file(paths.first());
        if (file.open(QIODevice::ReadOnly))
            firstBytes = file.readAll();
    }

    QTemporaryDir folder;
    QStringList paths;
    QByteArray firstBytes; // the first script's file
};

} // namespace quillon
