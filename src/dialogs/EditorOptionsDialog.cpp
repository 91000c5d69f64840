/*
 * A modal dialog that edits the editor options and the completion settings on four tabs: Display,
 * Options, Keystrokes and Completion Proposal. execute() copies both structures into the widgets
 * with getData(), runs the dialog, and only when it is accepted writes the widgets back with
 * putData(). The key bindings live in the m_keys model; the tree lists its rows, and m_editedRow
 * names the row the edit area below was loaded from, so that leaving that row first stores what
 * was changed in it. The colour panels keep their value in a Panel and the fonts in FontSetting
 * members, both shown through icons and labels. The two completion shortcut boxes are checked when
 * they lose the focus (after a zero timer) and again in accept(), against the last good text kept
 * for each.
 */
#include "dialogs/EditorOptionsDialog.h"

#include "base/EditorCommands.h"
#include "dialogs/OptionPages.h"
#include "widgets/FontSettings.h"
#include "widgets/HotKeyEdit.h"
#include "widgets/Prompts.h"
#include "widgets/SystemColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Starts from a transparent pixmap and fills the inside only when colorFromValue() yields a
// colour, so a value with no colour shows as an empty frame. The rectangle shrunk by one pixel
// keeps the black outline's right and bottom edges inside the pixmap.
QIcon colorSwatch(Color32 value, QSize size = {16, 16})
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (const std::optional<QColor> c = colorFromValue(value))
        painter.fillRect(pixmap.rect().adjusted(0, 0, -1, -1), *c);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// The check box is added to the layout, which places it in the widget the layout belongs to.
QCheckBox *addBox(QLayout *layout, const QString &caption, const QString &name)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

// No validator is set here: putData() reads the text through fieldInteger(), and each call passes
// its own default.
QLineEdit *numberEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(70);
    return edit;
}

} // namespace

// A colour panel: a button showing the colour (a click opens the colour dialog on it) and an
// arrow button with the menu of system colours.
struct EditorOptionsDialog::Panel
{
    // Starts as Color::None until getData() sets it. The click and menu handlers write to this
    // field and then call showPanel().
    Color32 value = Color::None;
    // Created by makeColorPanel(). Its handlers capture the Panel by reference, so the Panel has
    // to stay at one address; the dialog holds it through a unique_ptr.
    QToolButton *button = nullptr;
    QToolButton *arrow = nullptr;
};

