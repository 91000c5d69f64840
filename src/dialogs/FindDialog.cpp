/*
 * Runs the Find Text dialog, which has a Find tab for the current editor and a Find in Files tab.
 * Both tabs write their flags into the shared SearchContext's options: through flagsFromPage when
 * the dialog is shown or the tab changes, and through the toggled connections of the case and
 * whole-word boxes. confirm checks the text and the expression, stores the text, saves the state
 * of the controls and runs the search. done puts the saved state back unless a confirmed search
 * set m_tag. findNext repeats the last Find-tab search from the caret.
 */
#include "dialogs/FindDialog.h"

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
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillon {

FindDialog::FindDialog(SearchContext &context, SearchTarget &target, Prompts &prompts,
                       QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_target(target)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("fmFind"));
    setWindowTitle(QStringLiteral("Find Text"));
    // restoreControlState skips any check whose tag is neither 0 nor 1. This starting tag lets a
    // first showing that is cancelled still put the group box back to checked.
    m_checks[GroupResults].tag = 1;

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(makeFindPage(), QStringLiteral("Find"));
    m_pages->addTab(makeFindInFilesPage(), QStringLiteral("Find in Files"));
    connect(m_pages, &QTabWidget::currentChanged, this, &FindDialog::pageChanged);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *cancel
        = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // OK runs confirm rather than accept, so a blank text or a rejected expression keeps the
    // dialog open.
    connect(ok, &QPushButton::clicked, this, &FindDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &FindDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FindDialog::~FindDialog() = default;

// What both pages start with: the text box under its label, and the Options group of the
// page's own case, whole-word and regular-expression boxes (cbCase1, cbWholeWords1, cbRegEx1
// on the Find page, ...2 on the other). Returns the page's grid, whose row 1 is left for the
// page's groups, and the Options group to place there.
std::pair<QGridLayout *, QGroupBox *> FindDialog::startPage(Page which, QWidget *page)
{
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("&Text to find:"), page);
    // This is a reference to the member pointer, so the combo made here is stored in the member of
    // that page.
    QComboBox *&combo = which == FindPage ? m_comboFind : m_comboFindInFiles;
    combo = historyCombo(which == FindPage ? "comboFind" : "comboFindInFiles", page);
    label->setBuddy(combo);
    grid->addWidget(label, 0, 0);
    grid->addWidget(combo, 0, 1);

    auto *options = new QGroupBox(QStringLiteral("Options"), page);
    auto *layout = new QVBoxLayout(options);
    const QString number = QString::number(which + 1);
    // The index is Case1 plus the page, so each ...2 enumerator has to come right after its ...1
    // one. The Find page (0) takes the ...1 boxes and names ending in "1".
    const struct
    {
        int check;
        const char *name;
        const char *caption;
    } boxes[] = {{int(Case1) + int(which), "cbCase", "&Case sensitive"},
                 {int(Whole1) + int(which), "cbWholeWords", "&Whole words only"},
                 {int(RegEx1) + int(which), "cbRegEx", "&Regular expressions"}};
    for (const auto &b : boxes) {
        QCheckBox *&box = m_checks[size_t(b.check)].box;
        box = new QCheckBox(QString::fromUtf8(b.caption), options);
        box->setObjectName(QLatin1String(b.name) + number);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return {grid, options};
}

QWidget *FindDialog::makeFindPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsFind"));
    const auto [grid, options] = startPage(FindPage, page);
    // Only the button group is kept, in m_radios. The group box is returned for placing in the
    // grid.
    const auto radio = [this, page](int which, const char *name, const QString &caption,
                                    const QString &first, const QString &second, quint8 flag) {
        const FlagRadioGroup made
            = flagRadioGroup(name, caption, first, second, m_context, flag, page);
        m_radios[size_t(which)].group = made.group;
        return made.box;
    };
    using namespace search_option;
    auto *groups = new QGridLayout;
    groups->addWidget(options, 0, 0);
    // The flag stands for the second button, since flagsFromPage sets it when the checked id is 1.
    groups->addWidget(radio(Direction, "rgDirection1", QStringLiteral("Direction"),
                            QStringLiteral("Forwar&d"), QStringLiteral("&Backward"), Backwards),
                      0, 1);
    groups->addWidget(radio(Scope, "rgScope1", QStringLiteral("Scope"), QStringLiteral("&Global"),
                            QStringLiteral("&Selected text"), SelectedOnly),
                      1, 0);
    groups->addWidget(radio(Origin, "rgOrigin1", QStringLiteral("Origin"),
                            QStringLiteral("&From cursor"), QStringLiteral("&Entire scope"),
                            EntireScope),
                      1, 1);
    grid->addLayout(groups, 1, 0, 1, 2);
    return page;
}

QWidget *FindDialog::makeFindInFilesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsFindInFiles"));
    const auto [grid, options] = startPage(FindInFilesPage, page);
    auto *output = new QGroupBox(QStringLiteral("Output"), page);
    auto *outputLayout = new QVBoxLayout(output);
    QCheckBox *&group = m_checks[GroupResults].box;
    group = new QCheckBox(QStringLiteral("&Group results by file"), output);
    group->setObjectName(QStringLiteral("cbGroupResults"));
    group->setChecked(true);
    outputLayout->addWidget(group);
    outputLayout->addStretch(1);
    auto *groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(output);
    grid->addLayout(groups, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);

    // Both pages' case and whole-word boxes drive the same flags, by the changed box's state.
    using namespace search_option;
    // The Find page's boxes already exist here because the constructor makes that page first.
    // Moving this code above the makeFindPage call would connect null boxes.
    for (int i : {int(Case1), int(Case2)})
        connect(m_checks[size_t(i)].box, &QCheckBox::toggled, this,
                [this](bool on) { m_context.setFlag(MatchCase, on); });
    for (int i : {int(Whole1), int(Whole2)})
        connect(m_checks[size_t(i)].box, &QCheckBox::toggled, this,
                [this](bool on) { m_context.setFlag(WholeWord, on); });
    return page;
}

