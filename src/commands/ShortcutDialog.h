#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;

namespace quillon {

// The dialog that tells which script command simulates a keyboard shortcut of the debugger:
// while keys go down it shows the shortcut, the key's virtual-key name, code and description;
// when a key comes up it shows the command on a green panel, or "None" on a red one. It has no
// buttons and takes every key, Esc, Enter and Tab included; the title bar's close box closes
// it. It is made once and opened modally each time.
class ShortcutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShortcutDialog(QWidget &main);

    // Opens the dialog centred on the main window and returns when it is closed.
    void showModal();

    // The command panel is green: the last key released found a command.
    bool commandFound() const { return m_found; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public Q_SLOTS:
    void done(int result) override;

private:
    void keyDown(const QKeyEvent &key);
    void keyUp();
    void setFound(bool found);

    QWidget &m_main;
    bool m_found = false;
    QLabel *m_shortcut = nullptr;
    QLabel *m_keyName = nullptr;
    QLabel *m_hex = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QFrame *m_commandPanel = nullptr;
    QLabel *m_command = nullptr;
};

} // namespace quillon
