/*
 * Sets how a command tree stores each node: name, description, then the default byte. Loading must
 * read the fields back in exactly that order.
 */
#include "commands/CommandRecord.h"

#include "commands/TreeStream.h"

namespace quillon {

void setCommandRecordHandlers(CommandTree &tree)
{
    tree.setOnSaveNode([](CommandTree::Node &node, RecordWriter &out) {
        out.writeString(node.data.name);
        out.writeString(node.data.description);
        out.writeByte(node.data.isDefault);
    });
    tree.setOnLoadNode([](CommandTree::Node &node, RecordReader &in) {
        node.data.name = in.readString();
        node.data.description = in.readString();
        node.data.isDefault = in.readByte();
    });
}

} // namespace quillon