// The default font chooser wraps QFontDialog::getFont(). It limits the list to monospaced fonts
// when asked, and a cancelled dialog gives std::nullopt.
EditorOptionsDialog::EditorOptionsDialog(Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_fontChooser([](const QFont &initial, bool monospaced, QWidget *p) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, p, QString(),
                                                monospaced ? QFontDialog::MonospacedFonts
                                                           : QFontDialog::FontDialogOptions());
        return ok ? std::optional<QFont>(font) : std::nullopt;
    })
    , m_gutterColor(std::make_unique<Panel>())
    , m_edgeColor(std::make_unique<Panel>())
{
    setObjectName(QStringLiteral("fmEditorOptionsDialog"));
    setWindowTitle(QStringLiteral("Editor Options"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(makeDisplayPage(), QStringLiteral("Display"));
    m_pages->addTab(makeOptionsPage(), QStringLiteral("Options"));
    // The tabs are added in this order. accept() goes back to the Keystrokes tab by its index, 2.
    m_pages->addTab(makeKeystrokesPage(), QStringLiteral("Keystrokes"));
    m_completionPage = makeCompletionPage();
    m_pages->addTab(m_completionPage, QStringLiteral("Completion Proposal"));
    layout->addWidget(m_pages);

    // Made inside the dialog, so that OK is the dialog's own default button (the one Enter
    // presses again once the focus has passed over it) and the buttons below are all found.
    auto *buttons = new QDialogButtonBox(this);
    // With setDefault(true), the Enter that the dialog passes on (from the shortcut boxes, for
    // example) presses OK, and so reaches accept().
    auto *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter anywhere confirms the dialog: no other button takes it when it has the focus.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button != ok)
            button->setAutoDefault(false);
    }
    // Connected to the overridden accept(), which checks the shortcuts and the pending binding.
    // Cancel goes straight to QDialog::reject().
    connect(buttons, &QDialogButtonBox::accepted, this, &EditorOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

EditorOptionsDialog::~EditorOptionsDialog() = default;

void EditorOptionsDialog::setColorChooser(ColorBox::Chooser chooser)
{
    // The completion box receives its copy before the chooser is moved into m_panelChooser. The
    // other order would hand it an empty function.
    m_completionColor->setChooser(chooser);
    m_panelChooser = std::move(chooser);
}

// --- Display --------------------------------------------------------------------------------

QToolButton *EditorOptionsDialog::makeColorPanel(Panel &panel, const QString &name)
{
    // The colour button is returned so that the caller can make it a label's buddy. The arrow is
    // reached through panel.arrow.
    panel.button = new QToolButton;
    panel.button->setObjectName(name);
    panel.button->setIconSize({40, 14});
    panel.button->setFocusPolicy(Qt::StrongFocus);
    // The injected chooser is used when one is set, else the standard colour dialog. A cancelled
    // choice (nullopt, or an invalid QColor) leaves the value as it was.
    connect(panel.button, &QToolButton::clicked, this, [this, &panel] {
        const QColor initial = ColorBox::shownColor(panel.value);
        std::optional<QColor> chosen;
        if (m_panelChooser) {
            chosen = m_panelChooser(initial, this);
        } else {
            const QColor c = QColorDialog::getColor(initial, this);
            if (c.isValid())
                chosen = c;
        }
        if (chosen) {
            panel.value = ColorBox::valueOf(*chosen);
            showPanel(panel);
        }
    });
    panel.arrow = new QToolButton;
    panel.arrow->setObjectName(name + QStringLiteral("Arrow"));
    panel.arrow->setArrowType(Qt::DownArrow);
    panel.arrow->setFocusPolicy(Qt::StrongFocus);
    auto *menu = new QMenu(panel.arrow);
    // An entry with a negative tag gets no swatch icon, yet choosing it still stores
    // colorMenuValue() of that tag.
    for (const ColorMenuEntry &entry : colorMenuEntries()) {
        QAction *action = menu->addAction(QLatin1String(entry.caption));
        if (entry.tag >= 0)
            action->setIcon(colorSwatch(colorMenuValue(entry.tag)));
        // The tag is captured by value, so each action keeps its own entry's tag after the loop
        // moves on.
        connect(action, &QAction::triggered, this, [this, &panel, tag = entry.tag] {
            panel.value = colorMenuValue(tag);
            showPanel(panel);
        });
    }
    // The menu drops from the colour panel's lower left corner (not from the arrow, as a tool
    // button's own menu would), with the arrow held down while it is open.
    connect(panel.arrow, &QToolButton::pressed, this, [&panel, menu] {
        panel.arrow->setDown(true);
        // (-1, height - 1) in the colour button's coordinates is just left of its lower left
        // corner.
        menu->exec(panel.button->mapToGlobal(QPoint(-1, panel.button->height() - 1)));
        panel.arrow->setDown(false);
    });
    return panel.button;
}

void EditorOptionsDialog::showPanel(const Panel &panel)
{
    // The icon has the same 40 by 14 size as the button's icon size. The tooltip gives the value
    // as text.
    panel.button->setIcon(colorSwatch(panel.value, {40, 14}));
    panel.button->setToolTip(colorToText(panel.value));
}

// The font label texts set here are replaced by showFont() as soon as getData() runs.
QWidget *EditorOptionsDialog::makeDisplayPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *gutter = new QGroupBox(QStringLiteral("Gutter"));
    auto *gutterLayout = new QGridLayout(gutter);
    auto *gutterBoxes = new QVBoxLayout;
    m_gutterVisible
        = addBox(gutterBoxes, QStringLiteral("Visible"), QStringLiteral("cbGutterVisible"));
    m_gutterAutoSize
        = addBox(gutterBoxes, QStringLiteral("Autosize"), QStringLiteral("cbAutoSize"));
    m_gutterLineNumbers
        = addBox(gutterBoxes, QStringLiteral("Show line numbers"), QStringLiteral("cbLineNumbers"));
    auto *gutterBoxes2 = new QVBoxLayout;
    m_gutterZeroStart
        = addBox(gutterBoxes2, QStringLiteral("Start at zero"), QStringLiteral("cbZeroStart"));
    m_gutterLeadingZeros = addBox(gutterBoxes2, QStringLiteral("Show leading zeros"),
                                  QStringLiteral("cbLeadingZeros"));
    m_gutterUseFont
        = addBox(gutterBoxes2, QStringLiteral("Use Gutter Font"), QStringLiteral("cbGutterFont"));
    gutterLayout->addLayout(gutterBoxes, 0, 0);
    gutterLayout->addLayout(gutterBoxes2, 0, 1);
    auto *gutterFontRow = new QHBoxLayout;
    m_gutterFontLabel = new QLabel(QStringLiteral("Courier New 8pt"));
    m_gutterFontLabel->setObjectName(QStringLiteral("lblGutterFont"));
    m_gutterFontButton = new QPushButton(QStringLiteral("Font"));
    m_gutterFontButton->setObjectName(QStringLiteral("btnGutterFont"));
    // Passing true offers only monospaced fonts in the default chooser. The same holds for the
    // editor font; the completion font passes false.
    connect(m_gutterFontButton, &QPushButton::clicked, this,
            [this] { chooseFont(m_gutterFontLabel, m_gutterFont, true); });
    // toggled fires only on a real change. That is why getData() also calls enableGutterFont()
    // directly.
    connect(m_gutterUseFont, &QCheckBox::toggled, this, &EditorOptionsDialog::enableGutterFont);
    gutterFontRow->addWidget(m_gutterFontLabel, 1);
    gutterFontRow->addWidget(m_gutterFontButton);
    gutterLayout->addLayout(gutterFontRow, 1, 0);
    auto *gutterColorRow = new QHBoxLayout;
    auto *gutterColorLabel = new QLabel(QStringLiteral("Gutter colour:"));
    gutterColorRow->addWidget(gutterColorLabel);
    // makeColorPanel() runs inside this call, so panel.button and panel.arrow exist before the
    // next two lines add them to the row.
    gutterColorLabel->setBuddy(makeColorPanel(*m_gutterColor, QStringLiteral("pnlGutterColor")));
    gutterColorRow->addWidget(m_gutterColor->button);
    gutterColorRow->addWidget(m_gutterColor->arrow);
    gutterColorRow->addStretch();
    gutterLayout->addLayout(gutterColorRow, 1, 1);
    grid->addWidget(gutter, 0, 0, 1, 2);

    auto *edge = new QGroupBox(QStringLiteral("Right Edge"));
    auto *edgeLayout = new QFormLayout(edge);
    m_rightEdge = numberEdit(QStringLiteral("eRightEdge"));
    edgeLayout->addRow(QStringLiteral("Edge Column:"), m_rightEdge);
    auto *edgeColorRow = new QHBoxLayout;
    // The edge panel has no buddy label. Its caption is the form row's label.
    edgeColorRow->addWidget(makeColorPanel(*m_edgeColor, QStringLiteral("pnlRightEdgeColor")));
    edgeColorRow->addWidget(m_edgeColor->arrow);
    edgeColorRow->addStretch();
    edgeLayout->addRow(QStringLiteral("Edge colour:"), edgeColorRow);
    grid->addWidget(edge, 1, 0);

    auto *spacing = new QGroupBox(QStringLiteral("Line spacing / Tab spacing"));
    auto *spacingLayout = new QFormLayout(spacing);
    m_lineSpacing = numberEdit(QStringLiteral("eLineSpacing"));
    m_tabWidth = numberEdit(QStringLiteral("eTabWidth"));
    spacingLayout->addRow(QStringLiteral("Extra Lines:"), m_lineSpacing);
    spacingLayout->addRow(QStringLiteral("Tab Width:"), m_tabWidth);
    grid->addWidget(spacing, 1, 1);

    auto *bookmarks = new QGroupBox(QStringLiteral("Bookmarks"));
    auto *bookmarkLayout = new QVBoxLayout(bookmarks);
    m_bookmarkKeys
        = addBox(bookmarkLayout, QStringLiteral("Bookmark keys"), QStringLiteral("cbBookmarkKeys"));
    m_bookmarkVisible = addBox(bookmarkLayout, QStringLiteral("Bookmarks visible"),
                               QStringLiteral("cbBookmarksVisible"));
    grid->addWidget(bookmarks, 2, 0);

    auto *font = new QGroupBox(QStringLiteral("Editor Font"));
    auto *fontLayout = new QHBoxLayout(font);
    m_editorFontLabel = new QLabel(QStringLiteral("Courier New 10pt"));
    m_editorFontLabel->setObjectName(QStringLiteral("labFont"));
    auto *fontButton = new QPushButton(QStringLiteral("Font"));
    fontButton->setObjectName(QStringLiteral("btnFont"));
    connect(fontButton, &QPushButton::clicked, this,
            [this] { chooseFont(m_editorFontLabel, m_editorFont, true); });
    fontLayout->addWidget(m_editorFontLabel, 1);
    fontLayout->addWidget(fontButton);
    grid->addWidget(font, 2, 1);
    // The empty fourth row takes the spare height, which keeps the groups at the top.
    grid->setRowStretch(3, 1);
    return page;
}

// The gutter's own font is chosen only while the gutter uses it.
void EditorOptionsDialog::enableGutterFont(bool use)
{
    m_gutterFontLabel->setEnabled(use);
    m_gutterFontButton->setEnabled(use);
}

// Each label shows its font as the place that uses it draws it: the script editors' fonts fall
// back as the editor's do, the completion font as the completion list's.
QFont EditorOptionsDialog::drawnFont(const QLabel *label, const FontSetting &font) const
{
    // The choice is made by comparing label pointers: only m_completionFontLabel goes through
    // fontFromSetting(), and every other label goes through editorFontFromSetting().
    return label == m_completionFontLabel ? fontFromSetting(font) : editorFontFromSetting(font);
}

void EditorOptionsDialog::showFont(QLabel *label, const FontSetting &font)
{
    // The caption comes from the stored setting, while the label's own font is the one that will
    // actually be drawn.
    label->setText(fontCaption(font));
    label->setFont(drawnFont(label, font));
}

void EditorOptionsDialog::chooseFont(QLabel *label, FontSetting &font, bool monospaced)
{
    // The dialog opens on the face drawn: a stored name that is not installed would leave it on
    // whatever family and style come first, and OK would store those.
    const QFont initial = installedFace(drawnFont(label, font));
    // Any chooser set in m_fontChooser is used here. nullopt means the user cancelled, and nothing
    // changes.
    const std::optional<QFont> chosen = m_fontChooser(initial, monospaced, this);
    if (!chosen)
        return;
    // Confirmed as it opened: the stored font stays as it is, name included.
    if (settingFromFont(*chosen, font) == settingFromFont(initial, font))
        return;
    font = settingFromFont(*chosen, font);
    showFont(label, font);
}

// --- Options --------------------------------------------------------------------------------

QWidget *EditorOptionsDialog::makeOptionsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *options = new QGroupBox(QStringLiteral("Options"));
    auto *columns = new QHBoxLayout(options);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    int index = 0;
    // A box's index in m_optionBoxes is its index in optionBoxes(), and getData() and putData()
    // depend on that. The first OptionBoxesLeft boxes go to the left column.
    for (const OptionBox &box : optionBoxes()) {
        auto *check = addBox(index < OptionBoxesLeft ? left : right, QLatin1String(box.caption),
                             QStringLiteral("ckOption%1").arg(index));
        // "Show special chars" is kept but not shown.
        if (box.flag == EditorOption::ShowSpecialChars)
            check->hide();
        m_optionBoxes.append(check);
        ++index;
    }
    left->addStretch();
    right->addStretch();
    layout->addWidget(options);

    auto *caret = new QGroupBox(QStringLiteral("Caret"));
    auto *caretLayout = new QFormLayout(caret);
    // Both caret boxes get the same captions. An index is stored as a CaretType value.
    m_insertCaret = new QComboBox;
    m_insertCaret->setObjectName(QStringLiteral("cInsertCaret"));
    m_insertCaret->addItems(caretCaptions());
    m_overwriteCaret = new QComboBox;
    m_overwriteCaret->setObjectName(QStringLiteral("cOverwriteCaret"));
    m_overwriteCaret->addItems(caretCaptions());
    caretLayout->addRow(QStringLiteral("Insert caret:"), m_insertCaret);
    caretLayout->addRow(QStringLiteral("Overwrite caret:"), m_overwriteCaret);
    layout->addWidget(caret);
    return page;
}

