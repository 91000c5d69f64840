#pragma once

#include "commands/CommandRecord.h"
#include "commands/TreeFiles.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace quillon {

class UserCommands;

// The working copy of the command reference: one top-level node per command, kept in the
// program's name order. Every change to the tree goes through this class, which republishes the
// names of the user commands (IsDefault 0, shown or hidden) into the UserCommands it was given
// after each one, so the highlighters never see a list that disagrees with the tree.
//
// The database lives in "Commands.dat" in the current directory; until that file exists the
// built-in commands are used.
class CommandDatabase
{
public:
    static QString fileName() { return QStringLiteral("Commands.dat"); }

    // Trimmed of every code unit up to U+0020 and upper-cased (ASCII letters only).
    static QString normalizeName(QStringView text);

    explicit CommandDatabase(UserCommands &userCommands);
    ~CommandDatabase();
    CommandDatabase(const CommandDatabase &) = delete;
    CommandDatabase &operator=(const CommandDatabase &) = delete;

    // The working tree; the same object for the database's lifetime (a load replaces its nodes).
    CommandTree &tree() { return *m_tree; }
    const CommandTree &tree() const { return *m_tree; }

    // Reads "Commands.dat" when it is a file, else the built-in commands. Returns an empty
    // string, or the loader's message when the file is damaged: the nodes read before the fault
    // are kept, and the damaged file is set aside by the next store().
    QString open();
    // Whether the file read at start-up was damaged and will be set aside by store().
    bool setsAsideDamagedFile() const { return m_damaged.isDamaged(); }
    // For the user, after the loader's message: the name store() will keep the damaged file as.
    QString setAsideForecast() const { return m_damaged.forecast(u"commands"); }

    // Writes the whole tree to "Commands.dat", replacing it only once every byte is written.
    // When the file read at start-up was damaged, it is first renamed to "Commands.dat.bak", or
    // "Commands.dat.bak1" and so on where that name is taken (a file under the name is never
    // replaced); the returned text then names it for the user (otherwise it is empty). Throws
    // Error and leaves the damaged file in place when no name can be had, and throws Error
    // ("Cannot create file "Commands.dat". <reason>") leaving the old file in place when writing
    // fails.
    QString store();

    // Replaces the tree by the file's commands. A file that does not load changes nothing:
    // throws TreeStreamError with the loader's message.
    void loadFile(const QString &path);
    // Writes the whole tree to path; throws TreeStreamError.
    void saveFile(const QString &path);

    // Copies the shown commands (check state other than UncheckedNormal) into pane, in the
    // database order, and returns the names for the completion list: the shown commands whose
    // name does not begin with "$".
    QStringList publish(CommandTree &pane);

    // "" when name (already normalized) may name a command, else the refusal for the user.
    // renamed is the node being renamed: it is no duplicate of itself.
    QString validateName(QStringView name, const TreeNode *renamed = nullptr) const;

    // A new user command with an empty description, shown, at its sorted place.
    CommandTree::Node *addCommand(const QString &name);
    // The same, as the last node: the command editor focuses it before it sorts.
    CommandTree::Node *appendCommand(const QString &name);
    // Puts the commands in the program's name order (stable).
    void sort();
    // Removes a user command; a shipped one is refused (false).
    bool deleteCommand(CommandTree::Node *node);
    // Renames a user command and moves it to its sorted place; a shipped one is refused.
    bool renameCommand(CommandTree::Node *node, const QString &newName);
    // Shown is CheckedNormal, hidden UncheckedNormal.
    static void setShown(CommandTree::Node *node, bool shown);

private:
    static void setUpTree(CommandTree &tree);
    // Gives loaded nodes their check box and republishes the user commands.
    void afterLoad();
    void publishUserCommands();

    UserCommands &m_userCommands;
    std::unique_ptr<CommandTree> m_tree;
    DamagedFileKeeper m_damaged;
};

} // namespace quillon
