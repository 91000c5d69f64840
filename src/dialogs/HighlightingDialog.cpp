/*
 * Edits the colours and font styles of the highlighter's entries on a working copy, showing them
 * live in a read-only preview editor. execute runs start, the modal loop and finish: start copies
 * the caller's attributes into m_working, points m_work at it with the background and active-line
 * colours, and gives the preview a ScriptLexer over that copy; finish copies back only on OK, then
 * drops the lexer and the copy. While shown, the entry list, both colour boxes, their hex fields
 * and the style check boxes keep each other current through showEntry, showHex, applyHexEdits and
 * applyToAttribute. The File menu saves the working copy to an ini file or loads one into it.
 */
#include "dialogs/HighlightingDialog.h"

#include "base/IniFile.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "language/ScriptLexer.h"
#include "widgets/Prompts.h"
#include "widgets/SystemColors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Used by both file prompts; the save prompt also gets "ini" as its default suffix.
const QString kSchemeFilter = QStringLiteral("Highlighter File (*.ini);;All Files (*)");

// The colour a box's value draws with, as $00BBGGRR; nullopt for "no colour".
std::optional<Color32> drawnValue(Color32 value)
{
    // The hex fields show the colour the box draws, turned back into a plain value by
    // ColorBox::valueOf; a value without a colour gives nullopt.
    const std::optional<QColor> c = colorFromValue(value);
    if (!c)
        return std::nullopt;
    return ColorBox::valueOf(*c);
}

} // namespace

// A token of every kind the list offers, so that each colour picked shows.
QString HighlightingDialog::previewText()
{
    // fitPreview counts this text's line breaks, so a line added here makes the preview taller.
    return QStringLiteral("/* Syntax Highlighting */\n"
                          "#LOG\n"
                          "CALL Label\n"
                          "FIND eip, #6A00E8#\n"
                          "CMP $RESULT, 0\n"
                          "JE End\n"
                          "JMP Found\n"
                          "Label:\n"
                          "  MOV eax, !ZF\n"
                          "  RET\n"
                          "Found:\n"
                          "  EVAL \"Found at {$RESULT}\"\n"
                          "End:\n"
                          "  EXEC    // Opening Container\n"
                          "    CALL GetTickCount\n"
                          "  ENDE\t\t// Closing Container\n"
                          "RET");
}

