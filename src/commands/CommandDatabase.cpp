/*
 * Holds the command tree, one top-level node per command. The tree is loaded from the command file
 * or, when there is none, from the built-in stream; it can also be saved and edited. Each node's
 * check box says whether its command is shown. After loads, additions, deletions and renames, the
 * non-default command names go to UserCommands, and additions and renames also re-sort the nodes
 * by name, ignoring ASCII case. publish copies the tree into a pane and keeps only the checked
 * commands.
 */
#include "commands/CommandDatabase.h"

#include "base/AsciiText.h"
#include "commands/BuiltInCommands.h"
#include "commands/TreeFiles.h"
#include "commands/TreeStream.h"
#include "language/UserCommands.h"

#include <QFileInfo>

#include <vector>

namespace quillon {

namespace {

// Both the working tree and the pane read the record of a command node and give it a check box.
void setCheckBoxRecordHandlers(CommandTree &tree, bool captionFollowsName)
{
    // The reader installed by setCommandRecordHandlers is captured and wrapped, so it must be set
    // first; each node gets its check box before its record is read.
    setCommandRecordHandlers(tree);
    const auto readRecord = tree.streamHandlers().onLoadNode;
    tree.setOnLoadNode([readRecord, captionFollowsName](CommandTree::Node &node, RecordReader &in) {
        node.setCheckType(CheckType::CheckBox);
        readRecord(node, in);
        if (captionFollowsName)
            node.setCaption(node.data.name);
    });
}

} // namespace

QString CommandDatabase::normalizeName(QStringView text)
{
    return asciiUpper(trimCtl(text));
}

CommandDatabase::CommandDatabase(UserCommands &userCommands)
    : m_userCommands(userCommands)
    , m_tree(std::make_unique<CommandTree>())
    , m_damaged(fileName())
{
    setUpTree(*m_tree);
}

CommandDatabase::~CommandDatabase() = default;

void CommandDatabase::setUpTree(CommandTree &tree)
{
    tree.setDefaultNodeHeight(13);
    // The caption mirrors the name, so a record without a caption chunk is written back with one.
    setCheckBoxRecordHandlers(tree, true);
    // A caption read from a file names the command: no rename is in progress, so nothing is
    // checked.
    tree.setOnNewText([](CommandTree::Node &node, const QString &text) {
        node.data.name = normalizeName(text);
        node.setCaption(node.data.name);
    });
    tree.setOnInitNode([](CommandTree::Node &node) {
        node.setCheckType(CheckType::CheckBox);
        node.setCheckState(CheckState::CheckedNormal);
    });
}

QString CommandDatabase::open()
{
    const bool fromFile = QFileInfo(fileName()).isFile();
    QString error;
    // The last command whose record was read whole: a damaged file keeps the commands read
    // before the damage, but not the one it cut off, which would come back as a user command
    // without a name and be written back so.
    const TreeNode *lastWhole = nullptr;
    const TreeStreamHandlers handlers = m_tree->streamHandlers();
    TreeStreamHandlers watching = handlers;
    // The wrapper notes each finished record during this load only; the original handlers are put
    // back afterwards, after an error too.
    watching.onLoadNode = [&](TreeNode &node, RecordReader &in) {
        handlers.onLoadNode(node, in);
        lastWhole = &node;
    };
    m_tree->setStreamHandlers(watching);
    try {
        if (fromFile)
            loadFromFile(*m_tree, fileName());
        else
            loadFromStream(*m_tree, builtInCommandsStream());
    } catch (const TreeStreamError &e) {
        error = e.message();
        m_damaged.setDamaged(fromFile);
        const int count = m_tree->topLevelCount();
        // Example: three commands read whole and a fourth cut off leave four nodes with lastWhole
        // pointing to the third, so the fourth is removed.
        if (count > 0 && m_tree->topLevelNode(count - 1) != lastWhole)
            m_tree->removeNode(m_tree->topLevelNode(count - 1));
    }
    m_tree->setStreamHandlers(handlers);
    // This runs after an error too, so the commands that were kept are initialized and published.
    afterLoad();
    return error;
}

QString CommandDatabase::store()
{
    m_damaged.setAsideBeforeWrite();
    saveToFile(*m_tree, fileName());
    return m_damaged.takeNotice();
}

void CommandDatabase::loadFile(const QString &path)
{
    auto scratch = std::make_unique<CommandTree>();
    // The scratch tree is set up like the main tree, so the file is read with the same handlers.
    setUpTree(*scratch);
    loadFileReplacing(*m_tree, *scratch, path);
    afterLoad();
}

void CommandDatabase::saveFile(const QString &path)
{
    saveToFile(*m_tree, path);
}

QStringList CommandDatabase::publish(CommandTree &pane)
{
    // captionFollowsName is false here, so captions keep whatever the copy gives them.
    setCheckBoxRecordHandlers(pane, false);
    copyTree(*m_tree, pane);

    QStringList completion;
    std::vector<int> hidden;
    for (int row = 0; row < pane.topLevelCount(); ++row) {
        const CommandTree::Node &node = *pane.topLevelNode(row);
        // Names starting with "$" stay in the pane when checked but are never offered for
        // completion.
        if (node.checkState() == CheckState::UncheckedNormal)
            hidden.push_back(row);
        else if (!node.data.name.startsWith(u'$'))
            completion << node.data.name;
    }
    // From the back, so the rows still to remove keep their numbers.
    for (auto row = hidden.rbegin(); row != hidden.rend(); ++row)
        pane.removeNode(pane.topLevelNode(*row));
    return completion;
}

QString CommandDatabase::validateName(QStringView name, const TreeNode *renamed) const
{
    if (name.isEmpty())
        return QStringLiteral("Command name cannot be left blank.");
    if (name.contains(u' '))
        return QStringLiteral("Command name cannot contain spaces.");
    for (int row = 0; row < m_tree->topLevelCount(); ++row) {
        const CommandTree::Node *node = m_tree->topLevelNode(row);
        // The renamed node is skipped, so a command may be renamed to its own name in another
        // case; an empty result means the name is accepted.
        if (node != renamed && asciiEqualsNoCase(node->data.name, name))
            return QStringLiteral("A command with that name already exists.");
    }
    return {};
}

CommandTree::Node *CommandDatabase::addCommand(const QString &name)
{
    CommandTree::Node *node = appendCommand(name);
    sort();
    return node;
}

CommandTree::Node *CommandDatabase::appendCommand(const QString &name)
{
    CommandTree::Node *node = m_tree->appendNode(nullptr);
    node->data = {name, QString(), 0};
    node->setCaption(name);
    m_tree->initializeNode(*node);
    publishUserCommands();
    return node;
}

bool CommandDatabase::deleteCommand(CommandTree::Node *node)
{
    // Default commands are never deleted; false is also returned for a null node.
    if (!node || node->data.isDefault)
        return false;
    m_tree->removeNode(node);
    publishUserCommands();
    return true;
}

bool CommandDatabase::renameCommand(CommandTree::Node *node, const QString &newName)
{
    if (!node || node->data.isDefault)
        return false;
    node->data.name = newName;
    node->setCaption(newName);
    sort();
    publishUserCommands();
    return true;
}

void CommandDatabase::setShown(CommandTree::Node *node, bool shown)
{
    node->setCheckState(shown ? CheckState::CheckedNormal : CheckState::UncheckedNormal);
}

void CommandDatabase::afterLoad()
{
    for (int row = 0; row < m_tree->topLevelCount(); ++row)
        m_tree->initializeNode(*m_tree->topLevelNode(row));
    publishUserCommands();
}

void CommandDatabase::sort()
{
    // Only top-level nodes are sorted, by name ignoring ASCII case, so "abc" comes before "ABD".
    m_tree->sortChildren(nullptr, [](const TreeNode &a, const TreeNode &b) {
        return asciiCompareNoCase(CommandTree::node(a).data.name, CommandTree::node(b).data.name)
            < 0;
    });
}

void CommandDatabase::publishUserCommands()
{
    QStringList names;
    for (int row = 0; row < m_tree->topLevelCount(); ++row) {
        const CommandTree::Node &node = *m_tree->topLevelNode(row);
        // Default commands are left out of the published names.
        if (!node.data.isDefault)
            names << node.data.name;
    }
    m_userCommands.setNames(names);
}

} // namespace quillon
