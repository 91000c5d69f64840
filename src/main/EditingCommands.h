#pragma once

#include "editor/MacroRecorder.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

namespace quillon {

class ActionTable;
class Prompts;
class ScriptEditor;
struct EditorKeyDown;

// The main window's commands that work on the script editor beyond plain typing: the ten
// numbered bookmarks, lower and upper case of the selection, going to a line, recording and
// playing a keystroke macro, and Ctrl+/ as a second key for toggling line comments. It takes
// over the bookmark, case, go-to-line and macro actions of the window's table and follows the
// editor's bookmark events.
class EditingCommands : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        ScriptEditor &editor; // the main window's script editor
        const ActionTable &actions; // the window's
        Prompts &prompts;
        QWidget &window; // the parent of the line number box
    };

    explicit EditingCommands(const Setup &setup);
    ~EditingCommands() override;

    // Removes mark n when it is on the caret line (false); else sets it at the caret, moving it
    // from any other line (true).
    bool toggleBookmark(int n);
    void lowerCase();
    void upperCase();
    // Asks for a line number and puts the caret in column 1 of that line, centred. An answer
    // that is not a whole number throws quillon::Error and the caret stays.
    void gotoLine();
    void recordMacro();
    void playMacro();

    MacroRecorder &recorder() { return m_recorder; }

private:
    void convertSelection(bool upper);
    void editorKeyDown(EditorKeyDown &event);
    void recorderStateChanged(MacroRecorder::State state);

    ScriptEditor &m_editor;
    const ActionTable &m_actions;
    Prompts &m_prompts;
    QWidget &m_window;
    MacroRecorder m_recorder;
};

} // namespace quillon