// --- Keystrokes -----------------------------------------------------------------------------

QWidget *EditorOptionsDialog::makeKeystrokesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_keyList = new QTreeWidget;
    m_keyList->setObjectName(QStringLiteral("KeyList"));
    m_keyList->setColumnCount(2);
    m_keyList->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keystroke")});
    m_keyList->setRootIsDecorated(false);
    m_keyList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are never edited in place; every change goes through the edit area below the list.
    m_keyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_keyList->header()->setSectionsClickable(false);
    m_keyList->setColumnWidth(0, 167);
    m_keyList->setUniformRowHeights(true);
    // Each change of the current row goes through onCurrentRowChanged(), which first stores the
    // left row's edits.
    connect(m_keyList, &QTreeWidget::currentItemChanged, this,
            &EditorOptionsDialog::onCurrentRowChanged);
    layout->addWidget(m_keyList, 1);

    auto *group = new QGroupBox(QStringLiteral("Keystroke Options"));
    auto *form = new QGridLayout(group);
    m_command = new QComboBox;
    m_command->setObjectName(QStringLiteral("cKeyCommand"));
    m_command->setEditable(true);
    m_command->setInsertPolicy(QComboBox::NoInsert);
    m_command->setCompleter(nullptr);
    m_command->setMaxVisibleItems(20);
    for (const EditorCommandInfo &info : editorCommands())
        m_command->addItem(QLatin1String(info.codeName), int(info.number));
    m_command->setCurrentIndex(-1);
    // Key presses arrive at the combo box itself and focus changes at its line edit, so the filter
    // watches both.
    m_command->lineEdit()->installEventFilter(this);
    m_command->installEventFilter(this);
    m_key1 = new HotKeyEdit;
    m_key1->setObjectName(QStringLiteral("eKeystroke1"));
    m_key2 = new HotKeyEdit;
    m_key2->setObjectName(QStringLiteral("eKeystroke2"));
    const auto label = [](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    form->addWidget(label(QStringLiteral("Command:"), m_command), 0, 0);
    form->addWidget(m_command, 0, 1);
    form->addWidget(label(QStringLiteral("Keystroke:"), m_key1), 1, 0);
    form->addWidget(m_key1, 1, 1);
    form->addWidget(label(QStringLiteral("Keystroke:"), m_key2), 2, 0);
    form->addWidget(m_key2, 2, 1);
    auto *buttons = new QVBoxLayout;
    auto *update = new QPushButton(QStringLiteral("&Update"));
    update->setObjectName(QStringLiteral("btnUpdateKey"));
    auto *add = new QPushButton(QStringLiteral("&Add"));
    add->setObjectName(QStringLiteral("btnAddKey"));
    auto *remove = new QPushButton(QStringLiteral("&Remove"));
    remove->setObjectName(QStringLiteral("btnRemoveKey"));
    // None of these buttons takes Enter as the default button would. In the command box Enter is
    // handled by eventFilter() instead.
    for (QPushButton *b : {update, add, remove}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    form->addLayout(buttons, 0, 2, 3, 1);
    form->setColumnStretch(1, 1);
    connect(update, &QPushButton::clicked, this, &EditorOptionsDialog::onUpdateClicked);
    connect(add, &QPushButton::clicked, this, &EditorOptionsDialog::onAddClicked);
    connect(remove, &QPushButton::clicked, this, &EditorOptionsDialog::onRemoveClicked);
    layout->addWidget(group);
    setTabOrder(m_command, m_key1);
    setTabOrder(m_key1, m_key2);
    return page;
}

int EditorOptionsDialog::selectedRow() const
{
    QTreeWidgetItem *item = m_keyList->currentItem();
    // A row that is current but not selected counts as no row (-1). onUpdateClicked() then falls
    // back to adding one.
    return item && item->isSelected() ? m_keyList->indexOfTopLevelItem(item) : -1;
}

void EditorOptionsDialog::setRowTexts(int row)
{
    // The row must exist: topLevelItem() returns null for a row that is out of range.
    QTreeWidgetItem *item = m_keyList->topLevelItem(row);
    item->setText(0, m_keys.commandText(row));
    item->setText(1, m_keys.keysText(row));
}

void EditorOptionsDialog::fillKeyList()
{
    // Signals are blocked so that clear() and setCurrentItem() do not run the leave rule against
    // rows that are being replaced.
    const QSignalBlocker block(m_keyList);
    m_keyList->clear();
    // The old items are gone, so the edit area belongs to no row until the first one is loaded.
    m_editedRow = -1;
    QList<QTreeWidgetItem *> items;
    for (int row = 0; row < m_keys.rowCount(); ++row)
        items << new QTreeWidgetItem(QStringList {m_keys.commandText(row), m_keys.keysText(row)});
    m_keyList->addTopLevelItems(items);
    if (!items.isEmpty()) {
        m_keyList->setCurrentItem(items.first());
        // Called directly because the signal is blocked. previous is nullptr, so nothing is stored
        // back and the first row is simply loaded.
        onCurrentRowChanged(items.first(), nullptr);
    } else {
        // With an empty list the edit area is cleared: no entry chosen, empty text and both keys
        // 0.
        m_command->setCurrentIndex(-1);
        m_command->setEditText(QString());
        m_key1->setShortCut(0);
        m_key2->setShortCut(0);
    }
}

KeyStrokePageModel::EditArea EditorOptionsDialog::editArea() const
{
    KeyStrokePageModel::EditArea area;
    area.commandText = m_command->currentText();
    const int index = m_command->currentIndex();
    // The number is taken only when the typed text still equals the current entry's text. After
    // selecting an entry and then typing over it, the area carries the text with no number from
    // the stale entry.
    if (index >= 0 && m_command->itemText(index) == area.commandText)
        area.commandNumber = m_command->itemData(index).toInt();
    area.key1 = m_key1->shortCut();
    area.key2 = m_key2->shortCut();
    return area;
}

bool EditorOptionsDialog::updateRow(int row)
{
    // Only a Duplicate result is refused. It shows the error and leaves both the row and its texts
    // as they were; any other result refreshes the row.
    const KeyStrokePageModel::UpdateResult result = m_keys.update(row, editArea());
    if (result == KeyStrokePageModel::UpdateResult::Duplicate) {
        m_prompts.showError(this, QStringLiteral("Shortcut already exists"));
        return false;
    }
    setRowTexts(row);
    return true;
}

void EditorOptionsDialog::onCurrentRowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // The row left: what the edit area changed goes to it first.
    if (previous && !m_inLeaveRule && isVisible() && m_editedRow >= 0
        && m_keyList->indexOfTopLevelItem(previous) == m_editedRow) {
        // The guard keeps a row change that happens while updateRow()'s error message is open from
        // running the rule a second time.
        m_inLeaveRule = true;
        if (m_keys.differs(m_editedRow, editArea()))
            updateRow(m_editedRow);
        m_inLeaveRule = false;
    }
    // With no current row the edit area belongs to no row, so later row changes store nothing from
    // it.
    if (!current) {
        m_editedRow = -1;
        return;
    }
    const int row = m_keyList->indexOfTopLevelItem(current);
    const KeyStrokePageModel::EditArea area = m_keys.editArea(row);
    // MatchFixedString compares without case. For a user command with no entry the index becomes
    // -1, and setEditText() still shows its text.
    m_command->setCurrentIndex(m_command->findText(area.commandText, Qt::MatchFixedString));
    m_command->setEditText(area.commandText);
    m_key1->setShortCut(area.key1);
    m_key2->setShortCut(area.key2);
    m_editedRow = row;
}

