/*
 * Builds the items pane: a fixed-height strip of register and flag combo boxes over a vertical
 * splitter of three group boxes for snippets, labels with a Sort box, and commands. ItemsPaneModel
 * holds the groups' visibility, minimums and heights, the strip's visibility and the pane height;
 * View entries, settings loads and resizes change the model and applyModel then pushes it into the
 * widgets, while a splitter drag only records the new heights. The pane filters its own Resize
 * events so the model hears of a height change before the splitter is laid out, and filters clicks
 * on the Sort caption.
 */
#include "main/ItemsPane.h"

#include "base/AsciiText.h"
#include "commands/CommandsView.h"
#include "main/MainActions.h"
#include "main/ScanResultPanes.h"
#include "tools/SnippetsPane.h"
#include "widgets/ActionTable.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace quillon {

namespace {

using namespace mainActions;

// The View entries of the groups, in the order of ItemsPaneModel::Group.
constexpr ActionName groupEntries[3] = {viewShowSnippets, viewShowLabels, viewShowCommands};

// The group is made without a parent and gets one when createGroups adds it to the splitter; its
// tree takes all of the group's spare height.
QGroupBox *makeGroup(const QString &name, const QString &caption, QWidget *tree)
{
    auto *group = new QGroupBox(caption);
    group->setObjectName(name);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(tree, 1);
    return group;
}

} // namespace

ItemsPane::ItemsPane(const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_prompts(setup.prompts)
    , m_actions(setup.actions)
    , m_width(*this, builtWidth)
{
    setObjectName(QStringLiteral("pnlKeyItems"));
    setMinimumWidth(115);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 3, ItemsPaneModel::bottomPadding);
    layout->setSpacing(0);

    createStrip();
    layout->addWidget(m_registersStrip);

    m_snippetsPane = new SnippetsPane;
    m_snippetsPane->setObjectName(QStringLiteral("vstSnippets"));
    m_labelsView = new LabelsView;
    m_labelsView->setObjectName(QStringLiteral("vstLabels"));
    m_commandsView = new CommandsView(setup.reference, setup.attributes);
    m_commandsView->setObjectName(QStringLiteral("vstCommands"));
    createGroups();
    layout->addWidget(m_splitter, 1);
    // Its own height changes are watched before its layout passes them on, so the splitter is
    // given the groups' new heights before it lays them out.
    installEventFilter(this);

    m_actions.bind(viewShowKeyItems,
                   [this] { setVisible(m_actions[viewShowKeyItems].isChecked()); });
    // The strip's entry goes through the model first so applyModel both shows or hides the strip
    // and resets the splitter sizes.
    m_actions.bind(viewShowRegisters, [this] {
        m_model.showStrip(m_actions[viewShowRegisters].isChecked());
        applyModel();
    });
    for (int g = 0; g < 3; ++g) {
        const auto group = ItemsPaneModel::Group(g);
        m_actions.bind(groupEntries[g], [this, group] { showGroup(group); });
    }
}

void ItemsPane::createStrip()
{
    m_registersStrip = new QWidget(this);
    m_registersStrip->setObjectName(QStringLiteral("pnlRegFlag"));
    m_registersStrip->setFixedHeight(m_model.stripHeight);
    auto *strip = new QHBoxLayout(m_registersStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    auto stripGroup = [&](const QString &name, const QString &caption, QComboBox *&box) {
        auto *group = new QGroupBox(caption, m_registersStrip);
        group->setObjectName(name);
        auto *layout = new QVBoxLayout(group);
        layout->setContentsMargins(2, 0, 2, 2);
        box = new QComboBox(group);
        box->setObjectName(name == QLatin1String("gbRegisters") ? QStringLiteral("comboRegisters")
                                                                : QStringLiteral("comboFlags"));
        layout->addWidget(box);
        strip->addWidget(group, 1);
    };
    stripGroup(QStringLiteral("gbRegisters"), QStringLiteral("Registers"), m_registers);
    stripGroup(QStringLiteral("gbFlags"), QStringLiteral("Flags"), m_flags);

    m_flags->addItems({QStringLiteral("!CF"), QStringLiteral("!PF"), QStringLiteral("!AF"),
                       QStringLiteral("!ZF"), QStringLiteral("!SF"), QStringLiteral("!DF"),
                       QStringLiteral("!OF")});
    m_registers->addItems({QStringLiteral("EAX"), QStringLiteral("ECX"), QStringLiteral("EDX"),
                           QStringLiteral("EBX"), QStringLiteral("ESP"), QStringLiteral("EBP"),
                           QStringLiteral("ESI"), QStringLiteral("EDI"), QStringLiteral("EIP")});
    // The drop-down limits equal the item counts, 7 flags and 9 registers, so each list opens
    // without scrolling.
    m_flags->setMaxVisibleItems(7);
    m_registers->setMaxVisibleItems(9);
    for (QComboBox *box : {m_flags, m_registers}) {
        QFont font = box->font();
        font.setBold(true);
        box->setFont(font);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, Qt::darkBlue);
        palette.setColor(QPalette::ButtonText, Qt::darkBlue);
        box->setPalette(palette);
    }
    // activated fires on every user choice, even of the item already shown, so the same flag can
    // be inserted twice in a row.
    connect(m_flags, &QComboBox::activated, this,
            [this](int index) { emit insertRequested(m_flags->itemText(index)); });
    // Registers go out lowered by asciiLower, EAX as eax; flags go as listed, such as !CF.
    connect(m_registers, &QComboBox::activated, this,
            [this](int index) { emit insertRequested(asciiLower(m_registers->itemText(index))); });
}

