/*
 * Builds and runs the replace dialog. The constructor ties the case, whole-word and prompt boxes
 * and the direction, scope and origin radios to flags in the shared SearchContext, so those flags
 * follow the controls live. The regular-expression box has no flag and is read only in confirm.
 * confirm checks the pattern, sets the Replace flags, commits the control states and history, then
 * replaces with the dialog hidden. Every close goes through done, which puts the controls back to
 * the committed states; setting them fires their toggled signals, so the context flags follow.
 */
#include "dialogs/ReplaceDialog.h"

#include "base/Error.h"
#include "dialogs/FindResults.h"
#include "dialogs/SearchContext.h"
#include "dialogs/SearchControls.h"
#include "widgets/Prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillon {

ReplaceDialog::ReplaceDialog(SearchContext &context, SearchTarget &target, Prompts &prompts,
                             QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_target(target)
    , m_prompts(prompts)
{
    using namespace search_option;
    setObjectName(QStringLiteral("fmReplace"));
    setWindowTitle(QStringLiteral("Replace Text"));

    auto *texts = new QGridLayout;
    auto *findLabel = new QLabel(QStringLiteral("&Text to find:"), this);
    m_comboFind = historyCombo("comboFind", this);
    findLabel->setBuddy(m_comboFind);
    auto *replaceLabel = new QLabel(QStringLiteral("&Replace with:"), this);
    m_comboReplace = historyCombo("comboReplace", this);
    replaceLabel->setBuddy(m_comboReplace);
    texts->addWidget(findLabel, 0, 0);
    texts->addWidget(m_comboFind, 0, 1);
    texts->addWidget(replaceLabel, 1, 0);
    texts->addWidget(m_comboReplace, 1, 1);

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    // Indexed by the enum (Case, WholeWords, RegEx, Prompt); flag 0 marks the regular-expression
    // box, which has no flag of its own in the context.
    const struct
    {
        const char *name;
        const char *caption;
        quint8 flag; // 0: none
    } checks[CheckCount] = {{"cbCase", "&Case sensitive", MatchCase},
                            {"cbWholeWords", "&Whole words only", WholeWord},
                            {"cbRegEx", "&Regular expressions", 0},
                            {"cbPrompt", "&Prompt on replace", search_option::Prompt}};
    // The boxes are laid out in this order, so Prompt sits above RegEx even though the enum puts
    // RegEx first.
    for (int i : {int(Case), int(WholeWords), int(Prompt), int(RegEx)}) {
        auto *box = new QCheckBox(QString::fromUtf8(checks[i].caption), options);
        box->setObjectName(QLatin1String(checks[i].name));
        optionsLayout->addWidget(box);
        m_checks[size_t(i)] = box;
        // Only boxes with a flag update the context as they toggle; RegEx is read when the replace
        // is confirmed.
        if (const quint8 flag = checks[i].flag)
            connect(box, &QCheckBox::toggled, this,
                    [this, flag](bool on) { m_context.setFlag(flag, on); });
    }
    // This runs after the connect, so toggled fires and sets the Prompt flag in the context; it
    // matches the default committed tag of 1 for this box.
    m_checks[Prompt]->setChecked(true);

    // In each group the second button (id 1) sets the flag and the first clears it.
    const auto [scopeBox, scope]
        = flagRadioGroup("rgScope", QStringLiteral("Scope"), QStringLiteral("&Global"),
                         QStringLiteral("&Selected text"), m_context, SelectedOnly, this);
    const auto [originBox, origin]
        = flagRadioGroup("rgOrigin", QStringLiteral("Origin"), QStringLiteral("&From cursor"),
                         QStringLiteral("&Entire scope"), m_context, EntireScope, this);
    m_scope = scope;
    m_origin = origin;
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("gbDirection"));
    auto *directionLayout = new QVBoxLayout(direction);
    m_forward = new QRadioButton(QStringLiteral("Forwar&d"), direction);
    m_forward->setObjectName(QStringLiteral("rbForward"));
    m_backward = new QRadioButton(QStringLiteral("&Backward"), direction);
    m_backward->setObjectName(QStringLiteral("rbBackward"));
    directionLayout->addWidget(m_forward);
    directionLayout->addWidget(m_backward);
    // This is checked before the connect below, so no signal fires and the context starts without
    // Backwards.
    m_forward->setChecked(true);
    // Only the backward button is watched. Checking forward unchecks backward, which emits false
    // and clears the flag.
    connect(m_backward, &QRadioButton::toggled, this,
            [this](bool on) { m_context.setFlag(Backwards, on); });

    auto *groups = new QGridLayout;
    groups->addWidget(options, 0, 0);
    groups->addWidget(direction, 0, 1);
    groups->addWidget(scopeBox, 1, 0);
    groups->addWidget(originBox, 1, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *all
        = buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::AcceptRole);
    all->setObjectName(QStringLiteral("btnReplaceAll"));
    // With autoDefault off, pressing Enter in a combo box presses OK and not these buttons.
    all->setAutoDefault(false);
    QPushButton *cancel
        = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    // The buttons are wired through clicked, not the box's accepted signal. confirm then decides
    // whether the dialog closes or stays open after an error.
    connect(ok, &QPushButton::clicked, this, [this] { confirm(false); });
    connect(all, &QPushButton::clicked, this, [this] { confirm(true); });
    connect(cancel, &QPushButton::clicked, this, &ReplaceDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ReplaceDialog::~ReplaceDialog() = default;

void ReplaceDialog::setFindText(const QString &text)
{
    m_comboFind->setEditText(text);
}

void ReplaceDialog::setScope(int index)
{
    // button() returns null for an id outside 0 and 1, so such an index is ignored. Checking a
    // button emits idToggled, which sets or clears SelectedOnly.
    if (QAbstractButton *button = m_scope->button(index))
        button->setChecked(true);
}

QString ReplaceDialog::replaceText() const
{
    return m_comboReplace->currentText();
}

void ReplaceDialog::showEvent(QShowEvent *event)
{
    using namespace search_option;
    QDialog::showEvent(event);
    // The flags are rebuilt from the controls alone. This drops any Replace and ReplaceAll flags
    // left by the last confirm, so they stay only while the dialog is closed.
    m_context.options = 0;
    m_context.setFlag(MatchCase, m_checks[Case]->isChecked());
    m_context.setFlag(WholeWord, m_checks[WholeWords]->isChecked());
    m_context.setFlag(search_option::Prompt, m_checks[Prompt]->isChecked());
    m_context.setFlag(Backwards, m_backward->isChecked());
    m_context.setFlag(EntireScope, m_origin->checkedId() == 1);
    m_context.setFlag(SelectedOnly, m_scope->checkedId() == 1);
    m_comboFind->setFocus();
}

// The replacing runs with the dialog hidden, so that it and its questions are not in the way.
void ReplaceDialog::confirm(bool all)
{
    using namespace search_option;
    const QString text = m_comboFind->currentText();
    // A blank pattern closes the dialog through reject, and done then restores the committed
    // states.
    if (text.isEmpty()) {
        m_prompts.showError(this, blankSearchMessage());
        reject();
        return;
    }
    // An expression the engine rejects is told before anything changes; the dialog stays.
    const QString error = m_context.useEngine(m_checks[RegEx]->isChecked(), text);
    if (!error.isEmpty()) {
        m_prompts.showError(this, error);
        return;
    }
    // These flags are set after useEngine has already handed the options to the engine. The
    // setOptions call below is needed so the engine sees them too.
    m_context.setFlag(search_option::Replace, true);
    m_context.setFlag(ReplaceAll, all);
    m_context.engine->setOptions(m_context.options);
    m_findText = text;
    m_replaceText = m_comboReplace->currentText();
    // The states are committed before the replace, so the accept below restores exactly these.
    saveControlState();
    addToHistory(m_findHistory, m_findText);
    addToHistory(m_replaceHistory, m_replaceText);
    // setComboHistory keeps the text typed in each box while it reloads the lists.
    setComboHistory(m_comboFind, m_findHistory);
    setComboHistory(m_comboReplace, m_replaceHistory);
    hide();
    // The dialog is hidden by now, so the messages are parented to its parent widget.
    try {
        // Any count of zero or less counts as not found.
        if (m_target.searchReplace(m_findText, m_replaceText, m_context.options) <= 0)
            m_prompts.showInfo(parentWidget(), notFoundMessage(m_findText));
    } catch (const Error &e) {
        m_prompts.showError(parentWidget(), e.message());
    }
    // The dialog closes whether the replace found nothing, succeeded or threw.
    accept();
}

void ReplaceDialog::saveControlState()
{
    for (int i = 0; i < CheckCount; ++i)
        m_checkTags[size_t(i)] = m_checks[size_t(i)]->isChecked() ? 1 : 0;
    m_directionTag = m_backward->isChecked() ? 1 : 0;
    m_originTag = m_origin->checkedId();
    m_scopeTag = m_scope->checkedId();
}

void ReplaceDialog::restoreControlState()
{
    for (int i : {int(Case), int(WholeWords), int(RegEx), int(Prompt)}) {
        const int tag = m_checkTags[size_t(i)];
        // Any other tag value leaves the box as it is.
        if (tag == 0 || tag == 1)
            m_checks[size_t(i)]->setChecked(tag == 1);
    }
    // A direction tag other than 0 or 1 leaves the radios unchanged.
    if (m_directionTag == 0)
        m_forward->setChecked(true);
    else if (m_directionTag == 1)
        m_backward->setChecked(true);
    // checkedId() gives -1 when no button is checked, and button(-1) is null, so nothing changes
    // then.
    if (QAbstractButton *button = m_origin->button(m_originTag))
        button->setChecked(true);
    if (QAbstractButton *button = m_scope->button(m_scopeTag))
        button->setChecked(true);
}

// Every close restores the committed states; after a confirmed replace they are the states
// just committed.
void ReplaceDialog::done(int result)
{
    restoreControlState();
    QDialog::done(result);
}

} // namespace quillon