void EditorOptionsDialog::onUpdateClicked()
{
    // The typed text is first turned into an entry (or ecNone), so that editArea() reads a number
    // that belongs to it.
    leaveCommandBox();
    const int row = selectedRow();
    if (row < 0) {
        // With nothing selected, Update acts as Add. The new row is then loaded over the edit
        // area.
        onAddClicked();
        return;
    }
    updateRow(row);
}

void EditorOptionsDialog::onAddClicked()
{
    const int row = m_keys.add();
    // The keys column starts empty. The new row's command text comes from the model's new row.
    m_keyList->addTopLevelItem(new QTreeWidgetItem(QStringList {m_keys.commandText(row), {}}));
    // setCurrentItem() emits currentItemChanged(), so the previous row's pending edit is stored
    // before the new row is loaded.
    m_keyList->setCurrentItem(m_keyList->topLevelItem(row));
    m_keyList->scrollToItem(m_keyList->topLevelItem(row));
}

void EditorOptionsDialog::onRemoveClicked()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The row goes before its binding, and the edit area is no longer any row's: nothing is
    // selected afterwards.
    m_editedRow = -1;
    {
        const QSignalBlocker block(m_keyList);
        // The tree item is removed before the model row, while the signals are blocked, so that
        // both lose the same index and the remaining rows still match.
        delete m_keyList->takeTopLevelItem(row);
        m_keyList->setCurrentItem(nullptr);
        m_keyList->clearSelection();
    }
    m_keys.remove(row);
}