void ItemsPane::createGroups()
{
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("ItemsSplitter"));
    // Groups cannot be dragged down to zero height; the handle width is the model's handleHeight.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(ItemsPaneModel::handleHeight);
    m_splitter->setOpaqueResize(true);
    m_groups[ItemsPaneModel::Snippets] = makeGroup(QStringLiteral("gbCodeSnippets"),
                                                   QStringLiteral("Code Snippets"), m_snippetsPane);
    QGroupBox *labels = m_groups[ItemsPaneModel::Labels]
        = makeGroup(QStringLiteral("gbLabels"), QStringLiteral("Labels"), m_labelsView);
    m_groups[ItemsPaneModel::Commands]
        = makeGroup(QStringLiteral("gbCommands"), QStringLiteral("Commands"), m_commandsView);
    // Under the labels: a caption-less check box with the clickable caption "Sort" beside it.
    auto *sortRow = new QHBoxLayout;
    sortRow->setSpacing(2);
    m_sortLabelsBox = new QCheckBox(labels);
    m_sortLabelsBox->setObjectName(QStringLiteral("cbSortLabels"));
    m_sortCaption = new QLabel(QStringLiteral("Sort"), labels);
    m_sortCaption->setObjectName(QStringLiteral("Label1"));
    // The caption's events come to eventFilter, where a left-button release toggles the box.
    m_sortCaption->installEventFilter(this);
    sortRow->addWidget(m_sortLabelsBox);
    sortRow->addWidget(m_sortCaption);
    sortRow->addStretch(1);
    // makeGroup's layout is a QVBoxLayout, so the cast holds and the row lands under the labels
    // tree.
    qobject_cast<QVBoxLayout *>(labels->layout())->addLayout(sortRow);
    // The groups go in by index, so splitter widget g is group g, as applyModel's stretch factors
    // and setSizes expect.
    for (QGroupBox *group : m_groups)
        m_splitter->addWidget(group);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // A drag stores the sizes of shown groups only; a hidden group's splitter size is 0, so
        // its last height is kept for when it comes back.
        const QList<int> sizes = m_splitter->sizes();
        for (int g = 0; g < 3; ++g) {
            if (m_model.groups[g].visible)
                m_model.groups[g].height = sizes.value(g);
        }
    });
    // toggled, not clicked: the settings loader's setChecked sorts as a click does.
    connect(m_sortLabelsBox, &QCheckBox::toggled, this, [this](bool sorted) {
        guarded([this, sorted] { m_labelsView->labelsModel().setSorted(sorted); });
    });
}

bool ItemsPane::guarded(const std::function<void()> &handler)
{
    return runGuarded(m_prompts, this, handler);
}

void ItemsPane::setBuiltHeight(int height)
{
    m_model.paneHeight = height;
    m_model.settleFiller();
    applyModel();
}

void ItemsPane::setBuiltRoom(int room)
{
    m_width.giveBuilt(room);
}

void ItemsPane::setDocumentOpen(bool open)
{
    // The entry itself is not touched, so the pane returns with the next open document if it was
    // checked.
    setVisible(open && m_actions[viewShowKeyItems].isChecked());
}

void ItemsPane::applyModel()
{
    for (int g = 0; g < 3; ++g) {
        m_groups[g]->setMinimumHeight(m_model.groups[g].minimum);
        m_groups[g]->setVisible(m_model.groups[g].visible);
        // Only the filler group gets stretch 1, so a splitter resize is given to that group rather
        // than the others.
        m_splitter->setStretchFactor(g, g == m_model.filler() ? 1 : 0);
    }
    m_registersStrip->setVisible(m_model.stripVisible);
    const auto heights = m_model.resolvedHeights();
    m_splitter->setSizes({heights[0], heights[1], heights[2]});
}

