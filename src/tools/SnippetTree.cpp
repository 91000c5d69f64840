/*
 * Installs the record format on snippet trees and provides the tree operations the snippet editor
 * relies on: where new and saved-as snippets go, which node gets the focus after a delete, whether
 * and where a dragged node may land, and the normalising of code text. SnippetLibrary owns one
 * tree, opens and stores its file through the damaged-file guard, and loads or saves other files.
 * Any tree must pass through setUpSnippetTree before a load, since that installs the per-node read
 * and write callbacks.
 */
#include "tools/SnippetTree.h"

#include "base/AsciiText.h"
#include "commands/TreeStream.h"

#include <QFileInfo>

namespace quillon {

void setUpSnippetTree(SnippetTree &tree)
{
    tree.setDefaultNodeHeight(18);
    // Each record is the name, the code, then the group flag as one byte; the load callback reads
    // them back in the same order.
    tree.setOnSaveNode([](SnippetNode &node, RecordWriter &out) {
        out.writeString(node.data.name);
        out.writeString(node.data.code);
        out.writeByte(node.data.isGroup);
    });
    tree.setOnLoadNode([](SnippetNode &node, RecordReader &in) {
        // Field by field, so a record that does not fit its chunk keeps what came before.
        try {
            node.data.name = in.readString();
            node.setCaption(node.data.name);
            node.data.code = in.readString();
            node.data.isGroup = in.readByte();
        } catch (const TreeStreamError &) { }
    });
    // A caption read from a file is the name as it stands: no rename, no sort.
    tree.setOnNewText([](SnippetNode &node, const QString &text) { node.data.name = text; });
}

QString trimRightBlanks(QStringView text)
{
    return trimRightCtl(text).toString();
}

QString toCrLf(QStringView text)
{
    QString out;
    // Room is reserved for roughly one added LF per 16 characters; longer output simply grows the
    // string.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone CR and a CR followed by LF both become one CRLF, and a lone LF does too:
        // "a\rb\r\nc\n" becomes "a\r\nb\r\nc\r\n".
        if (c == u'\r') {
            out += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QString snippetCode(QStringView text)
{
    return toCrLf(trimRightCtl(text));
}

QString snippetNameForFile(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

void renameSnippet(SnippetNode &node, const QString &name)
{
    node.data.name = name;
    node.setCaption(name);
}

void sortSnippets(SnippetTree &tree)
{
    tree.sortTree([](const TreeNode &a, const TreeNode &b) {
        return asciiCompareNoCase(SnippetTree::node(a).data.name, SnippetTree::node(b).data.name)
            < 0;
    });
}

Placement addPlacement(const SnippetTree &tree, const TreeNode *focused)
{
    // No focus appends at the end of the top level; a focused group takes the node as its first
    // child; a focused snippet gets it just below itself.
    if (!focused)
        return {nullptr, tree.topLevelCount()};
    if (isGroup(focused))
        return {const_cast<TreeNode *>(focused), 0};
    return {focused->parent(), focused->row() + 1};
}

Placement saveAsPlacement(const SnippetTree &tree, const TreeNode *focused)
{
    // Save As always appends at the end of the focused node's parent, or of the top level when the
    // focus is top-level or absent.
    TreeNode *parent = focused ? focused->parent() : nullptr;
    return {parent, parent ? parent->childCount() : tree.topLevelCount()};
}

SnippetNode *insertSnippet(SnippetTree &tree, Placement at, const SnippetRecord &record)
{
    SnippetNode *node = tree.insertNode(at.parent, at.row);
    node->data = record;
    node->setCaption(record.name);
    tree.initializeNode(*node);
    return node;
}

TreeNode *previousNode(const NodeTree &tree, const TreeNode *node)
{
    if (!node)
        return nullptr;
    // A first child's predecessor is its parent; otherwise it is the deepest last descendant of
    // the previous sibling, so after a childless group it is that group itself.
    if (node->row() == 0)
        return node->parent();
    TreeNode *previous = node->parent() ? node->parent()->child(node->row() - 1)
                                        : tree.topLevelNode(node->row() - 1);
    while (previous->childCount() > 0)
        previous = previous->child(previous->childCount() - 1);
    return previous;
}

namespace {

TreeNode *nextSibling(const NodeTree &tree, const TreeNode *node)
{
    const int count = node->parent() ? node->parent()->childCount() : tree.topLevelCount();
    if (node->row() + 1 >= count)
        return nullptr;
    return node->parent() ? node->parent()->child(node->row() + 1)
                          : tree.topLevelNode(node->row() + 1);
}

} // namespace

TreeNode *focusAfterDelete(const SnippetTree &tree, const TreeNode *node)
{
    if (!node)
        return nullptr;
    if (TreeNode *previous = previousNode(tree, node))
        return previous;
    // Only the first top-level node reaches here; a group skips its own descendants, which go with
    // it, and takes its next sibling, which is null when it has none.
    if (isGroup(node))
        return nextSibling(tree, node);
    return tree.nextNode(node);
}

bool acceptsDrop(const TreeNode *dragged, const TreeNode *target)
{
    if (!dragged)
        return false;
    // Dropping on itself counts as accepted here, though dropSnippet refuses it; the loop refuses
    // any target inside the dragged subtree, which would make the node its own ancestor.
    if (target == dragged)
        return true;
    for (const TreeNode *n = target; n; n = n->parent()) {
        if (n == dragged)
            return false;
    }
    return true;
}

bool dropSnippet(SnippetTree &tree, TreeNode *dragged, TreeNode *target, DropMode mode)
{
    if (!dragged || target == dragged || !acceptsDrop(dragged, target))
        return false;
    if (mode == DropMode::Nowhere || !target)
        return tree.moveNode(dragged, nullptr, 0);
    if (mode == DropMode::OnNode && isGroup(target))
        return tree.moveNode(dragged, target, 0);
    // Rows of the target's parent as they will be once dragged is taken out.
    int row = target->row();
    if (dragged->parent() == target->parent() && dragged->row() < target->row())
        --row;
    if (mode != DropMode::Above)
        ++row;
    return tree.moveNode(dragged, target->parent(), row);
}

SnippetLibrary::SnippetLibrary()
    : m_tree(std::make_unique<SnippetTree>())
    , m_damaged(fileName())
{
    setUpSnippetTree(*m_tree);
}

SnippetLibrary::OpenResult SnippetLibrary::open()
{
    OpenResult result;
    result.found = QFileInfo(fileName()).isFile();
    if (!result.found)
        return result;
    try {
        loadFromFile(*m_tree, fileName());
    } catch (const TreeStreamError &e) {
        result.error = e.message();
        // A read error is returned as text and marks the file damaged; found stays true.
        m_damaged.setDamaged(true);
    }
    return result;
}

QString SnippetLibrary::store()
{
    m_damaged.setAsideBeforeWrite();
    saveToFile(*m_tree, fileName());
    return m_damaged.takeNotice();
}

void SnippetLibrary::loadFile(const QString &path)
{
    // A scratch tree with the same callbacks is handed to loadFileReplacing alongside the
    // library's own tree.
    SnippetTree scratch;
    setUpSnippetTree(scratch);
    loadFileReplacing(*m_tree, scratch, path);
}

void SnippetLibrary::saveFile(const QString &path)
{
    saveToFile(*m_tree, path);
}

} // namespace quillon
