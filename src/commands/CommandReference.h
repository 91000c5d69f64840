#pragma once

#include "commands/CommandDatabase.h"
#include "commands/CommandRecord.h"
#include "language/UserCommands.h"

#include <QFlags>
#include <QObject>
#include <QStringList>

#include <memory>

namespace quillon {

class TreeModel;

// The program's reference of the script commands, in one place: the command database (the
// working tree the command editor changes), the names of the user's commands (which the
// highlighters and the scan threads classify words by), and what was last published from it,
// the Commands pane's tree and the names the completion offers.
//
// Every change that others can see goes through this object, which tells its observers with
// changed() once the change is complete. The user commands change at once with every addition,
// deletion, rename and load; the pane and the completion names change only when publish() is
// called (the command editor publishes when it closes).
//
// Main thread only, except userCommands().snapshot(), which any thread may take.
class CommandReference : public QObject
{
    Q_OBJECT

public:
    enum class Change {
        // The set of user command names was published anew: words may change their class.
        UserCommands = 0x1,
        // The pane's tree and the completion names were filled anew from the database.
        Published = 0x2,
    };
    Q_DECLARE_FLAGS(Changes, Change)
    Q_FLAG(Changes)

    explicit CommandReference(QObject *parent = nullptr);
    ~CommandReference() override;

    const CommandDatabase &database() const { return m_database; }
    // The working tree. Its descriptions, check states, heights and selection are changed in
    // place by the command editor: none of them is seen elsewhere before publish().
    CommandTree &commands() { return m_database.tree(); }
    const CommandTree &commands() const { return m_database.tree(); }
    // Where the highlighters and the scanners take their snapshot of the user command names.
    const UserCommands &userCommands() const { return m_userCommands; }

    // The shown commands as last published, in the database order, and the model the Commands
    // pane shows them through (reset at each publishing).
    const CommandTree &pane() const { return *m_pane; }
    TreeModel &paneModel() const { return *m_paneModel; }
    // The names the completion offers: the shown commands not beginning with "$".
    const QStringList &completionNames() const { return m_completionNames; }

    // --- changes; each tells the observers what it changed once it is done ---

    // Reads the database (see CommandDatabase::open); returns the loader's message or "".
    QString open();
    // Writes "Commands.dat" (see CommandDatabase::store); throws Error.
    QString store();
    // Replaces the working tree by a file's commands; throws TreeStreamError and changes
    // nothing when the file does not load.
    void loadFile(const QString &path);
    void saveFile(const QString &path);
    // A new user command as the last node (the editor sorts once it has focused it).
    CommandTree::Node *appendCommand(const QString &name);
    void sortCommands();
    // Refused (false) for a shipped command.
    bool deleteCommand(CommandTree::Node *node);
    bool renameCommand(CommandTree::Node *node, const QString &newName);
    // Copies the shown commands into the pane and their names into the completion names.
    void publish();

Q_SIGNALS:
    // Emitted once a change is complete, while a view of the working tree may still be being
    // told about it: an observer may read the reference and repaint, but not change it.
    void changed(quillon::CommandReference::Changes what);

private:
    // Runs edit and tells the observers when it published a new set of user command names. An
    // edit that throws has changed nothing.
    template<typename Edit>
    auto watchUserCommands(Edit &&edit);

    UserCommands m_userCommands;
    CommandDatabase m_database;
    std::unique_ptr<CommandTree> m_pane;
    // Goes before the pane it shows.
    std::unique_ptr<TreeModel> m_paneModel;
    QStringList m_completionNames;
};

} // namespace quillon

Q_DECLARE_OPERATORS_FOR_FLAGS(quillon::CommandReference::Changes)
