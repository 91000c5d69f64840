#pragma once

#include "commands/CommandRecord.h"
#include "commands/TreeStream.h"

#include <QString>

namespace quillon {

// A command database of count user commands, every tenth hidden, as the command editor would
// have stored it.
inline void writeUserCommandFile(const QString &path, int count)
{
    CommandTree tree;
    setCommandRecordHandlers(tree);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("USERCMD%1").arg(i, 4, 10, QLatin1Char('0'));
        CommandTree::Node *node = tree.appendNode(nullptr);
        node->data = {name, QStringLiteral("%1 arg  //A user command\r\nDoes it.").arg(name), 0};
        node->setCaption(name);
        node->setStates(0x0081);
        node->setCheckState(i % 10 ? CheckState::CheckedNormal : CheckState::UncheckedNormal);
        node->setCheckType(CheckType::CheckBox);
    }
    saveToFile(tree, path);
}

} // namespace quillon
