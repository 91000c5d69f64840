/*
 * Shows which script command simulates a keyboard shortcut and routes every key to the dialog
 * itself. event() accepts ShortcutOverride so no program shortcut fires, passes key presses to
 * keyDown, which fills the shortcut, key name, hex and description fields from describeKeyDown,
 * and passes real releases to keyUp, which looks the shown shortcut text up with
 * commandForShortcut. setFound paints the command panel green or red and records the result in
 * m_found. Every child widget has no focus, so the dialog keeps the keyboard. showEvent resets the
 * texts on each opening, and done turns the panel red when it closes.
 */
#include "commands/ShortcutDialog.h"

#include "commands/ShortcutLookup.h"
#include "platform/KeyCodes.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Panel colours chosen by setFound.
const QColor notFoundColor(0xFF, 0x00, 0x00);
const QColor foundColor(0x00, 0xFF, 0x00);

// Shown in every value field until a key is pressed, and as the command when no row matches.
QString none()
{
    return QStringLiteral("None");
}

// A read-only text that looks like part of the window and never takes the focus or the mouse,
// so that every key goes to the dialog.
QPlainTextEdit *flatText(QWidget *parent, const char *name)
{
    auto *text = new QPlainTextEdit(parent);
    text->setObjectName(QLatin1String(name));
    text->setReadOnly(true);
    // With no focus and no text interaction, clicks and keys never land in the text.
    text->setFocusPolicy(Qt::NoFocus);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setFrameShape(QFrame::NoFrame);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(1);
    QPalette flat = text->palette();
    // Painting the text's base with the window brush makes it blend into the dialog.
    flat.setBrush(QPalette::Base, flat.brush(QPalette::Window));
    text->setPalette(flat);
    return text;
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(none(), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

ShortcutDialog::ShortcutDialog(QWidget &main)
    : QDialog(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("fmShortcut"));
    setWindowTitle(QStringLiteral("Find Command by Shortcut"));
    setFixedSize(505, 273);

    auto *layout = new QVBoxLayout(this);
    auto *caption = flatText(this, "memoCaption");
    caption->setPlainText(
        QStringLiteral("Press an VellDbg keyboard shortcut to find out which script command (if "
                       "any) is used to simulate it.\n"
                       "E.g. Pressing CTRL+F9 (Execute till return) will return the command RTR"));
    // Room for three caption lines plus a small margin; the fixed height leaves the remaining
    // space to the group.
    caption->setFixedHeight(3 * caption->fontMetrics().lineSpacing() + 4);
    layout->addWidget(caption);

    auto *group = new QGroupBox(QStringLiteral("Key Info"), this);
    group->setObjectName(QStringLiteral("gbKeyInfo"));
    auto *rows = new QGridLayout(group);
    rows->setColumnStretch(1, 1);
    rows->addWidget(new QLabel(QStringLiteral("Keyboard Shortcut:"), group), 0, 0);
    m_shortcut = valueLabel(group, "lblShortcut");
    rows->addWidget(m_shortcut, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Virtual Key Code:"), group), 1, 0);
    m_keyName = valueLabel(group, "lblVKCode");
    rows->addWidget(m_keyName, 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("Hex Value:"), group), 2, 0);
    m_hex = valueLabel(group, "lblHex");
    rows->addWidget(m_hex, 2, 1);
    rows->addWidget(new QLabel(QStringLiteral("Description:"), group), 3, 0,
                    Qt::AlignLeft | Qt::AlignTop);
    m_description = flatText(group, "memoDesc");
    rows->addWidget(m_description, 3, 1);
    // The description row takes the group's extra height.
    rows->setRowStretch(3, 1);
    layout->addWidget(group, 1);

    m_commandPanel = new QFrame(this);
    m_commandPanel->setObjectName(QStringLiteral("pnlCommand"));
    // Without background filling, the Window colour that setFound sets would not be painted.
    m_commandPanel->setAutoFillBackground(true);
    auto *commandRow = new QHBoxLayout(m_commandPanel);
    commandRow->addWidget(new QLabel(QStringLiteral("Script Command:"), m_commandPanel));
    m_command = valueLabel(m_commandPanel, "lblCmd");
    commandRow->addWidget(m_command, 1);
    layout->addWidget(m_commandPanel);
    // The panel starts red before the first key.
    setFound(false);

    // Every child, labels and texts included, gets no focus, so Tab has nowhere to go and all keys
    // reach event().
    for (QWidget *child : findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

void ShortcutDialog::showModal()
{
    // Centres the dialog on the main window's frame.
    move(m_main.frameGeometry().center() - rect().center());
    // Blocks until the dialog is closed.
    exec();
}

bool ShortcutDialog::event(QEvent *event)
{
    // Every key is the user's shortcut: none may close the dialog, move the focus or run a
    // shortcut of the program.
    switch (event->type()) {
    // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to this widget instead of
    // triggering an action's shortcut.
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Returning true keeps QDialog from handling Esc or Enter, which would close it.
        keyDown(*static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease:
        // A held key repeats as releases and presses; only the real release counts.
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            keyUp();
        return true;
    default:
        return QDialog::event(event);
    }
}

void ShortcutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each opening starts afresh; the panel turned red when the dialog last closed.
    m_shortcut->setText(none());
    m_keyName->setText(none());
    m_hex->setText(none());
    m_command->setText(none());
    m_description->clear();
}

void ShortcutDialog::done(int result)
{
    // Whichever way the dialog closes, m_found is cleared and the panel is red for the next
    // opening.
    setFound(false);
    QDialog::done(result);
}

void ShortcutDialog::keyDown(const QKeyEvent &key)
{
    // A key Qt knows only by its symbol (AltGr layouts, dead keys) comes back without the
    // modifiers held with it.
    const VirtualKey vk = virtualKeyFromEvent(key);
    // A modifier bit set either by the key mapping or by Qt's modifiers counts as held.
    const quint8 modifiers = vk.shift | shiftByteFromModifiers(key.modifiers());
    const ShortcutKeyTexts texts = describeKeyDown(VirtualKeyTable::builtIn(), vk.vk, modifiers);
    m_shortcut->setText(texts.shortcut);
    m_keyName->setText(texts.keyName);
    m_hex->setText(texts.hex);
    // Description lines are joined with CR LF; turning each into LF keeps stray CRs out of the
    // text.
    m_description->setPlainText(
        QString(texts.description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void ShortcutDialog::keyUp()
{
    // The release looks up what the last press displayed, so pressing Ctrl+F9 shows "CTRL+F9" and
    // releasing finds RTR.
    const std::optional<QString> command = commandForShortcut(m_shortcut->text());
    m_command->setText(command.value_or(none()));
    setFound(command.has_value());
}

void ShortcutDialog::setFound(bool found)
{
    m_found = found;
    QPalette palette = m_commandPanel->palette();
    palette.setColor(QPalette::Window, found ? foundColor : notFoundColor);
    // Black text on both colours.
    palette.setColor(QPalette::WindowText, Qt::black);
    m_commandPanel->setPalette(palette);
}

} // namespace quillon