void FindDialog::setFindText(const QString &text)
{
    m_comboFind->setEditText(text);
}

void FindDialog::setFindInFilesText(const QString &text)
{
    m_comboFindInFiles->setEditText(text);
}

void FindDialog::setScope(int index)
{
    // An index with no button leaves the scope as it was.
    if (QAbstractButton *button = m_radios[Scope].group->button(index))
        button->setChecked(true);
}

// A page chosen by the program takes no text along.
void FindDialog::setPage(Page page)
{
    // m_lastPage is set first, so pageChanged returns early and no text is copied between the
    // pages.
    m_lastPage = page;
    m_pages->setCurrentIndex(page);
}

// The flags a page's controls stand for: all five on the Find page, case and whole word on the
// other.
void FindDialog::flagsFromPage(int page)
{
    using namespace search_option;
    // Clearing the options first means that flags the Find in Files tab has no controls for
    // (direction, origin, scope) are off there.
    m_context.options = 0;
    if (page == FindPage) {
        m_context.setFlag(MatchCase, m_checks[Case1].box->isChecked());
        m_context.setFlag(WholeWord, m_checks[Whole1].box->isChecked());
        m_context.setFlag(Backwards, m_radios[Direction].group->checkedId() == 1);
        m_context.setFlag(EntireScope, m_radios[Origin].group->checkedId() == 1);
        m_context.setFlag(SelectedOnly, m_radios[Scope].group->checkedId() == 1);
    } else {
        m_context.setFlag(MatchCase, m_checks[Case2].box->isChecked());
        m_context.setFlag(WholeWord, m_checks[Whole2].box->isChecked());
    }
}

void FindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A showing starts as not confirmed, so any close restores the controls unless confirm
    // succeeds.
    m_tag = 0;
    m_lastPage = m_pages->currentIndex();
    flagsFromPage(m_lastPage);
    (m_lastPage == FindPage ? m_comboFind : m_comboFindInFiles)->setFocus();
}

