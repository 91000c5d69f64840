// Build tool: turns the readable command descriptions (resources/commands.txt) into the
// built-in command database, a tree stream of one node per command.
//   gencommands SOURCE OUTPUT
#include "base/Error.h"
#include "commands/CommandRecord.h"
#include "commands/TreeStream.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

using namespace quillon;

namespace {

// A line that starts with these three characters opens a new block, and the rest of that line is
// the block's name.
constexpr QLatin1StringView blockStart("@@ ");

struct Block
{
    QString name;
    QStringList lines;
};

// A line before the first block must be empty or start with "##", or the whole read throws. Every
// later line, block markers aside, belongs to the latest block.
QList<Block> readBlocks(const QString &text)
{
    QList<Block> blocks;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(blockStart)) {
            blocks.append({line.mid(blockStart.size()), {}});
        } else if (!blocks.isEmpty()) {
            blocks.last().lines.append(line);
        } else if (!line.startsWith(QLatin1String("##")) && !line.isEmpty()) {
            throw Error(QStringLiteral("text before the first block: ") + line);
        }
    }
    for (Block &block : blocks) {
        // Trailing empty lines are dropped, so a block with lines "a", "", "" keeps only "a" and
        // its joined text ends without "\r\n".
        while (!block.lines.isEmpty() && block.lines.last().isEmpty())
            block.lines.removeLast();
    }
    return blocks;
}

} // namespace

// Returns 2 on a wrong argument count and 1 on any Error from reading, parsing or saving.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gencommands SOURCE OUTPUT\n");
        return 2;
    }
    try {
        QFile source(QString::fromLocal8Bit(argv[1]));
        if (!source.open(QIODevice::ReadOnly))
            throw Error(source.errorString());
        CommandTree tree;
        setCommandRecordHandlers(tree);
        // Nodes are appended in block order, so the output keeps the source's order of commands.
        for (const Block &block : readBlocks(QString::fromUtf8(source.readAll()))) {
            CommandTree::Node *node = tree.appendNode(nullptr);
            // Block lines are joined with "\r\n" whatever line ends the source file used.
            node->data = {block.name, block.lines.join(QLatin1String("\r\n")), 1};
            node->setCaption(block.name);
            // Initialized and visible; "ADD" was the selected node when the database was saved.
            node->setStates(block.name == QLatin1String("ADD") ? 0x0181 : 0x0081);
            node->setNodeHeight(13);
            node->setAlign(50);
            node->setCheckState(CheckState::CheckedNormal);
            node->setCheckType(CheckType::CheckBox);
        }
        // Only runs once every block has been read without error.
        saveToFile(tree, QString::fromLocal8Bit(argv[2]));
    } catch (const Error &e) {
        std::fprintf(stderr, "gencommands: %s\n", e.what());
        return 1;
    }
    return 0;
}
