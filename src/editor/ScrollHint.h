#pragma once

#include <QObject>
#include <QPointer>

class QLabel;

namespace quillon {

class ScriptEditor;

// While the vertical scroll bar's thumb is dragged (with EditorOption::ShowScrollHint), a small
// note beside the scroll bar names the line that will stand at the top: at the top of the
// editor, or at the pointer's height with EditorOption::ScrollHintFollows. The options are read
// as each drag starts and moves, so a change applies at the next drag.
class ScrollHint : public QObject
{
    Q_OBJECT

public:
    explicit ScrollHint(ScriptEditor &editor);
    ~ScrollHint() override;

    // The note, while it is shown; null otherwise.
    QLabel *shown() const;

private:
    void show(int firstVisibleLine);
    void hide();

    ScriptEditor &m_editor;
    QPointer<QLabel> m_label;
};

} // namespace quillon
