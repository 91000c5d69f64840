#pragma once

#include "base/KeyStrokes.h"

#include <QList>
#include <QString>

namespace quillon {

// The key bindings as the Keystrokes page edits them: one row per binding, in list order. Rows
// keep their binding through removals of other rows, and a change is applied whole or not at all.
class KeyStrokePageModel
{
public:
    // What the edit area shows for a row: the command's name and its entry in the command list
    // (-1 when the list has none: a user command), and the two keys.
    struct EditArea
    {
        QString commandText;
        int commandNumber = -1;
        ShortCut key1 = 0;
        ShortCut key2 = 0;

        friend bool operator==(const EditArea &, const EditArea &) = default;
    };
    enum class UpdateResult {
        Changed, // the row's binding took the edit area (it may have been equal already)
        NoCommand, // no command chosen in the edit area: nothing changed
        Duplicate, // another binding has the same keys: nothing changed ("Shortcut already exists")
    };

    void load(const KeyStrokeList &list);
    KeyStrokeList list() const;

    int rowCount() const { return int(m_rows.size()); }
    const KeyStroke &binding(int row) const { return m_rows.at(row); }
    QString commandText(int row) const { return commandCaption(m_rows.at(row).command); }
    QString keysText(int row) const { return keysCaption(m_rows.at(row)); }
    EditArea editArea(int row) const;

    // Gives the row the chosen command, and each key of the edit area that is set (an empty key
    // never clears one); refused when the resulting keys equal another binding's keys. Bindings
    // without any key may stand side by side.
    UpdateResult update(int row, const EditArea &edit);
    // Whether the edit area shows something other than the row.
    bool differs(int row, const EditArea &edit) const;
    // Appends a binding without command or keys; returns its row.
    int add();
    void remove(int row);

    // The Command column: the command's code name, "User Command" from 1001 up; a number outside
    // the command table shows as its number.
    static QString commandCaption(quint16 command);
    // The Keystroke column: the first key, then the second after a blank; empty without a first
    // key.
    static QString keysCaption(const KeyStroke &binding);

private:
    QList<KeyStroke> m_rows;
};

} // namespace quillon
