#include "widgets/HotKeyEdit.h"

#include "platform/KeyCodes.h"

#include <QKeyEvent>

namespace quillon {

HotKeyEdit::HotKeyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true); // no caret edits: the text is always the name of the combination
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void HotKeyEdit::setShortCut(ShortCut value)
{
    m_shortCut = value;
    setText(value == 0 ? QString() : shortCutToText(value));
}

bool HotKeyEdit::event(QEvent *e)
{
    // Every key is the box's while it has the focus: no shortcut of the window runs, and Tab
    // with a modifier other than Shift is a combination too.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const bool plainTab = (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (!plainTab) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void HotKeyEdit::keyPressEvent(QKeyEvent *e)
{
    const VirtualKey key = virtualKeyFromEvent(*e);
    e->accept();
    if (key.vk == 0 || isModifierKey(key.vk))
        return;
    const ShortCut value = shortCutFromVirtualKey(key);
    if (value == m_shortCut)
        return;
    setShortCut(value);
    emit shortCutChanged(value);
}

} // namespace quillon