HighlightingDialog::HighlightingDialog(Prompts &prompts, const QString &folder, QWidget *parent)
    : QDialog(parent)
    , m_prompts(prompts)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("fmHighlighting"));
    setWindowTitle(QStringLiteral("Code Highlighting"));
    auto *layout = new QVBoxLayout(this);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    QAction *save = file->addAction(QStringLiteral("&Save Highlighter"));
    save->setObjectName(QStringLiteral("SaveHighlighter1"));
    QAction *load = file->addAction(QStringLiteral("&Load Highlighter"));
    load->setObjectName(QStringLiteral("LoadHighlighter1"));
    // Both actions do nothing outside execute, while no working copy exists.
    connect(save, &QAction::triggered, this, &HighlightingDialog::saveScheme);
    connect(load, &QAction::triggered, this, &HighlightingDialog::loadScheme);
    layout->setMenuBar(menuBar);

    auto *top = new QHBoxLayout;
    auto *entriesGroup = new QGroupBox(QStringLiteral("Highlighter Attributes"));
    auto *entriesLayout = new QVBoxLayout(entriesGroup);
    m_entries = new QListWidget;
    m_entries->setObjectName(QStringLiteral("lbKeys"));
    m_entries->setSortingEnabled(false);
    // Rows follow highlightEntries() and sorting stays off, because the current row is passed to
    // boxesForEntry and applyBoxesToEntry as the entry's index.
    for (const HighlightEntry &entry : highlightEntries())
        m_entries->addItem(QLatin1String(entry.caption));
    m_entries->setMinimumWidth(m_entries->sizeHintForColumn(0) + 30);
    entriesLayout->addWidget(m_entries);
    top->addWidget(entriesGroup);

    auto *right = new QVBoxLayout;
    auto *colors = new QGridLayout;
    const char *groupNames[2] = {"fg", "bg"};
    // Group 0 is the foreground, 1 the background: the grid column, the first index of m_hex and
    // the argument of showHex.
    for (int group = 0; group < 2; ++group) {
        auto *box = new ColorBox;
        box->setObjectName(group == 0 ? QStringLiteral("colourForeground")
                                      : QStringLiteral("colourBackground"));
        auto *label = new QLabel(group == 0 ? QStringLiteral("&Foreground colour:")
                                            : QStringLiteral("&Background colour:"));
        label->setBuddy(box);
        colors->addWidget(label, 0, group);
        colors->addWidget(box, 1, group);
        auto *hexGroup = new QGroupBox(QStringLiteral("RGB values (Hex)"));
        auto *hexLayout = new QFormLayout(hexGroup);
        const char *names[3] = {"Red:", "Green:", "Blue:"};
        for (int c = 0; c < 3; ++c) {
            auto *edit = new QLineEdit(QStringLiteral("00"));
            // Names such as "fgHex0" and "bgHex2": prefix, then channel 0 red to 2 blue.
            edit->setObjectName(
                QStringLiteral("%1Hex%2").arg(QLatin1String(groupNames[group])).arg(c));
            // Two hex digits per channel; typing is handled by eventFilter, not by the line edit.
            edit->setMaxLength(2);
            edit->setAlignment(Qt::AlignCenter);
            edit->setMaximumWidth(40);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::editingFinished, this, &HighlightingDialog::leaveHexEdit);
            hexLayout->addRow(QLatin1String(names[c]), edit);
            m_hex[std::size_t(group)][std::size_t(c)] = edit;
        }
        colors->addWidget(hexGroup, 2, group);
        // The hex fields are refreshed before the boxes are written to the entry, so both show the
        // picked colour.
        connect(box, &ColorBox::colorActivated, this, [this, group] {
            showHex(group);
            applyToAttribute();
        });
        (group == 0 ? m_foreground : m_background) = box;
    }
    right->addLayout(colors);

    auto *styles = new QGroupBox(QStringLiteral("Text attributes"));
    auto *stylesLayout = new QHBoxLayout(styles);
    m_bold = new QCheckBox(QStringLiteral("Bold"));
    m_italic = new QCheckBox(QStringLiteral("Italic"));
    m_underline = new QCheckBox(QStringLiteral("Underline"));
    m_bold->setObjectName(QStringLiteral("cbBold"));
    m_italic->setObjectName(QStringLiteral("cbItalic"));
    m_underline->setObjectName(QStringLiteral("cbUnderline"));
    for (QCheckBox *box : {m_bold, m_italic, m_underline}) {
        stylesLayout->addWidget(box);
        // Also when set while an entry is shown: the attribute keeps only what the boxes show.
        connect(box, &QCheckBox::toggled, this, &HighlightingDialog::applyToAttribute);
    }
    right->addWidget(styles);

    auto *other = new QGroupBox(QStringLiteral("Other Options"));
    auto *otherLayout = new QVBoxLayout(other);
    m_commandList = new QCheckBox(QStringLiteral("Highlight Command List"));
    m_commandList->setObjectName(QStringLiteral("cbHLCmdList"));
    m_variablesList = new QCheckBox(QStringLiteral("Highlight Variables List"));
    m_variablesList->setObjectName(QStringLiteral("cbHLVarList"));
    m_variablesList->setChecked(true);
    otherLayout->addWidget(m_commandList);
    otherLayout->addWidget(m_variablesList);
    for (QCheckBox *box : {m_commandList, m_variablesList})
        connect(box, &QCheckBox::toggled, this, &HighlightingDialog::switchesChanged);
    right->addWidget(other);
    right->addStretch();
    top->addLayout(right);
    layout->addLayout(top);

    m_preview = new ScriptEditor;
    m_preview->setObjectName(QStringLiteral("sePreview"));
    EditorOptions previewOptions = m_preview->options();
    previewOptions.font = FontSetting {QStringLiteral("Courier New"), 1, Color::WindowText, 10, 0};
    previewOptions.tabWidth = 2;
    previewOptions.rightEdge = 0;
    previewOptions.bookmarkOptions.glyphsVisible = false;
    m_preview->applyOptions(previewOptions);
    m_preview->setAllText(previewText());
    m_preview->setReadOnly(true);
    // With both scroll bars off, fitPreview's height is what keeps every line in view.
    m_preview->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
    m_preview->SendScintilla(QsciScintillaBase::SCI_SETVSCROLLBAR, 0UL);
    // Click focus keeps the preview out of the Tab chain.
    m_preview->setFocusPolicy(Qt::ClickFocus);
    fitPreview();
    layout->addWidget(m_preview, 1);

    // Made inside the dialog, so that OK is the dialog's own default button: Enter presses it
    // again once the focus has passed over the buttons.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         Qt::Horizontal, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Row 0 is made current before the connection, so this emits nothing into showEntry; start
    // shows the entry once a working copy exists.
    m_entries->setCurrentRow(0);
    connect(m_entries, &QListWidget::currentRowChanged, this, [this] { showEntry(); });
    setTabOrder(m_entries, m_foreground);
}

