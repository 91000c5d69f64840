#include "dialogs/FindDialog.h"

#include "base/Error.h"
#include "dialogs/FindResults.h"
#include "dialogs/HistoryCombo.h"
#include "dialogs/SearchContext.h"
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
    connect(ok, &QPushButton::clicked, this, &FindDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &FindDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FindDialog::~FindDialog() = default;

QCheckBox *FindDialog::addCheck(Check &check, const char *name, const QString &caption,
                                QWidget *parent)
{
    check.box = new QCheckBox(caption, parent);
    check.box->setObjectName(QLatin1String(name));
    return check.box;
}

QWidget *FindDialog::addRadio(Radio &radio, const char *name, const QString &caption,
                              const QString &first, const QString &second, quint8 flag)
{
    auto *box = new QGroupBox(caption);
    box->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(box);
    radio.group = new QButtonGroup(box);
    int id = 0;
    for (const QString &text : {first, second}) {
        auto *button = new QRadioButton(text, box);
        button->setObjectName(QLatin1String(name) + QString::number(id));
        radio.group->addButton(button, id++);
        layout->addWidget(button);
    }
    radio.group->button(0)->setChecked(true);
    // Also for changes made by the program (presets, restores): the flags follow the control.
    connect(radio.group, &QButtonGroup::idToggled, this, [this, flag](int id, bool checked) {
        if (checked)
            setFlag(flag, id == 1);
    });
    return box;
}

QWidget *FindDialog::makeFindPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsFind"));
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("&Text to find:"), page);
    m_comboFind = historyCombo("comboFind", page);
    label->setBuddy(m_comboFind);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_comboFind, 0, 1);

    auto *options = new QGroupBox(QStringLiteral("Options"), page);
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(
        addCheck(m_checks[Case1], "cbCase1", QStringLiteral("&Case sensitive"), options));
    optionsLayout->addWidget(
        addCheck(m_checks[Whole1], "cbWholeWords1", QStringLiteral("&Whole words only"), options));
    optionsLayout->addWidget(
        addCheck(m_checks[RegEx1], "cbRegEx1", QStringLiteral("&Regular expressions"), options));
    optionsLayout->addStretch(1);

    using namespace search_option;
    auto *groups = new QGridLayout;
    groups->addWidget(options, 0, 0);
    groups->addWidget(addRadio(m_radios[Direction], "rgDirection1", QStringLiteral("Direction"),
                               QStringLiteral("Forwar&d"), QStringLiteral("&Backward"), Backwards),
                      0, 1);
    groups->addWidget(addRadio(m_radios[Scope], "rgScope1", QStringLiteral("Scope"),
                               QStringLiteral("&Global"), QStringLiteral("&Selected text"),
                               SelectedOnly),
                      1, 0);
    groups->addWidget(addRadio(m_radios[Origin], "rgOrigin1", QStringLiteral("Origin"),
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
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("&Text to find:"), page);
    m_comboFindInFiles = historyCombo("comboFindInFiles", page);
    label->setBuddy(m_comboFindInFiles);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_comboFindInFiles, 0, 1);

    auto *options = new QGroupBox(QStringLiteral("Options"), page);
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(
        addCheck(m_checks[Case2], "cbCase2", QStringLiteral("&Case sensitive"), options));
    optionsLayout->addWidget(
        addCheck(m_checks[Whole2], "cbWholeWords2", QStringLiteral("&Whole words only"), options));
    optionsLayout->addWidget(
        addCheck(m_checks[RegEx2], "cbRegEx2", QStringLiteral("&Regular expressions"), options));
    optionsLayout->addStretch(1);
    auto *output = new QGroupBox(QStringLiteral("Output"), page);
    auto *outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(addCheck(m_checks[GroupResults], "cbGroupResults",
                                     QStringLiteral("&Group results by file"), output));
    outputLayout->addStretch(1);
    m_checks[GroupResults].box->setChecked(true);
    auto *groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(output);
    grid->addLayout(groups, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);

    // Both pages' case and whole-word boxes drive the same flags, by the changed box's state.
    using namespace search_option;
    for (int i : {int(Case1), int(Case2)})
        connect(m_checks[size_t(i)].box, &QCheckBox::toggled, this,
                [this](bool on) { setFlag(MatchCase, on); });
    for (int i : {int(Whole1), int(Whole2)})
        connect(m_checks[size_t(i)].box, &QCheckBox::toggled, this,
                [this](bool on) { setFlag(WholeWord, on); });
    return page;
}

void FindDialog::setFlag(quint8 flag, bool on)
{
    if (on)
        m_context.options |= flag;
    else
        m_context.options &= quint8(~flag);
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
    if (QAbstractButton *button = m_radios[Scope].group->button(index))
        button->setChecked(true);
}

// A page chosen by the program takes no text along.
void FindDialog::setPage(Page page)
{
    m_lastPage = page;
    m_pages->setCurrentIndex(page);
}

// The flags a page's controls stand for: all five on the Find page, case and whole word on the
// other.
void FindDialog::flagsFromPage(int page)
{
    using namespace search_option;
    m_context.options = 0;
    if (page == FindPage) {
        setFlag(MatchCase, m_checks[Case1].box->isChecked());
        setFlag(WholeWord, m_checks[Whole1].box->isChecked());
        setFlag(Backwards, m_radios[Direction].group->checkedId() == 1);
        setFlag(EntireScope, m_radios[Origin].group->checkedId() == 1);
        setFlag(SelectedOnly, m_radios[Scope].group->checkedId() == 1);
    } else {
        setFlag(MatchCase, m_checks[Case2].box->isChecked());
        setFlag(WholeWord, m_checks[Whole2].box->isChecked());
    }
}

void FindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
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
    if (isVisible()) {
        flagsFromPage(index);
        (index == FindPage ? m_comboFind : m_comboFindInFiles)->setFocus();
    }
}

bool FindDialog::reportError(const QString &error)
{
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
    if (reportError(m_context.useEngine(regex, text)))
        return;
    (findPage ? m_findText : m_findInFilesText) = text;
    saveControlState();
    addToFindHistory(text);
    try {
        if (findPage) {
            if (m_target.searchReplace(m_findText, {}, m_context.options) <= 0)
                m_prompts.showInfo(this, notFoundMessage(m_findText));
        } else {
            m_target.findInDocuments(m_checks[GroupResults].box->isChecked());
        }
    } catch (const Error &e) {
        m_prompts.showError(this, e.message());
        return;
    }
    m_tag = 1;
    accept();
}

void FindDialog::findNext()
{
    using namespace search_option;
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
