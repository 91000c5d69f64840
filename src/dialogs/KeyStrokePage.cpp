/*
 * Keeps its own copy of the binding list, and rows are indexes into that copy. The edit area is
 * read from a row by editArea, compared with it by differs and written back by update, which
 * checks for a key clash before any change is made. commandCaption and keysCaption give the text
 * of the two columns.
 */
#include "dialogs/KeyStrokePage.h"

#include "base/EditorCommands.h"

namespace quillon {

void KeyStrokePageModel::load(const KeyStrokeList &list)
{
    m_rows = list;
}

KeyStrokeList KeyStrokePageModel::list() const
{
    return m_rows;
}

KeyStrokePageModel::EditArea KeyStrokePageModel::editArea(int row) const
{
    const KeyStroke &b = m_rows.at(row);
    EditArea area;
    area.commandText = commandCaption(b.command);
    // User commands, and numbers missing from the command table, keep commandNumber at -1.
    if (b.command < EditorCommand::UserFirst && findEditorCommand(b.command))
        area.commandNumber = b.command;
    area.key1 = b.shortCut();
    area.key2 = b.shortCut2();
    return area;
}

KeyStrokePageModel::UpdateResult KeyStrokePageModel::update(int row, const EditArea &edit)
{
    if (edit.commandNumber < 0)
        return UpdateResult::NoCommand;
    KeyStroke changed = m_rows.at(row);
    changed.command = quint16(edit.commandNumber);
    // A zero key in the edit area leaves the row's key as it was.
    if (edit.key1 != 0)
        changed.setShortCut(edit.key1);
    if (edit.key2 != 0)
        changed.setShortCut2(edit.key2);
    const ShortCut k1 = changed.shortCut(), k2 = changed.shortCut2();
    // The clash check compares both keys of the changed binding with each other row; the row
    // itself is skipped, so keeping its own keys is no clash.
    if (k1 != 0 || k2 != 0) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (i != row && m_rows[i].shortCut() == k1 && m_rows[i].shortCut2() == k2)
                return UpdateResult::Duplicate;
        }
    }
    // The row is written only after every check has passed.
    m_rows[row] = changed;
    return UpdateResult::Changed;
}

bool KeyStrokePageModel::differs(int row, const EditArea &edit) const
{
    const KeyStroke &b = m_rows.at(row);
    // The command is compared by its caption, not by its number.
    return edit.commandText != commandCaption(b.command) || edit.key1 != b.shortCut()
        || edit.key2 != b.shortCut2();
}

int KeyStrokePageModel::add()
{
    m_rows.append(KeyStroke {});
    return int(m_rows.size()) - 1;
}

void KeyStrokePageModel::remove(int row)
{
    // A row outside the list is ignored.
    if (row >= 0 && row < m_rows.size())
        m_rows.removeAt(row);
}

QString KeyStrokePageModel::commandCaption(quint16 command)
{
    if (command >= EditorCommand::UserFirst)
        return QStringLiteral("User Command");
    if (const EditorCommandInfo *info = findEditorCommand(command))
        return QLatin1String(info->codeName);
    return QString::number(command);
}

QString KeyStrokePageModel::keysCaption(const KeyStroke &binding)
{
    const ShortCut k1 = binding.shortCut();
    QString text = k1 != 0 ? shortCutToText(k1) : QString();
    // A second key is shown only after a first one.
    if (!text.isEmpty() && binding.shortCut2() != 0)
        text += QLatin1Char(' ') + shortCutToText(binding.shortCut2());
    return text;
}

} // namespace quillon