// Leaving the command box chooses the entry its text names (ignoring case), else ecNone; a text
// still naming the row's own command (a user command has no entry) is left alone.
void EditorOptionsDialog::leaveCommandBox()
{
    const QString text = m_command->currentText();
    // Keeps a row's user command: its text names no entry (index -1) and still equals the row's
    // command text, so nothing is replaced.
    if (m_editedRow >= 0 && text == m_keys.commandText(m_editedRow)
        && m_command->currentIndex() < 0)
        return;
    int index = m_command->findText(text, Qt::MatchFixedString);
    if (index < 0)
        index = m_command->findData(int(EditorCommand::None));
    m_command->setCurrentIndex(index);
    m_command->setEditText(m_command->itemText(index));
}

// Typing in the command box completes to the first command starting with what stands before
// the caret plus the typed character; the completed part is selected.
bool EditorOptionsDialog::completeCommandPrefix(QChar typed)
{
    QLineEdit *edit = m_command->lineEdit();
    // An earlier completion left its tail selected. Its start is where the user actually is, and
    // the new character replaces the tail.
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    QString prefix = edit->text().left(caret) + typed;
    // Only ASCII a to z are raised, which matches comparing each entry through toUpper(). Typing
    // "l" after "ec" gives the prefix "ECL".
    for (QChar &c : prefix) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    // The first matching entry in list order wins.
    for (int i = 0; i < m_command->count(); ++i) {
        const QString entry = m_command->itemText(i);
        if (entry.toUpper().startsWith(prefix)) {
            m_command->setCurrentIndex(i);
            edit->setText(entry);
            // A negative length selects backwards from the end. For an entry of 10 characters and
            // a prefix of 3 this is setSelection(10, -7): characters 3 to 9 are selected and the
            // caret sits at 3.
            edit->setSelection(int(entry.size()), int(prefix.size()) - int(entry.size()));
            return true;
        }
    }
    // With no match the key is not consumed, and the line edit inserts it as usual.
    return false;
}

