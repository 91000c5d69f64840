/*
 * Wraps the command database so that each edit which changes the set of user command names emits
 * changed(UserCommands). It finds this by comparing snapshots taken before and after the edit.
 * publish refills the pane and the completion names through the pane model and always emits
 * Published. store, saveFile and sortCommands pass straight to the database and emit nothing.
 */
#include "commands/CommandReference.h"

#include "commands/TreeModel.h"

#include <type_traits>

namespace quillon {

CommandReference::CommandReference(QObject *parent)
    : QObject(parent)
    , m_database(m_userCommands)
    , m_pane(std::make_unique<CommandTree>())
    , m_paneModel(std::make_unique<TreeModel>(
          *m_pane, [](const TreeNode &node) { return CommandTree::node(node).data.name; }))
{ }

CommandReference::~CommandReference() = default;

template<typename Edit>
auto CommandReference::watchUserCommands(Edit &&edit)
{
    const UserCommandSnapshot before = m_userCommands.snapshot();
    // A void edit needs its own branch, as its result cannot be kept in a variable; an edit that
    // throws leaves before any emit.
    if constexpr (std::is_void_v<decltype(edit())>) {
        edit();
        if (m_userCommands.snapshot() != before)
            emit changed(Change::UserCommands);
    } else {
        auto result = edit();
        if (m_userCommands.snapshot() != before)
            emit changed(Change::UserCommands);
        return result;
    }
}

QString CommandReference::open()
{
    return watchUserCommands([this] { return m_database.open(); });
}

QString CommandReference::store()
{
    return m_database.store();
}

void CommandReference::loadFile(const QString &path)
{
    watchUserCommands([&] { m_database.loadFile(path); });
}

void CommandReference::saveFile(const QString &path)
{
    m_database.saveFile(path);
}

CommandTree::Node *CommandReference::appendCommand(const QString &name)
{
    return watchUserCommands([&] { return m_database.appendCommand(name); });
}

void CommandReference::sortCommands()
{
    m_database.sort();
}

bool CommandReference::deleteCommand(CommandTree::Node *node)
{
    return watchUserCommands([&] { return m_database.deleteCommand(node); });
}

bool CommandReference::renameCommand(CommandTree::Node *node, const QString &newName)
{
    return watchUserCommands([&] { return m_database.renameCommand(node, newName); });
}

void CommandReference::publish()
{
    // The completion names are taken inside reload, so they change within the model's reset of the
    // pane.
    m_paneModel->reload([this] { m_completionNames = m_database.publish(*m_pane); });
    emit changed(Change::Published);
}

} // namespace quillon
