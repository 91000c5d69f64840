/*
 * Builds the controls shared by the search dialogs. These are editable history combo boxes whose
 * lists are reloaded without losing the typed text, and two-button radio groups that keep one
 * SearchContext flag set while their second button is checked.
 */
#include "dialogs/SearchControls.h"

#include "dialogs/SearchContext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillon {

QComboBox *historyCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // NoInsert stops Enter from adding the typed text to the list; the list is filled only by
    // setComboHistory.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // The box is sized for 28 characters, however long its items are.
    combo->setMinimumContentsLength(28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

void setComboHistory(QComboBox *combo, const QStringList &history)
{
    // clear() also wipes the edit text, so the text is saved first and put back afterwards.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(history);
    combo->setEditText(text);
}

FlagRadioGroup flagRadioGroup(const char *name, const QString &caption, const QString &first,
                              const QString &second, SearchContext &context, quint8 flag,
                              QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    int id = 0;
    for (const QString &text : {first, second}) {
        auto *button = new QRadioButton(text, box);
        // The buttons are named after the group, for example rgScope0 and rgScope1.
        button->setObjectName(QLatin1String(name) + QString::number(id));
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    // The first button is checked before the connect, so building the group leaves the context
    // untouched.
    group->button(0)->setChecked(true);
    // Only the newly checked button acts: id 1 sets the flag and id 0 clears it. The context is
    // captured by reference and must outlive the box.
    QObject::connect(group, &QButtonGroup::idToggled, box, [&context, flag](int index, bool on) {
        if (on)
            context.setFlag(flag, index == 1);
    });
    return {box, group};
}

} // namespace quillon
