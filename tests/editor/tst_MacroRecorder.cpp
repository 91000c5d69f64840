#include "editor/KeyDispatcher.h"
#include "editor/MacroRecorder.h"
#include "editor/ScriptEditor.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

using State = MacroRecorder::State;

QList<State> states(const QSignalSpy &spy)
{
    QList<State> result;
    for (const QList<QVariant> &args : spy)
        result.append(args.at(0).value<State>());
    return result;
}

} // namespace

TEST(MacroRecorder, RecordsTypingAndCommandsAndReplaysThemAsOneUndoStep)
{
    ScriptEditor editor;
    ScriptEditor other;
    MacroRecorder recorder;
    QSignalSpy spy(&recorder, &MacroRecorder::stateChanged);
    editor.setAllText("one\r\ntwo");
    other.setAllText("one\r\ntwo");
    editor.setCaretXY({4, 1});

    recorder.recordMacro(editor);
    EXPECT_EQ(recorder.state(), State::Recording);
    recorder.recordMacro(editor); // already recording: nothing changes
    QTest::keyClicks(&editor, "ab");
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ControlModifier); // word left
    QTest::keyClick(&editor, Qt::Key_Return);
    other.keys().execute(EditorCommand::DeleteLine); // another editor's commands are not recorded
    QTest::keyClicks(&editor, "c");
    recorder.stop();
    EXPECT_EQ(editor.allText(), "\r\nconeab\r\ntwo");
    EXPECT_EQ(other.allText(), "two");
    EXPECT_EQ(recorder.state(), State::Stopped);
    EXPECT_FALSE(recorder.isEmpty());
    QTest::keyClicks(&editor, "z"); // after stop: not recorded

    other.setAllText("xy\r\nend");
    other.setCaretXY({4, 2});
    recorder.playbackMacro(other);
    EXPECT_EQ(other.allText(), "xy\r\n\r\ncendab");
    EXPECT_EQ(other.caretXY(), QPoint(2, 3));
    other.keys().execute(EditorCommand::Undo);
    EXPECT_EQ(other.allText(), "xy\r\nend");

    // Playing it again into the recording editor; the recorder records nothing meanwhile.
    editor.setAllText("q");
    editor.setCaretXY({2, 1});
    recorder.playbackMacro(editor);
    EXPECT_EQ(editor.allText(), "\r\ncqab");

    EXPECT_EQ(states(spy),
              (QList<State> {State::Recording, State::Stopped, State::Playing, State::Stopped,
                             State::Playing, State::Stopped}));
}

TEST(MacroRecorder, KeysDuringPlaybackAreNotRecordedAndANewRecordingReplacesTheMacro)
{
    ScriptEditor editor;
    MacroRecorder recorder;
    editor.setAllText("");

    // A key-down handler that types while the macro plays: what it types is not recorded.
    recorder.recordMacro(editor);
    QTest::keyClicks(&editor, "a");
    recorder.stop();
    bool typing = false;
    QObject::connect(&recorder, &MacroRecorder::stateChanged, [&](State state) {
        if (state == State::Playing && !typing) {
            typing = true;
            QTest::keyClicks(&editor, "k");
        }
    });
    recorder.playbackMacro(editor);
    EXPECT_EQ(editor.allText(), "aka");
    editor.setAllText("");
    recorder.playbackMacro(editor);
    EXPECT_EQ(editor.allText(), "a");

    // Playing back does nothing while recording; a new recording replaces the macro.
    recorder.recordMacro(editor);
    recorder.playbackMacro(editor);
    EXPECT_EQ(recorder.state(), State::Recording);
    QTest::keyClicks(&editor, "b");
    recorder.stop();
    editor.setAllText("");
    recorder.playbackMacro(editor);
    EXPECT_EQ(editor.allText(), "b");

    // An empty macro plays nothing; a recorder gone while recording leaves the editor alone.
    MacroRecorder empty;
    QSignalSpy emptySpy(&empty, &MacroRecorder::stateChanged);
    empty.playbackMacro(editor);
    EXPECT_EQ(emptySpy.count(), 0);
    auto *gone = new MacroRecorder;
    gone->recordMacro(editor);
    delete gone;
    QTest::keyClicks(&editor, "c");
    EXPECT_EQ(editor.keys().recorder(), nullptr);
    EXPECT_EQ(editor.allText(), "bc");
}
