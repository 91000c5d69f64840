#pragma once

#include "base/SettingsValues.h"

#include <QLineEdit>

namespace quillon {

// Takes one key combination as a shortcut value: the next key pressed, with its modifiers, is
// the shortcut, shown by its name ("Ctrl+K"). Keys pressed alone, such as Shift, are not
// combinations. Tab and Shift+Tab without other modifiers still move the focus, so the box can
// be left from the keyboard; with Ctrl or Alt they are taken like any other key.
class HotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HotKeyEdit(QWidget *parent = nullptr);

    ShortCut shortCut() const { return m_shortCut; }
    void setShortCut(ShortCut value);

Q_SIGNALS:
    void shortCutChanged(quillon::ShortCut value);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    ShortCut m_shortCut = 0;
};

} // namespace quillon
