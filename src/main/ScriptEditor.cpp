/*
 * Puts a KeyDispatcher in front of QsciScintilla's key handling: the dispatcher decides which
 * shortcut overrides the editor claims and which key presses it consumes.
 */
#include "main/ScriptEditor.h"

#include "main/KeyDispatcher.h"

#include <QKeyEvent>

namespace quillon {

ScriptEditor::ScriptEditor(QWidget *parent)
    : QsciScintilla(parent)
    , m_keys(std::make_unique<KeyDispatcher>(*this))
{
}

ScriptEditor::~ScriptEditor() = default;

bool ScriptEditor::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (m_keys->acceptsShortcutOverride(ke))
            ke->accept();
        else
            ke->ignore();
        // The override is handled here either way; accepting it makes Qt deliver the key as a key
        // press rather than fire a shortcut.
        return true;
    }
    return QsciScintilla::event(e);
}

void ScriptEditor::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys->handleKeyPress(e))
        QsciScintilla::keyPressEvent(e);
}

} // namespace quillon
