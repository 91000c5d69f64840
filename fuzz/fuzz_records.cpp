// The command and snippet records as the program reads them from its files. The input is a tree
// stream, read (1) as Commands.dat by the command database, which is then published into a pane
// and stored, and (2) into a snippet tree. Whatever was read must be published and saved without
// an error; what was saved must read again without one, and after one round the bytes must stay
// the same.
#include "base/SetAside.h"
#include "commands/CommandDatabase.h"
#include "commands/TreeStream.h"
#include "language/UserCommands.h"
#include "tools/SnippetTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Last: the macro would clash with names in the headers above.
#include "FuzzCheck.h"

using namespace quillon;

namespace {

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList names(const CommandTree &tree)
{
    QStringList result;
    for (int row = 0; row < tree.topLevelCount(); ++row)
        result << tree.topLevelNode(row)->data.name;
    return result;
}

// Opens Commands.dat from the current folder, publishes it and stores it; returns the names.
QStringList openPublishStore(bool expectClean)
{
    UserCommands userCommands;
    CommandDatabase db(userCommands);
    const QString error = db.open();
    if (expectClean)
        check(error.isEmpty());
    CommandTree pane;
    try {
        (void)db.publish(pane);
        (void)db.store();
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::abort();
    }
    return names(db.tree());
}

void commands(QByteArrayView input)
{
    // The database's files are in the current folder: a folder of its own while the input
    // runs, and back afterwards (the fuzzer's corpus paths may be relative).
    static QTemporaryDir folder;
    const QString before = QDir::currentPath();
    check(QDir::setCurrent(folder.path()));
    // An input sets a damaged file aside at most once: under the first backup name, kept free.
    QFile::remove(asideName(CommandDatabase::fileName(), 0));
    {
        QFile file(CommandDatabase::fileName());
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(input.data(), input.size()) == input.size());
    }
    openPublishStore(false);
    const QStringList once = openPublishStore(true);
    const QByteArray second = fileBytes(CommandDatabase::fileName());
    check(openPublishStore(true) == once);
    check(fileBytes(CommandDatabase::fileName()) == second);
    check(QDir::setCurrent(before));
}

void snippets(QByteArrayView input)
{
    SnippetTree tree;
    setUpSnippetTree(tree);
    try {
        loadFromStream(tree, input);
    } catch (const TreeStreamError &) { }
    const QByteArray saved = saveToStream(tree);
    SnippetTree again;
    setUpSnippetTree(again);
    check(loadFromStream(again, saved) == saved.size());
    check(saveToStream(again) == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    commands(input);
    snippets(input);
    return 0;
}
