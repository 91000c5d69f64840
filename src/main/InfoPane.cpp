/*
 * Builds the info pane as a tab widget over a read-only, word-wrapped description editor, a search
 * results view and a variables view, with the Variables page's two check boxes and a close button
 * in the tab row. The View entry drives the pane's visibility, and setShown sets widget and entry
 * together. A tab bar event filter re-places the boxes on every move or resize, and a page change
 * shows them only for Variables.
 */
#include "main/InfoPane.h"

#include "dialogs/SearchResultsView.h"
#include "editor/ScriptEditor.h"
#include "main/MainActions.h"
#include "main/ScanResultPanes.h"
#include "widgets/ActionIcons.h"
#include "widgets/ActionTable.h"
#include "widgets/Guard.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QToolButton>

namespace quillon {

using mainActions::viewShowInfo;

InfoPane::InfoPane(const Setup &setup, QWidget *parent)
    : QTabWidget(parent)
    , m_prompts(setup.prompts)
    , m_actions(setup.actions)
    , m_height(*this, InfoPaneModel::builtHeight)
{
    setObjectName(QStringLiteral("pcInfo"));
    setMinimumHeight(InfoPaneModel::minimumHeight);
    createPages(setup);
    createTabRow();

    m_actions.bind(viewShowInfo, [this] { setVisible(m_actions[viewShowInfo].isChecked()); });
    // currentChanged is connected only after both pages and boxes exist: inserting the first tab
    // and setCurrentIndex in createPages can emit it while the check boxes are still null, which
    // pageChanged would dereference.
    connect(this, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { pageChanged(); }); });
}

void InfoPane::createPages(const Setup &setup)
{
    m_commandInfo = new ScriptEditor(this);
    m_commandInfo->setObjectName(QStringLiteral("seInfo"));
    // The command descriptions read as plain wrapped text: no gutter, no right margin line.
    EditorOptions infoOptions = m_commandInfo->options();
    infoOptions.gutter.visible = false;
    infoOptions.rightEdge = 0;
    m_commandInfo->applyOptions(infoOptions);
    m_commandInfo->setReadOnly(true);
    m_commandInfo->setWrapMode(QsciScintilla::WrapWord);
    // Word wrap leaves nothing to scroll sideways, so the horizontal scroll bar is turned off
    // through Scintilla's own message.
    m_commandInfo->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
    connect(m_commandInfo, &ScriptEditor::filesDropped, this, &InfoPane::filesDropped);
    m_searchResults = new SearchResultsView(this);
    m_variablesView = new VariablesView(setup.attributes, setup.userCommands, this);
    m_variablesView->setObjectName(QStringLiteral("vstVariables"));
    // Each tab is inserted at the index equal to its Page value, so currentPage() can read the
    // page straight from currentIndex().
    const std::pair<Page, QWidget *> pages[InfoPaneModel::pageCount] = {
        {Page::CommandInfo, m_commandInfo},
        {Page::SearchResults, m_searchResults},
        {Page::Variables, m_variablesView},
    };
    for (const auto &[page, widget] : pages)
        insertTab(page, widget, InfoPaneModel::caption(page));
    setCurrentIndex(Page::CommandInfo);
}

// The tab row carries the Variables page's two check boxes, at the left just after the tabs, and
// the close glyph at its right end.
void InfoPane::createTabRow()
{
    m_sortVariablesBox = new QCheckBox(QStringLiteral("Sort"), this);
    m_sortVariablesBox->setObjectName(QStringLiteral("cbSortVariables"));
    m_onlyDeclaredBox = new QCheckBox(QStringLiteral("Only Show Declared Variables"), this);
    m_onlyDeclaredBox->setObjectName(QStringLiteral("cbOnlyDeclared"));
    // The boxes are children of the pane, not of the tab bar, so the bar's Resize and Move events
    // are watched to place them over the row by absolute geometry.
    tabBar()->installEventFilter(this);
    auto *corner = new QWidget(this);
    corner->setObjectName(QStringLiteral("pcInfoCorner"));
    auto *cornerRow = new QHBoxLayout(corner);
    cornerRow->setContentsMargins(0, 1, 3, 0);
    auto *close = new QToolButton(corner);
    close->setObjectName(QStringLiteral("InfoCloseImage"));
    close->setIcon(actionIcon(QStringLiteral("InfoClose")));
    close->setIconSize(QSize(12, 12));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Close"));
    cornerRow->addWidget(close);
    setCornerWidget(corner, Qt::TopRightCorner);
    // Both boxes start hidden because Command Info is in front and pageChanged is not connected
    // yet to decide.
    m_sortVariablesBox->setVisible(false);
    m_onlyDeclaredBox->setVisible(false);

    connect(close, &QToolButton::clicked, this, [this] { guarded([this] { closePane(); }); });
    // toggled, not clicked: the settings loader's setChecked sorts and chooses as a click does.
    connect(m_sortVariablesBox, &QCheckBox::toggled, this, [this](bool sorted) {
        guarded([this, sorted] { m_variablesView->variablesModel().setSorted(sorted); });
    });
    connect(m_onlyDeclaredBox, &QCheckBox::toggled, this, &InfoPane::onlyDeclaredChanged);
}