void ItemsPane::heightChanged(int oldHeight, int newHeight)
{
    // A minimized window's resize is ignored, so its groups keep their heights for the restore.
    if (window()->isMinimized())
        return;
    // skipped is true only when the start-up skip is still set and the height really changed; for
    // example, the skip set and 500 to 620 gives heightSpread(false).
    const bool skipped = m_model.skipFirstResize && oldHeight != newHeight;
    // The model is set to the old height first so resize can work out the change from it to the
    // new one.
    m_model.paneHeight = oldHeight;
    m_model.resize(newHeight);
    applyModel();
    emit heightSpread(!skipped);
}

bool ItemsPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // A first Resize has an invalid old size, which sends it to the start-up branch below.
        if (resize->oldSize().isValid()) {
            heightChanged(resize->oldSize().height(), resize->size().height());
        } else {
            // The pane's first size (when the window is first shown, in the size the settings
            // gave it) is the start-up height change: with stored settings it keeps the stored
            // group heights and uses up the skip; otherwise nothing is spread yet.
            const int height = resize->size().height();
            if (height != m_model.paneHeight)
                m_model.skipFirstResize = false;
            m_model.paneHeight = height;
            // Heights read from the settings are held to the room the pane has.
            m_model.fitHeights();
            m_model.settleFiller();
            applyModel();
        }
    } else if (watched == m_sortCaption && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The caption stands for its box: a click toggles it, whose handlers then run.
        guarded([this] { m_sortLabelsBox->toggle(); });
        // The release is consumed so the label does not handle it further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ItemsPane::showGroup(ItemsPaneModel::Group group)
{
    const bool checked = m_actions[groupEntries[group]].isChecked();
    m_model.showGroup(group, checked);
    applyModel();
    std::array<bool, 3> states {};
    for (int g = 0; g < 3; ++g)
        states[g] = m_actions[groupEntries[g]].isChecked();
    // lastGroupRule gives each entry an optional enabled state from the changed group and all
    // three checks; an entry with no value keeps its current state.
    const auto enables = ItemsPaneModel::lastGroupRule(group, states);
    for (int g = 0; g < 3; ++g) {
        if (enables[g])
            m_actions[groupEntries[g]].setEnabled(*enables[g]);
    }
}

void ItemsPane::storeSettings(WindowLayout &layout, ViewSwitches &view) const
{
    // The entry, not the pane: the pane also goes while no document is open.
    layout.itemsPane = m_actions[viewShowKeyItems].isChecked();
    // itemsPaneShown records the pane's actual state, which is false while no document is open
    // even with the entry checked.
    layout.itemsPaneShown = !isHidden();
    layout.itemsPaneWidth = m_width.stored();
    layout.registersStrip = m_model.stripVisible;
    const auto heights = m_model.storedHeights();
    for (int g = 0; g < 3; ++g)
        layout.groups[g] = {m_model.groups[g].visible, heights[g]};
    view.sortLabels = m_sortLabelsBox->isChecked();
}

void ItemsPane::applySettings(const WindowLayout &layout, const ViewSwitches &view)
{
    // Only what differs is applied.
    const int width = m_width.stored();
    if (isHidden() == layout.itemsPane)
        setHidden(!layout.itemsPane);
    m_actions[viewShowKeyItems].setChecked(layout.itemsPane);
    // The width is given only to a shown pane whose stored width differs from the one held.
    if (layout.itemsPane && layout.itemsPaneWidth != width)
        m_width.give(layout.itemsPaneWidth);
    m_sortLabelsBox->setChecked(view.sortLabels);
    m_model.stripVisible = layout.registersStrip;
    m_actions[viewShowRegisters].setChecked(layout.registersStrip);
    for (int g = 0; g < 3; ++g) {
        ItemsPaneModel::GroupState &group = m_model.groups[g];
        group.visible = layout.groups[g].shown;
        // A hidden group gets minimum 0 so the splitter can leave it no room; a shown one gets
        // shownMinimum.
        group.minimum = group.visible ? ItemsPaneModel::shownMinimum : 0;
        group.height = layout.groups[g].height;
        group.kept = group.height;
        m_actions[groupEntries[g]].setChecked(group.visible);
    }
    // One group always stays: the entry of the only one shown cannot hide it.
    int shown = 0;
    for (const WindowLayout::Group &group : layout.groups)
        shown += group.shown ? 1 : 0;
    // An entry is disabled only when exactly one group is shown and it is that group: shown flags
    // true, false, false give shown 1 and disable only the first entry; none shown enables all.
    for (int g = 0; g < 3; ++g)
        m_actions[groupEntries[g]].setEnabled(shown != 1 || !layout.groups[g].shown);
    applyModel();
}

} // namespace quillon