// The text goes along to the page shown, and the flags are those of its controls, so that
// confirming there searches as that page says.
void FindDialog::pageChanged(int index)
{
    if (index == m_lastPage)
        return;
    if (m_lastPage == FindPage)
        m_comboFindInFiles->setEditText(m_comboFind->currentText());
    else
        m_comboFind->setEditText(m_comboFindInFiles->currentText());
    m_lastPage = index;
    // When the dialog is hidden, the flags are left to showEvent, which reads them from whichever
    // page is current then.
    if (isVisible()) {
        flagsFromPage(index);
        (index == FindPage ? m_comboFind : m_comboFindInFiles)->setFocus();
    }
}

bool FindDialog::reportError(const QString &error)
{
    // An empty message means no error: false is returned and nothing is shown.
    if (error.isEmpty())
        return false;
    m_prompts.showError(this, error);
    return true;
}

void FindDialog::confirm()
{
    const bool findPage = m_pages->currentIndex() == FindPage;
    const QString text = (findPage ? m_comboFind : m_comboFindInFiles)->currentText();
    if (text.isEmpty()) {
        m_prompts.showError(this, blankSearchMessage());
        return;
    }
    // An expression the engine rejects is told before anything changes; the dialog stays.
    const bool regex = m_checks[findPage ? RegEx1 : RegEx2].box->isChecked();
    // useEngine returns the engine's error text for an expression it refuses, and an empty string
    // when it accepts one.
    if (reportError(m_context.useEngine(regex, text)))
        return;
    (findPage ? m_findText : m_findInFilesText) = text;
    // The state is saved before the search runs, so a later cancel returns the controls to what
    // this search used.
    saveControlState();
    addToFindHistory(text);
    try {
        if (findPage) {
            // A result of zero or less means no match. The empty replacement makes the call a
            // plain search.
            if (m_target.searchReplace(m_findText, {}, m_context.options) <= 0)
                m_prompts.showInfo(this, notFoundMessage(m_findText));
        } else {
            m_target.findInDocuments(m_checks[GroupResults].box->isChecked());
        }
    } catch (const Error &e) {
        m_prompts.showError(this, e.message());
        return;
    }
    // Marking the close as confirmed stops done from restoring the controls.
    m_tag = 1;
    accept();
}

void FindDialog::findNext()
{
    using namespace search_option;
    // The scope guard puts the options back on every exit, a thrown exception included. The search
    // itself runs without origin and scope, so it goes from the caret over the whole text.
    const SearchOptionSet saved = m_context.options;
    const auto restore = qScopeGuard([&] { m_context.options = saved; });
    m_context.options &= quint8(~(EntireScope | SelectedOnly));
    if (m_target.searchReplace(m_findText, {}, m_context.options) <= 0)
        m_prompts.showInfo(parentWidget(), notFoundMessage(m_findText));
}

void FindDialog::saveControlState()
{
    for (Check &check : m_checks)
        check.tag = check.box->isChecked() ? 1 : 0;
    for (Radio &radio : m_radios)
        radio.tag = radio.group->checkedId();
}

void FindDialog::restoreControlState()
{
    for (Check &check : m_checks) {
        // Only the tags 0 and 1 are applied, so a box that has never been saved keeps its current
        // state.
        if (check.tag == 0 || check.tag == 1)
            check.box->setChecked(check.tag == 1);
    }
    for (Radio &radio : m_radios) {
        if (QAbstractButton *button = radio.group->button(radio.tag))
            button->setChecked(true);
    }
}

void FindDialog::addToFindHistory(const QString &text)
{
    // Both pages' combos show the same history list.
    addToHistory(m_history, text);
    setComboHistory(m_comboFind, m_history);
    setComboHistory(m_comboFindInFiles, m_history);
}

// Every close runs through here: Cancel, Escape, the close box and a confirmed search.
void FindDialog::done(int result)
{
    if (m_tag == 0)
        restoreControlState();
    QDialog::done(result);
}

} // namespace quillon