bool InfoPane::guarded(const std::function<void()> &handler)
{
    return runGuarded(m_prompts, this, handler);
}

void InfoPane::showPage(Page page)
{
    setCurrentIndex(page);
    setShown(true);
}

void InfoPane::closePane()
{
    setShown(false);
}

// The widget and the View entry are set together so the entry's check matches the pane whether it
// was closed by its glyph or shown by showPage.
void InfoPane::setShown(bool shown)
{
    setVisible(shown);
    m_actions[viewShowInfo].setChecked(shown);
}

void InfoPane::showDescription(const QString &description)
{
    m_commandInfo->setText(description);
}

void InfoPane::setDescriptionFont(const FontSetting &font)
{
    if (m_commandInfo->options().font == font)
        return;
    EditorOptions options = m_commandInfo->options();
    options.font = font;
    m_commandInfo->applyOptions(options);
}

bool InfoPane::onlyDeclaredVariables() const
{
    return m_onlyDeclaredBox->isChecked();
}

void InfoPane::setBuiltRoom(int room)
{
    m_height.giveBuilt(room);
}

void InfoPane::storeSettings(WindowLayout &layout, ViewSwitches &view) const
{
    layout.infoPane = !isHidden();
    layout.infoPaneHeight = m_height.stored();
    view.sortVariables = m_sortVariablesBox->isChecked();
    view.onlyDeclaredVariables = m_onlyDeclaredBox->isChecked();
}

void InfoPane::applySettings(const WindowLayout &layout, const ViewSwitches &view)
{
    const int height = m_height.stored();
    // setChecked fires toggled only when the value changes, so sorting and onlyDeclaredChanged
    // follow the settings just as a click would.
    m_sortVariablesBox->setChecked(view.sortVariables);
    m_onlyDeclaredBox->setChecked(view.onlyDeclaredVariables);
    // Only what differs is applied.
    if (isHidden() == layout.infoPane)
        setHidden(!layout.infoPane);
    m_actions[viewShowInfo].setChecked(layout.infoPane);
    // The height is given only to a shown pane and only when it differs from the one held; for
    // example, a held 198 and a stored 250 give 250.
    if (layout.infoPane && layout.infoPaneHeight != height)
        m_height.give(layout.infoPaneHeight);
}

bool InfoPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeVariablesBoxes();
    return QTabWidget::eventFilter(watched, event);
}

void InfoPane::placeVariablesBoxes()
{
    const QTabBar *bar = tabBar();
    // With no tab there is no last tab rectangle to measure from.
    if (bar->count() == 0)
        return;
    const QList<QCheckBox *> boxes {m_sortVariablesBox, m_onlyDeclaredBox};
    QList<QSize> sizes;
    for (QCheckBox *box : boxes)
        sizes.append(box->sizeHint());
    // tabRect is in the bar's coordinates and the bar's geometry in the pane's, so the model adds
    // the two to place the boxes in the pane.
    const QList<QRect> places = InfoPaneModel::variablesBoxPlaces(
        bar->geometry(), bar->tabRect(bar->count() - 1).right(), sizes);
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setGeometry(places.value(i));
        boxes[i]->raise();
    }
}

void InfoPane::pageChanged()
{
    const bool shown = InfoPaneModel::showsVariablesBoxes(currentPage());
    m_sortVariablesBox->setVisible(shown);
    m_onlyDeclaredBox->setVisible(shown);
}

} // namespace quillon
