#include "tools/HandleFinder.h"

#include "platform/WindowSystem.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillon {

namespace handleFinderActions {

namespace {

constexpr ActionEntry entries[] = {
    {copyToClipboard, "Copy To Clipboard", ActionEntry::noKey, "Copy To Clipboard"},
};

} // namespace

std::span<const ActionEntry> table()
{
    return entries;
}

} // namespace handleFinderActions

namespace {

constexpr int ClientWidth = 408;
constexpr int ClientHeight = 276;
// The captions of the rows end here, just left of the boxes at 115, whatever the width of the
// font that stands in for Tahoma.
constexpr int CaptionRight = 110;
constexpr int BoxLeft = 115;
// The words "Top Left" and "Bottom Right" end under one another at least here; the
// coordinates follow them once the mouse has moved.
constexpr int CornerWordRight = 177;

const QString instructions = QStringLiteral(
    "Click anywhere on the form and drag over a control to display its associated \n"
    "values and Handle command.\n"
    "NOTE: The Handle command only supports first level child components.");

QLabel *caption(QWidget *parent, const char *name, const QString &text, int top, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int left = std::max(2, CaptionRight - label->sizeHint().width());
    label->setGeometry(left, top, CaptionRight - left, label->fontMetrics().height());
    return label;
}

QLineEdit *box(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
    // On X11 a window of its own, as a control of a native program is, so that the finder
    // finds its boxes as first-level children of its own window. Without the application flag
    // Qt would make every sibling a window too, and through the finder every widget of the main
    // window; nothing else in the program has a window of its own.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        edit->setAttribute(Qt::WA_NativeWindow);
    }
    return edit;
}

} // namespace

HandleFinder::HandleFinder(QWidget &main, Prompts &prompts, std::unique_ptr<WindowSystem> windows)
    // A fixed dialog: a title and a close box, no minimise or maximise.
    : QWidget(&main,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowStaysOnTopHint)
    , m_main(main)
    , m_windows(std::move(windows))
{
    setObjectName(QStringLiteral("fmHandleFinder"));
    setWindowTitle(QStringLiteral("Handle Finder"));
    // The layout is measured for Tahoma; where it is missing, a font of about its width stands
    // in rather than the wider default sans-serif.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans")});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    // Moves without a button restore the cursor; moves with it inspect.
    setMouseTracking(true);

    m_actions = std::make_unique<ActionTable>(*this, prompts, handleFinderActions::table(),
                                              ActionTable::Images::ByName,
                                              ActionTable::Placement::InLayouts);
    m_actions->bind(handleFinderActions::copyToClipboard, [this] { copyCommand(); });
    createLayout();
    m_actions->requireHandlers();
}

HandleFinder::~HandleFinder()
{
    setCrossCursor(false);
}

