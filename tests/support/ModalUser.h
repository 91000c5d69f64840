#pragma once

// Plays the user at the modal boxes and dialogs a call opens: once one is the active window with
// the focus inside it, answer(modal, focus) runs from a timer of its own, so that a box it brings
// up in turn is answered as well. Keys sent to focus arrive as a user's do. A window still open
// when the time is up is rejected, so a test whose box never goes fails instead of hanging.
//     ModalUser user([](QWidget *, QWidget *focus) { QTest::keyClick(focus, Qt::Key_Return); });
//     tabs.save();
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace quillon {

class ModalUser
{
public:
    using Answer = std::function<void(QWidget *modal, QWidget *focus)>;

    explicit ModalUser(Answer answer, int milliseconds = 10000)
        : m_answer(std::move(answer))
        , m_deadline(milliseconds)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(10);
    }
    ModalUser(const ModalUser &) = delete;
    ModalUser &operator=(const ModalUser &) = delete;

    bool timedOut() const { return m_timedOut; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_busy || !modal || !modal->isVisible())
            return;
        if (m_deadline.hasExpired()) {
            m_timedOut = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        // The window manager makes the new window the active one.
        const QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != modal) {
            modal->activateWindow();
            return;
        }
        m_busy = true;
        QTimer::singleShot(0, [this, modal = QPointer<QWidget>(modal)] {
            m_busy = false;
            QWidget *focus = QApplication::focusWidget();
            if (modal && focus && focus->window() == modal)
                m_answer(modal, focus);
        });
    }

    Answer m_answer;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    bool m_busy = false;
    bool m_timedOut = false;
};

} // namespace quillon