HighlightingDialog::~HighlightingDialog()
{
    // The preview's lexer paints from the working copy: it goes first.
    delete m_preview;
}

// Every line of the preview in view: the line height is known for sure only once the preview is
// on the screen, so this is done again when the dialog is shown.
void HighlightingDialog::fitPreview()
{
    const int lineHeight = int(m_preview->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    const int lines = int(previewText().count(u'\n')) + 1;
    // One spare line plus the frame on both sides: 17 lines at 15 pixels with a 1-pixel frame give
    // 15 * 18 + 2 = 272.
    m_preview->setMinimumHeight(lineHeight * (lines + 1) + 2 * m_preview->frameWidth());
}

void HighlightingDialog::showEvent(QShowEvent *e)
{
    // The base class shows the preview first, so the line height read next is the on-screen one.
    QDialog::showEvent(e);
    fitPreview();
}

bool HighlightingDialog::highlightCommandList() const
{
    return m_commandList->isChecked();
}

bool HighlightingDialog::highlightVariablesList() const
{
    return m_variablesList->isChecked();
}

void HighlightingDialog::setSwitches(bool commandList, bool variablesList)
{
    m_commandList->setChecked(commandList);
    m_variablesList->setChecked(variablesList);
}

void HighlightingDialog::setColorChooser(const ColorBox::Chooser &chooser)
{
    m_foreground->setChooser(chooser);
    m_background->setChooser(chooser);
}

bool HighlightingDialog::selectEntry(const QString &caption)
{
    // Only an exact caption matches; with duplicates the first row is taken.
    const QList<QListWidgetItem *> items = m_entries->findItems(caption, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    m_entries->setCurrentItem(items.first());
    return true;
}

bool HighlightingDialog::execute(HighlighterAttributes &attributes, Color32 &background,
                                 Color32 &activeLine)
{
    start(attributes, background, activeLine);
    const bool accepted = exec() == QDialog::Accepted;
    finish(accepted, attributes, background, activeLine);
    return accepted;
}

void HighlightingDialog::start(const HighlighterAttributes &attributes, Color32 background,
                               Color32 activeLine)
{
    // A fresh copy for each showing; the caller's attributes stay untouched until finish accepts.
    m_working = std::make_unique<HighlighterAttributes>();
    m_working->assign(attributes);
    m_work = {m_working.get(), background, activeLine};
    // The lexer paints from the working copy, so every change to it shows in the preview.
    m_preview->setLexer(new ScriptLexer(m_working.get(), m_preview));
    showPreviewColors();
    // The boxes are filled only now, when m_work.attributes is set; before that showEntry returns
    // at once.
    showEntry();
}

void HighlightingDialog::finish(bool accepted, HighlighterAttributes &attributes,
                                Color32 &background, Color32 &activeLine)
{
    // Guarded so that finish without a working copy changes nothing for the caller.
    if (accepted && m_working) {
        attributes.assign(*m_working);
        background = m_work.background;
        activeLine = m_work.activeLine;
    }
    // The lexer is detached and deleted before the working copy it reads is reset, so the preview
    // never paints from freed attributes.
    QsciLexer *lexer = m_preview->lexer();
    m_preview->setLexer(nullptr);
    delete lexer;
    m_work.attributes = nullptr;
    m_working.reset();
}

void HighlightingDialog::showPreviewColors()
{
    EditorOptions options = m_preview->options();
    // applyOptions and setActiveLineColor are called only when a value differs; applyToAttribute
    // calls this after every box change.
    if (options.color != m_work.background) {
        options.color = m_work.background;
        m_preview->applyOptions(options);
    }
    if (m_preview->activeLineColor() != m_work.activeLine)
        m_preview->setActiveLineColor(m_work.activeLine);
}

void HighlightingDialog::showEntry()
{
    // Outside execute there is no working copy; the boxes keep what they show.
    if (!m_work.attributes)
        return;
    const HighlightBoxes boxes = boxesForEntry(m_work, m_entries->currentRow());
    m_foreground->setSelected(boxes.foreground);
    m_background->setSelected(boxes.background);
    // In this order, each box that changes applying what the boxes show.
    m_bold->setChecked(boxes.style & FontStyle::Bold);
    m_italic->setChecked(boxes.style & FontStyle::Italic);
    m_underline->setChecked(boxes.style & FontStyle::Underline);
    // The hex fields follow the boxes just set, foreground then background.
    showHex(0);
    showHex(1);
}

void HighlightingDialog::showHex(int group)
{
    const Color32 value = (group == 0 ? m_foreground : m_background)->selected();
    const HexTriple hex = hexFromColor(drawnValue(value));
    for (int c = 0; c < 3; ++c)
        m_hex[std::size_t(group)][std::size_t(c)]->setText(hex[std::size_t(c)]);
}

void HighlightingDialog::applyToAttribute()
{
    // currentRow is -1 when the list has no current row; nothing is written then.
    if (!m_work.attributes || m_entries->currentRow() < 0)
        return;
    applyBoxesToEntry(m_work, m_entries->currentRow(), m_foreground->selected(),
                      m_background->selected(), m_bold->isChecked(), m_italic->isChecked(),
                      m_underline->isChecked());
    // applyBoxesToEntry gets all of m_work, so its background and active-line colours are pushed
    // to the preview as well.
    showPreviewColors();
}

void HighlightingDialog::applyHexEdits()
{
    for (int group = 0; group < 2; ++group) {
        ColorBox *box = group == 0 ? m_foreground : m_background;
        HexTriple hex;
        for (int c = 0; c < 3; ++c)
            hex[std::size_t(c)] = m_hex[std::size_t(group)][std::size_t(c)]->text();
        // The box's current value is passed along; when colorFromHex gives nullopt the box keeps
        // its colour.
        if (const std::optional<Color32> value = colorFromHex(hex, box->selected()))
            box->setSelected(*value);
    }
}

void HighlightingDialog::leaveHexEdit()
{
    // Only the hex edits are connected here; any other sender is ignored.
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    // The text is padded before both groups are parsed, so a single digit still gives a full
    // channel.
    edit->setText(padHex(edit->text()));
    applyHexEdits();
    applyToAttribute();
}

bool HighlightingDialog::eventFilter(QObject *watched, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Only key presses on line edits are handled; all other events take the base class's way.
    if (!edit || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto *ke = static_cast<QKeyEvent *>(e);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        // The box is left as with the mouse; the dialog stays open.
        edit->setText(padHex(edit->text()));
        applyHexEdits();
        applyToAttribute();
        // Consumed, so the key never reaches the default OK button.
        return true;
    }
    // Moving and leaving keep their usual work; every other key goes through the overtype rule.
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_Left
        || ke->key() == Qt::Key_Right || ke->key() == Qt::Key_Home || ke->key() == Qt::Key_End
        || ke->key() == Qt::Key_Escape || (ke->modifiers() & Qt::ControlModifier))
        return QDialog::eventFilter(watched, e);
    // Backspace becomes '\b'; a key with no text or more than one character becomes a null QChar
    // for typeHexKey.
    const QChar key = ke->key() == Qt::Key_Backspace
        ? QChar(u'\b')
        : (ke->text().size() == 1 ? ke->text().at(0) : QChar());
    // The selection start is -1 when nothing is selected, next to the selected length.
    HexEditState state {edit->text(), edit->cursorPosition(),
                        edit->hasSelectedText() ? edit->selectionStart() : -1,
                        int(edit->selectedText().size())};
    // When typeHexKey gives nullopt the text stays as it is; the key is consumed either way, so
    // only typeHexKey's result ever changes the edit.
    if (const std::optional<HexEditState> next = typeHexKey(state, key)) {
        edit->setText(next->text);
        edit->setCursorPosition(next->cursor);
    }
    return true;
}

void HighlightingDialog::saveScheme()
{
    if (!m_working)
        return;
    const QString path
        = m_prompts.saveFileName(this, kSchemeFilter, QStringLiteral("ini"), m_folder);
    // An empty path means the prompt was cancelled.
    if (path.isEmpty())
        return;
    // Only IniWriteError is caught and shown; the working copy is left as it was.
    try {
        m_working->saveToFile(path);
    } catch (const IniWriteError &e) {
        m_prompts.showError(this, e.message());
    }
}

void HighlightingDialog::loadScheme()
{
    if (!m_working)
        return;
    const QString path = m_prompts.openFileName(this, kSchemeFilter, m_folder);
    if (path.isEmpty())
        return;
    // A FIFO, a device or a file too large is refused before it is read, and the user is told
    // why nothing changed.
    ReadRefusal refusal;
    const IniDocument scheme = IniFile(path).read(refusal);
    // On refusal the working copy stays as it was.
    if (refusal.refused()) {
        m_prompts.showError(
            this, QStringLiteral("Cannot open file \"%1\". %2").arg(path, refusal.reason));
        return;
    }
    // Loaded into the working copy only; the caller's attributes change only if the dialog then
    // ends with OK.
    m_working->loadFrom(scheme);
    // The boxes show what was loaded, so a later change does not write the old values back.
    showEntry();
}

} // namespace quillon
