#pragma once

#include "tools/HandleFinderTexts.h"
#include "widgets/ActionTable.h"

#include <QWidget>

#include <memory>
#include <span>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace quillon {

class Prompts;
class WindowSystem;

// The handle finder's actions by name.
namespace handleFinderActions {

// The picture button beside the command: the command onto the clipboard.
inline constexpr ActionName copyToClipboard {"CopyToClipboard1"};

std::span<const ActionEntry> table();

} // namespace handleFinderActions

// The tool window that names the window under the mouse: the user presses the left button on
// its background and drags over any window on the screen; the finder shows that window's
// handle, class, text and rectangles and the HANDLE command that finds it from its top-level
// window. It is made once and lives as long as the main window; closing only hides it, and the
// next showing has the values it last had.
class HandleFinder : public QWidget
{
    Q_OBJECT

public:
    // main: the window the finder opens centred on, and brings back to the front when it
    // closes. The window system answers the finder's questions about the screen.
    HandleFinder(QWidget &main, Prompts &prompts, std::unique_ptr<WindowSystem> windows);
    ~HandleFinder() override;

    // Shows the finder (centred on the main window when it was hidden) and brings it to the
    // front.
    void showFinder();

    const ActionTable &actionTable() const { return *m_actions; }
    // Empty while windows can be inspected; otherwise the reason the finder shows instead of its
    // instructions. Asked of the window system each time the finder is shown.
    const QString &unavailableReason() const { return m_unavailable; }
    // The texts of the last window inspected.
    const HandleFinderTexts &texts() const { return m_texts; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLayout();
    void inspect();
    void showTexts();
    void setCrossCursor(bool on);
    void setStayOnTop(bool on);
    void copyCommand();

    QWidget &m_main;
    std::unique_ptr<WindowSystem> m_windows;
    std::unique_ptr<ActionTable> m_actions;
    QString m_unavailable;
    HandleFinderTexts m_texts;
    bool m_cross = false; // the application shows the cross cursor for the drag
    bool m_shownBefore = false;

    QPlainTextEdit *m_info = nullptr;
    QLineEdit *m_handle = nullptr;
    QLineEdit *m_class = nullptr;
    QLineEdit *m_text = nullptr;
    QLineEdit *m_command = nullptr;
    QCheckBox *m_stayOnTop = nullptr;
    QToolButton *m_copy = nullptr;
    QLabel *m_screenTopLeft = nullptr;
    QLabel *m_screenBottomRight = nullptr;
    QLabel *m_clientTopLeft = nullptr;
    QLabel *m_clientBottomRight = nullptr;
};

} // namespace quillon
