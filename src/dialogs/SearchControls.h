#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QWidget;

namespace quillon {

struct SearchContext;

// Controls the find and replace dialogs share.

// An editable combo box with a history list: typing and Enter add nothing to the list, and
// nothing is completed from it while typing.
QComboBox *historyCombo(const char *name, QWidget *parent);

// Puts a history into a combo box; its edit text stays as it was.
void setComboHistory(QComboBox *combo, const QStringList &history);

// A group box of two radio buttons (ids 0 and 1, named name + "0" and name + "1"), the first
// checked, that drives one search flag: in while the second is checked, out while the first
// is. The flag follows every change, the program's own (presets, restores) as well.
struct FlagRadioGroup
{
    QGroupBox *box = nullptr;
    QButtonGroup *group = nullptr;
};
FlagRadioGroup flagRadioGroup(const char *name, const QString &caption, const QString &first,
                              const QString &second, SearchContext &context, quint8 flag,
                              QWidget *parent);

} // namespace quillon
