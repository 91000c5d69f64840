#pragma once

#include "commands/NodeTree.h"
#include "commands/TreeFiles.h"

#include <QString>
#include <QStringView>

#include <memory>

// The code snippets: a tree of groups and snippets, nested to any depth, kept in
// "CodeSnippets.dat" in the current directory and shown both in the snippet editor and in the
// main window's Snippets pane. Everything here is free of widgets: the record, the file, the
// sort and where nodes go when they are added, deleted or dropped.
namespace quillon {

// One node: a group (isGroup 1, code empty when this program makes it) or a snippet whose code
// has CR LF line breaks and nothing blank at its end. Any name is allowed, empty and duplicate
// ones too. isGroup is kept as the byte read, so a file round-trips unchanged.
struct SnippetRecord
{
    QString name;
    QString code;
    quint8 isGroup = 0;
};

using SnippetTree = RecordTree<SnippetRecord>;
using SnippetNode = SnippetTree::Node;

inline bool isGroup(const TreeNode *node)
{
    return node && SnippetTree::node(node)->data.isGroup != 0;
}

// The record in a tree stream (Name, Code, IsGroup), the caption following the name both ways,
// and the node height of the snippet trees. A record that does not fit its chunk keeps what was
// read before its first inconsistent field; the nodes after it load as usual.
void setUpSnippetTree(SnippetTree &tree);

// The text with every code unit up to U+0020 removed from its end.
QString trimRightBlanks(QStringView text);
// Every line break (CR LF, a lone CR, a lone LF) as CR LF.
QString toCrLf(QStringView text);
// The code a snippet keeps for an editor's or a file's text: CR LF line breaks, nothing blank
// at the end.
QString snippetCode(QStringView text);
// The name of a snippet made from a file: the file name without folder and last extension.
QString snippetNameForFile(const QString &path);

// Renames a node (the caption follows); the text is kept exactly as given.
void renameSnippet(SnippetNode &node, const QString &name);

// Sorts every sibling list by the program's name order, stable, groups and snippets mixed.
void sortSnippets(SnippetTree &tree);

// Where a node goes: row among parent's children (parent nullptr: the top level).
struct Placement
{
    TreeNode *parent = nullptr;
    int row = 0;
};
// Adding a snippet or group: the first child of a focused group, right after a focused snippet,
// else the last top-level node.
Placement addPlacement(const SnippetTree &tree, const TreeNode *focused);
// "Save As": the last child of the focused node's parent (also when that node is a group), else
// the last top-level node.
Placement saveAsPlacement(const SnippetTree &tree, const TreeNode *focused);
// Creates an initialized node there.
SnippetNode *insertSnippet(SnippetTree &tree, Placement at, const SnippetRecord &record);

// The node before node in tree order (hidden ones in collapsed groups included), or nullptr.
TreeNode *previousNode(const NodeTree &tree, const TreeNode *node);
// The node that takes the focus when node is deleted: the previous node in tree order; without
// one, a group's next sibling or a snippet's next node in tree order.
TreeNode *focusAfterDelete(const SnippetTree &tree, const TreeNode *node);

enum class DropMode { Nowhere, Above, OnNode, Below };
// Whether dragged may be dropped at target: anywhere but strictly inside its own subtree (the
// node itself and empty space, target nullptr, are accepted).
bool acceptsDrop(const TreeNode *dragged, const TreeNode *target);
// Moves dragged with its subtree: Nowhere makes it the first top-level node, Above puts it before
// target, OnNode makes it a group's first child or puts it after a snippet, Below after target.
// Returns whether the tree changed (not for a drop on itself or a refused position).
bool dropSnippet(SnippetTree &tree, TreeNode *dragged, TreeNode *target, DropMode mode);

// The snippet library as the program keeps it in "CodeSnippets.dat". The tree is the same object
// for the library's lifetime; loads replace its nodes.
class SnippetLibrary
{
public:
    static QString fileName() { return QStringLiteral("CodeSnippets.dat"); }

    SnippetLibrary();
    SnippetLibrary(const SnippetLibrary &) = delete;
    SnippetLibrary &operator=(const SnippetLibrary &) = delete;

    SnippetTree &tree() { return *m_tree; }

    struct OpenResult
    {
        bool found = false; // the file exists
        QString error; // the loader's message for a damaged file
    };
    // Reads "CodeSnippets.dat" when it is a file. A damaged file keeps the nodes read before the
    // fault, and is set aside by the next store(): as "CodeSnippets.dat.bak", or
    // "CodeSnippets.dat.bak1" and so on where that name is taken.
    OpenResult open();
    // For the user, after the loader's message: the name store() will keep the damaged file as.
    QString setAsideForecast() const { return m_damaged.forecast(u"code snippets"); }
    // Writes the whole tree to "CodeSnippets.dat" in one step (the old file stays unless every
    // byte is written). Returns the notice of a damaged file set aside, naming where it was
    // kept, else "". Throws Error, and writes nothing, when the damaged file cannot be set aside.
    QString store();
    // Replaces the tree by the file's; a file that does not load changes nothing and throws
    // TreeStreamError.
    void loadFile(const QString &path);
    // Writes the whole tree to path; throws TreeStreamError.
    void saveFile(const QString &path);

private:
    std::unique_ptr<SnippetTree> m_tree;
    DamagedFileKeeper m_damaged;
};

} // namespace quillon