// --- Completion Proposal --------------------------------------------------------------------

QWidget *EditorOptionsDialog::makeCompletionPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    auto *note = new QLabel(
        QStringLiteral("These options only apply to the completion proposal for commands."));
    // Disabling the note only greys its text.
    note->setEnabled(false);
    note->setWordWrap(true);
    layout->addWidget(note, 0, 0, 1, 2);

    auto *options = new QGroupBox(QStringLiteral("Options"));
    auto *optionsLayout = new QVBoxLayout(options);
    m_autoInvoke
        = addBox(optionsLayout, QStringLiteral("Auto invoke"), QStringLiteral("cbAutoInvoke"));
    m_limitToMatched = addBox(optionsLayout, QStringLiteral("Limit to matched text"),
                              QStringLiteral("ckLimitToMatchedText"));
    m_lowercase = addBox(optionsLayout, QStringLiteral("Complete in lowercase"),
                         QStringLiteral("cbCompleteInLowercase"));
    layout->addWidget(options, 1, 0);

    auto *colour = new QGroupBox(QStringLiteral("Colour"));
    auto *colourLayout = new QVBoxLayout(colour);
    m_completionColor = new ColorBox;
    m_completionColor->setObjectName(QStringLiteral("CompletionColour"));
    auto *colourLabel = new QLabel(QStringLiteral("Background colour:"));
    colourLabel->setBuddy(m_completionColor);
    colourLayout->addWidget(colourLabel);
    colourLayout->addWidget(m_completionColor);
    colourLayout->addStretch();
    layout->addWidget(colour, 1, 1);

    auto *size = new QGroupBox(QStringLiteral("Size"));
    auto *sizeLayout = new QFormLayout(size);
    m_lines = numberEdit(QStringLiteral("edtNumberOfLines"));
    m_width = numberEdit(QStringLiteral("edtCompletionWidth"));
    sizeLayout->addRow(QStringLiteral("Number of visible lines:"), m_lines);
    sizeLayout->addRow(QStringLiteral("Default width:"), m_width);
    layout->addWidget(size, 2, 0);

    auto *font = new QGroupBox(QStringLiteral("Font"));
    auto *fontLayout = new QHBoxLayout(font);
    m_completionFontLabel = new QLabel(QStringLiteral("MS Sans Serif 8pt"));
    m_completionFontLabel->setObjectName(QStringLiteral("lblCompletionFont"));
    auto *fontButton = new QPushButton(QStringLiteral("Font"));
    fontButton->setObjectName(QStringLiteral("btnCompletionFont"));
    connect(fontButton, &QPushButton::clicked, this,
            [this] { chooseFont(m_completionFontLabel, m_completionFont, false); });
    fontLayout->addWidget(m_completionFontLabel, 1);
    fontLayout->addWidget(fontButton);
    layout->addWidget(font, 2, 1);

    auto *keys = new QGroupBox(QStringLiteral("Shortcut Keys"));
    auto *keysLayout = new QFormLayout(keys);
    const auto shortCutBox = [this](const QString &name) {
        auto *box = new QComboBox;
        box->setObjectName(name);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The suggestions are plain items. With NoInsert, typed text is never added to the list.
        box->addItems(completionShortCutSuggestions());
        // The list only suggests: a completion would turn a half key such as "Ctrl+" into a
        // whole one behind the user's back, and Enter would then save it.
        box->setCompleter(nullptr);
        box->setMaxVisibleItems(16);
        // Key presses arrive at the box and focus changes at the box as well. Its line edit is
        // watched too.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        return box;
    };
    m_cmdShortCut = shortCutBox(QStringLiteral("comboCmdShortCut"));
    m_lblShortCut = shortCutBox(QStringLiteral("comboLblVarShortCut"));
    keysLayout->addRow(QStringLiteral("Commands:"), m_cmdShortCut);
    keysLayout->addRow(QStringLiteral("Labels/Variables:"), m_lblShortCut);
    layout->addWidget(keys, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    return page;
}