void HandleFinder::createLayout()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlInfo"));
    panel->setGeometry(8, 8, 392, 47);
    // The instructions are part of the form: a press on them starts the drag like anywhere else
    // and selects nothing.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_info = new QPlainTextEdit(panel);
    m_info->setObjectName(QStringLiteral("memoInfo"));
    m_info->setReadOnly(true);
    m_info->setFocusPolicy(Qt::NoFocus);
    m_info->setFrameShape(QFrame::NoFrame);
    m_info->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_info->document()->setDocumentMargin(1);
    QPalette flat = m_info->palette();
    flat.setBrush(QPalette::Base, flat.brush(QPalette::Window));
    m_info->setPalette(flat);
    m_info->setPlainText(instructions);
    panelLayout->addWidget(m_info);

    caption(this, "lblHandle", QStringLiteral("Handle:"), 72);
    m_handle = box(this, "edtHandle", QRect(BoxLeft, 69, 62, 21));
    m_stayOnTop = new QCheckBox(QStringLiteral("Stay On Top"), this);
    m_stayOnTop->setObjectName(QStringLiteral("cbStayOnTop"));
    m_stayOnTop->setChecked(true);
    m_stayOnTop->setGeometry(188, 71, std::max(75, m_stayOnTop->sizeHint().width()), 17);
    connect(m_stayOnTop, &QCheckBox::toggled, this, [this](bool on) { setStayOnTop(on); });

    caption(this, "lblClass", QStringLiteral("ClassName:"), 107);
    m_class = box(this, "edtClass", QRect(BoxLeft, 104, 254, 21));
    caption(this, "lblText", QStringLiteral("Text:"), 142);
    m_text = box(this, "edtText", QRect(BoxLeft, 139, 254, 21));

    // The corner words of a pair end under one another; their coordinates follow them later.
    const QFontMetrics metrics(font());
    const QString topLeft = QStringLiteral("Top Left");
    const QString bottomRight = QStringLiteral("Bottom Right");
    const int wordRight
        = std::max(CornerWordRight, BoxLeft + metrics.horizontalAdvance(bottomRight));
    const auto corner = [&](const char *name, const QString &word, int top) {
        auto *label = new QLabel(word, this);
        label->setObjectName(QLatin1String(name));
        const int left = wordRight - metrics.horizontalAdvance(word);
        label->setGeometry(left, top, ClientWidth - 8 - left, metrics.height());
        return label;
    };
    caption(this, "lblScreenRect", QStringLiteral("Screen Position:"), 177);
    m_screenTopLeft = corner("lblTopLeft", topLeft, 169);
    m_screenBottomRight = corner("lblBottomRight", bottomRight, 185);
    caption(this, "lblClientRect", QStringLiteral("Client Position:"), 212);
    m_clientTopLeft = corner("lblTopLeft2", topLeft, 204);
    m_clientBottomRight = corner("lblBottomRight2", bottomRight, 220);

    caption(this, "lblCommand", QStringLiteral("Handle Command:"), 248, true);
    m_command = box(this, "edtCommand", QRect(BoxLeft, 245, 254, 21));
    m_copy = new QToolButton(this);
    m_copy->setObjectName(QStringLiteral("bitbtnCopy"));
    m_copy->setDefaultAction(&(*m_actions)[handleFinderActions::copyToClipboard]);
    m_copy->setIconSize(QSize(16, 16));
    // The picture alone, whatever the desktop's style would show on a tool button.
    m_copy->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_copy->setGeometry(375, 243, 25, 25);

    for (QLineEdit *edit : {m_handle, m_class, m_text, m_command})
        edit->installEventFilter(this);
    setTabOrder(m_handle, m_class);
    setTabOrder(m_class, m_text);
    setTabOrder(m_text, m_command);
    setTabOrder(m_command, m_copy);
    setTabOrder(m_copy, m_stayOnTop);
}

void HandleFinder::showFinder()
{
    if (!isVisible())
        move(m_main.frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void HandleFinder::mousePressEvent(QMouseEvent *event)
{
    // Taking the press keeps the mouse with the finder until the button is released, wherever
    // the mouse goes.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void HandleFinder::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        setCrossCursor(false);
        return;
    }
    if (!m_unavailable.isEmpty())
        return;
    setCrossCursor(true);
    inspect();
}

void HandleFinder::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag may end over another program's window, and the finder would not see a move
    // without the button until the mouse came back.
    if (event->button() == Qt::LeftButton)
        setCrossCursor(false);
    QWidget::mouseReleaseEvent(event);
}

void HandleFinder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_unavailable = m_windows->unavailableReason();
    m_info->setPlainText(m_unavailable.isEmpty() ? instructions : m_unavailable);
    if (!m_shownBefore) {
        m_shownBefore = true;
        m_command->setFocus();
    }
}

void HandleFinder::hideEvent(QHideEvent *event)
{
    setCrossCursor(false);
    QWidget::hideEvent(event);
}

void HandleFinder::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_main.show();
    m_main.raise();
    m_main.activateWindow();
}

bool HandleFinder::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+A selects the whole box whatever other modifiers are held.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            if (type == QEvent::ShortcutOverride) {
                event->accept();
            } else if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                edit->selectAll();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HandleFinder::inspect()
{
    const std::optional<WindowFacts> facts = m_windows->windowUnderPointer();
    // A window that went away while it was asked about leaves the last values standing.
    if (!facts)
        return;
    m_texts = handleFinderTexts(*facts);
    showTexts();
}

void HandleFinder::showTexts()
{
    const auto set = [](QLineEdit *edit, const QString &text) {
        edit->setText(text);
        edit->setCursorPosition(0);
    };
    set(m_handle, m_texts.handle);
    set(m_class, m_texts.className);
    set(m_text, m_texts.text);
    set(m_command, m_texts.command);
    m_screenTopLeft->setText(m_texts.screenTopLeft);
    m_screenBottomRight->setText(m_texts.screenBottomRight);
    m_clientTopLeft->setText(m_texts.clientTopLeft);
    m_clientBottomRight->setText(m_texts.clientBottomRight);
}

void HandleFinder::setCrossCursor(bool on)
{
    if (on == m_cross)
        return;
    m_cross = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void HandleFinder::setStayOnTop(bool on)
{
    // Changing the flag hides a shown window; it comes back where it was.
    const bool shown = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        move(at);
        show();
    }
}

void HandleFinder::copyCommand()
{
    m_command->selectAll();
    m_command->copy();
    m_command->setFocus();
}

} // namespace quillon
