#include "editor/ScrollHint.h"

#include "editor/ScriptEditor.h"

#include <QCursor>
#include <QLabel>
#include <QScrollBar>

namespace quillon {

namespace {

// From the right edge of the text area to the note, and from its top edge when the note stays.
constexpr int kRightGap = 4;
constexpr int kTopGap = 10;

} // namespace

ScrollHint::ScrollHint(ScriptEditor &editor)
    : QObject(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("ScrollHint"));
    QScrollBar *bar = editor.verticalScrollBar();
    connect(bar, &QScrollBar::sliderMoved, this, &ScrollHint::show);
    connect(bar, &QScrollBar::sliderPressed, this, [this, bar] { show(bar->sliderPosition()); });
    connect(bar, &QScrollBar::sliderReleased, this, &ScrollHint::hide);
}

ScrollHint::~ScrollHint()
{
    delete m_label;
}

QLabel *ScrollHint::shown() const
{
    return m_label && m_label->isVisible() ? m_label.data() : nullptr;
}

void ScrollHint::show(int firstVisibleLine)
{
    const EditorOptions &options = m_editor.options();
    if (!options.has(EditorOption::ShowScrollHint)) {
        hide();
        return;
    }
    if (!m_label) {
        // A window of its own, as a tool tip is, so that it may stand over the scroll bar.
        m_label = new QLabel(&m_editor, Qt::ToolTip | Qt::FramelessWindowHint);
        m_label->setObjectName(QStringLiteral("ScrollHintLabel"));
        m_label->setForegroundRole(QPalette::ToolTipText);
        m_label->setBackgroundRole(QPalette::ToolTipBase);
        m_label->setAutoFillBackground(true);
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setMargin(2);
    }
    // The scroll bar counts lines as shown (a wrapped line counts each of its rows); the note
    // names the line of the text.
    const long line = m_editor.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                             static_cast<unsigned long>(firstVisibleLine));
    m_label->setText(QStringLiteral("Top Line: %1").arg(line + 1));
    m_label->adjustSize();
    const QWidget *area = m_editor.viewport();
    const QPoint topRight = area->mapToGlobal(QPoint(area->width(), 0));
    const int y = options.has(EditorOption::ScrollHintFollows)
        ? QCursor::pos().y() - m_label->height() / 2
        : topRight.y() + kTopGap;
    m_label->move(topRight.x() - m_label->width() - kRightGap, y);
    m_label->show();
    m_label->raise();
}

void ScrollHint::hide()
{
    if (m_label)
        m_label->hide();
}

} // namespace quillon
