#pragma once

#include <QComboBox>
#include <QStringList>

namespace quillon {

// An editable combo box with a history list: typing and Enter add nothing to the list, and
// nothing is completed from it while typing.
inline QComboBox *historyCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMinimumContentsLength(28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// Puts a history into a combo box; its edit text stays as it was.
inline void setComboHistory(QComboBox *combo, const QStringList &history)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(history);
    combo->setEditText(text);
}

} // namespace quillon