// Refuses a box that names no shortcut: the message, the last good text back, the focus there.
bool EditorOptionsDialog::checkShortCutBox(QComboBox *box)
{
    // A reference to the box's own last good text, so that the updates below go to the right
    // member.
    QString &valid = box == m_cmdShortCut ? m_cmdShortCutValid : m_lblShortCutValid;
    // Untouched since the last check, or since it was filled: also an empty box, which stands
    // for "no shortcut" when that is what was stored.
    if (box->currentText() == valid)
        return true;
    const QString normalised = normalisedShortCutText(box->currentText());
    // An empty result counts as no shortcut. Anything else becomes the new good text, and the box
    // is rewritten in the normalised spelling.
    if (!normalised.isEmpty()) {
        valid = normalised;
        if (box->currentText() != normalised)
            box->setEditText(normalised);
        return true;
    }
    // A check that starts while the error message is still open fails silently instead of showing
    // a second message.
    if (m_checkingShortCut)
        return false;
    m_checkingShortCut = true;
    m_prompts.showError(this,
                        box == m_cmdShortCut ? QStringLiteral("Invalid Commands shortcut")
                                             : QStringLiteral("Invalid Labels/Variables Shortcut"));
    // The last good text is put back, and the tab and focus are moved so that the user sees which
    // box was refused.
    box->setEditText(valid);
    m_pages->setCurrentWidget(m_completionPage);
    box->setFocus();
    m_checkingShortCut = false;
    return false;
}

// --- Data -----------------------------------------------------------------------------------

void EditorOptionsDialog::getData(const EditorOptions &o, const CompletionSettings &c)
{
    const GutterOptions &g = o.gutter;
    m_gutterVisible->setChecked(g.visible);
    m_gutterAutoSize->setChecked(g.autoSize);
    m_gutterLineNumbers->setChecked(g.showLineNumbers);
    m_gutterZeroStart->setChecked(g.zeroStart);
    m_gutterLeadingZeros->setChecked(g.leadingZeros);
    m_gutterUseFont->setChecked(g.useFontStyle);
    // Called directly because setChecked() emits toggled only when the state changes. A dialog
    // that already showed the same state would otherwise skip it.
    enableGutterFont(g.useFontStyle);
    m_gutterFont = g.font;
    showFont(m_gutterFontLabel, m_gutterFont);
    m_gutterColor->value = g.color;
    showPanel(*m_gutterColor);
    m_rightEdge->setText(QString::number(o.rightEdge));
    m_edgeColor->value = o.rightEdgeColor;
    showPanel(*m_edgeColor);
    m_lineSpacing->setText(QString::number(o.extraLineSpacing));
    m_tabWidth->setText(QString::number(o.tabWidth));
    m_bookmarkKeys->setChecked(o.bookmarkOptions.enableKeys);
    m_bookmarkVisible->setChecked(o.bookmarkOptions.glyphsVisible);
    m_editorFont = o.font;
    showFont(m_editorFontLabel, m_editorFont);

    const auto boxes = optionBoxes();
    for (int i = 0; i < m_optionBoxes.size(); ++i) {
        const quint32 flag = boxes[std::size_t(i)].flag;
        // The entry with flag 0 stands for wantTabs. Every other entry is a bit tested in
        // o.options.
        m_optionBoxes[i]->setChecked(flag == 0 ? o.wantTabs : (o.options & flag) != 0);
    }
    // Masked to the low two bits, so an out-of-range value wraps: a caret type of 5 shows as index
    // 1.
    m_insertCaret->setCurrentIndex(int(o.insertCaret) & 3);
    m_overwriteCaret->setCurrentIndex(int(o.overwriteCaret) & 3);

    // The model is loaded before the list, because fillKeyList() builds its items from the model.
    m_keys.load(o.keyStrokes);
    fillKeyList();

    m_autoInvoke->setChecked(c.autoInvoke);
    m_limitToMatched->setChecked(c.limitToMatchedText);
    m_lowercase->setChecked(c.completeInLowercase);
    m_completionColor->setSelected(c.color);
    m_lines->setText(QString::number(c.numberOfLines));
    m_width->setText(QString::number(c.width));
    m_completionFont = c.font;
    showFont(m_completionFontLabel, m_completionFont);
    // A shortcut of 0 shows as an empty box.
    m_cmdShortCut->setEditText(c.commandShortCut ? shortCutToText(c.commandShortCut) : QString());
    m_lblShortCut->setEditText(c.labelShortCut ? shortCutToText(c.labelShortCut) : QString());
    // The texts just shown become the baselines that checkShortCutBox() compares with.
    m_cmdShortCutValid = m_cmdShortCut->currentText();
    m_lblShortCutValid = m_lblShortCut->currentText();
}

