#pragma once

#include <QString>
#include <QStringView>

#include <utility>

// What the program's tree files (the command database, the code snippets) share: a chosen file
// is read aside and only replaces the tree when all of it loaded, and a file that was damaged
// when the program started is kept under another name before it is first written over.
namespace quillon {

class NodeTree;

// Loads the file into scratch (a tree of target's concrete type, set up with the same handlers)
// and, when every node loaded, moves its nodes into target. A file that does not load leaves
// target untouched: throws TreeStreamError with the loader's message.
void loadFileReplacing(NodeTree &target, NodeTree &scratch, const QString &path);

// Remembers that a tree's file did not load, and sets that file aside once, just before the
// first write over it, under a name that nothing stands under (setFileAside()).
class DamagedFileKeeper
{
public:
    explicit DamagedFileKeeper(QString fileName);

    void setDamaged(bool damaged) { m_damaged = damaged; }
    bool isDamaged() const { return m_damaged; }

    // What the next write will do with the damaged file, told with the loader's message: the
    // name it will be kept as, as far as can be said now. what names what is saved ("commands").
    QString forecast(QStringView what) const;
    // When the file is marked damaged and still there, renames it to the first free aside name
    // and keeps a notice for the user that names it. A failed rename (every name taken among
    // others) throws Error and keeps the mark, so the next write tries again.
    void setAsideBeforeWrite();
    // The notice of a file set aside, once ("" when there is none); taken after the write, so
    // that a write that fails leaves it for the next one.
    QString takeNotice() { return std::exchange(m_notice, QString()); }

private:
    QString m_fileName;
    bool m_damaged = false;
    QString m_notice;
};

} // namespace quillon
