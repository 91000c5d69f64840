#include "main/ToolWindows.h"

#include "commands/ToolEditorWindow.h"

namespace quillon {

ToolWindow toolEditorWindow(ActionName action,
                            std::function<ToolEditorWindow *(QWidget &main)> make)
{
    return {
        .action = action,
        .make =
            [make = std::move(make)](QWidget &main) {
                ToolEditorWindow *window = make(main);
                QObject::connect(window, &ToolEditorWindow::closed, &main, &QWidget::show);
                return window;
            },
        .show = [](QWidget &window) { static_cast<ToolEditorWindow &>(window).showEditor(); },
        .closeForProgramEnd =
            [](QWidget &window) {
                return static_cast<ToolEditorWindow &>(window).closeForProgramEnd();
            },
    };
}

ToolWindows::ToolWindows(std::vector<ToolWindow> list)
    : m_list(std::move(list))
{ }

ToolWindows::~ToolWindows() = default;

void ToolWindows::make(QWidget &main, const ActionTable &actions)
{
    for (const ToolWindow &entry : m_list) {
        QWidget *window = entry.make(main);
        m_made.emplace_back(window);
        actions.bind(
            entry.action, [show = entry.show, window] { show(*window); }, window);
    }
}

bool ToolWindows::closeForProgramEnd()
{
    for (size_t i = 0; i < m_made.size(); ++i) {
        QWidget *window = m_made[i];
        const auto &close = m_list[i].closeForProgramEnd;
        if (window && close && window->isVisible() && !close(*window))
            return false;
    }
    return true;
}

void ToolWindows::destroy()
{
    for (const QPointer<QWidget> &made : m_made)
        delete made.data();
    m_made.clear();
}

} // namespace quillon