void EditorOptionsDialog::putData(EditorOptions &o, CompletionSettings &c) const
{
    GutterOptions &g = o.gutter;
    g.visible = m_gutterVisible->isChecked();
    g.autoSize = m_gutterAutoSize->isChecked();
    g.showLineNumbers = m_gutterLineNumbers->isChecked();
    g.zeroStart = m_gutterZeroStart->isChecked();
    g.leadingZeros = m_gutterLeadingZeros->isChecked();
    g.useFontStyle = m_gutterUseFont->isChecked();
    g.font = m_gutterFont;
    g.color = m_gutterColor->value;
    // Each number field is read by fieldInteger(), which is given the field's text and the default
    // for its setting (80 here).
    o.rightEdge = fieldInteger(m_rightEdge->text(), 80);
    o.rightEdgeColor = m_edgeColor->value;
    o.extraLineSpacing = fieldInteger(m_lineSpacing->text(), 0);
    o.tabWidth = fieldInteger(m_tabWidth->text(), 8);
    o.bookmarkOptions.enableKeys = m_bookmarkKeys->isChecked();
    o.bookmarkOptions.glyphsVisible = m_bookmarkVisible->isChecked();
    o.font = m_editorFont;

    QList<bool> checked;
    for (const QCheckBox *box : m_optionBoxes)
        checked << box->isChecked();
    // The old flags are passed in together with the state of every box, the hidden one included.
    o.options = applyOptionBoxes(o.options, checked);
    const auto boxes = optionBoxes();
    for (int i = 0; i < m_optionBoxes.size(); ++i) {
        if (boxes[std::size_t(i)].flag == 0)
            o.wantTabs = m_optionBoxes[i]->isChecked();
    }
    // An index of -1 (nothing chosen) is stored as caret type 0.
    o.insertCaret = CaretType(std::max(0, m_insertCaret->currentIndex()));
    o.overwriteCaret = CaretType(std::max(0, m_overwriteCaret->currentIndex()));
    // The bindings are taken from the model, which holds every row's stored edits.
    o.keyStrokes = m_keys.list();

    c.autoInvoke = m_autoInvoke->isChecked();
    c.limitToMatchedText = m_limitToMatched->isChecked();
    c.completeInLowercase = m_lowercase->isChecked();
    c.color = m_completionColor->selected();
    c.numberOfLines = fieldInteger(m_lines->text(), 6);
    c.width = fieldInteger(m_width->text(), 200);
    c.font = m_completionFont;
    c.commandShortCut = textToShortCut(m_cmdShortCut->currentText());
    c.labelShortCut = textToShortCut(m_lblShortCut->currentText());
}

bool EditorOptionsDialog::execute(EditorOptions *options, CompletionSettings *completion)
{
    // A null argument returns false without showing the dialog.
    if (!options || !completion)
        return false;
    getData(*options, *completion);
    // Cancel returns before putData(), so neither structure is touched.
    if (exec() != QDialog::Accepted)
        return false;
    putData(*options, *completion);
    return true;
}

void EditorOptionsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only a show by the program, not one the window system sends, goes back to the first tab and
    // resets the shortcut baselines.
    if (!e->spontaneous()) {
        m_pages->setCurrentIndex(0);
        m_cmdShortCutValid = m_cmdShortCut->currentText();
        m_lblShortCutValid = m_lblShortCut->currentText();
    }
}

void EditorOptionsDialog::accept()
{
    // Each shortcut box is checked first. A refused box keeps the dialog open on the Completion
    // Proposal tab.
    for (QComboBox *box : {m_cmdShortCut, m_lblShortCut}) {
        if (!checkShortCutBox(box))
            return;
    }
    QWidget *focus = focusWidget();
    // The command box may still hold the focus, so it has not had the FocusOut that turns its text
    // into an entry.
    if (focus == m_command || focus == m_command->lineEdit())
        leaveCommandBox();
    // A pending change of the selected binding; OK never adds one.
    const int row = selectedRow();
    // A duplicate shortcut keeps the dialog open on the Keystrokes tab. A row whose edit area
    // matches the model is not written again.
    if (row >= 0 && m_keys.differs(row, editArea()) && !updateRow(row)) {
        m_pages->setCurrentIndex(2);
        return;
    }
    QDialog::accept();
}

bool EditorOptionsDialog::eventFilter(QObject *watched, QEvent *e)
{
    const bool commandBox = watched == m_command || watched == m_command->lineEdit();
    if (e->type() == QEvent::KeyPress && commandBox) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // Enter in the command box acts as Update and is consumed, so it never reaches the OK
        // button.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // Enter applies the binding; it does not close the dialog.
            onUpdateClicked();
            return true;
        }
        // The keys typed reach the combo box, which hands them to its line edit directly
        // (past any filter on that): the completion is done here.
        const QString text = ke->text();
        // Only one printable character counts, and Shift is allowed. With Ctrl or Alt held, or
        // when nothing matches, the key is handled as usual.
        if (text.size() == 1 && text.at(0).isPrint()
            && (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0
            && completeCommandPrefix(text.at(0)))
            return true;
    }
    const bool shortCutBox = watched == m_cmdShortCut || watched == m_lblShortCut;
    if (e->type() == QEvent::KeyPress && shortCutBox) {
        auto *ke = static_cast<QKeyEvent *>(e);
        auto *box = static_cast<QComboBox *>(watched);
        // Enter confirms the dialog as from any other field. The box's own handling would first
        // put its inline completion in place of a text that is all selected (as after Tab).
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && !box->view()->isVisible()) {
            keyPressEvent(ke);
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // A focus change between the combo box and its own line edit is not a leaving. Only a
        // focus outside the box normalises the text.
        if (commandBox && !m_command->hasFocus()) {
            leaveCommandBox();
        } else if (shortCutBox) {
            // The box itself has the focus (its line edit hands it on), so its leaving shows
            // here. Opening its own list or another window is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                auto *box = static_cast<QComboBox *>(watched);
                // Checked once the focus has settled: a message box from inside a focus change
                // would take the focus again.
                QTimer::singleShot(0, this, [this, box] {
                    // There is no check when the dialog has closed, the focus came back to the
                    // box, or the box's list is open.
                    if (!isVisible() || box->hasFocus() || box->view()->isVisible())
                        return;
                    // Cancel throws the text away with the rest: nothing to check for it.
                    const QWidget *focus = QApplication::focusWidget();
                    if (focus && focus->objectName() == QLatin1String("btnCancel"))
                        return;
                    checkShortCutBox(box);
                });
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace quillon
