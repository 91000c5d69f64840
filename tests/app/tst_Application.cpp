#include "app/Application.h"

#include "app/Program.h"
#include "base/Error.h"
#include "editor/ScriptEditor.h"
#include "main/MainWindow.h"

#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quillon;

// An error that nothing caught, thrown from inside the event loop, ends only its event: it is
// shown, and the program goes on to its close, which asks about the unsaved document as ever.
TEST(Application, AnErrorNothingCaughtIsShownAndTheProgramGoesOnToItsClose)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tst_app_errors";
    char *argv[] = {name, nullptr};
    Application app(argc, argv);
    ScriptedPrompts prompts;
    app.setPrompts(&prompts);

    QTemporaryDir dir;
    ProgramSetup s;
    s.currentFolder = dir.path();
    s.prompts = &prompts;
    s.instanceNames = SingleInstanceNames::inFolder(dir.filePath(QStringLiteral("run")));
    s.settingsPaths = SettingsPaths::inFolder(dir.path());
    prompts.replies = {Prompts::Answer::No};
    s.runLoop = [](MainWindow &w) {
        w.editor()->replaceLine(0, QStringLiteral("log eax"));
        QTimer::singleShot(0, [] { throw std::runtime_error("out of luck"); });
        QTimer::singleShot(20, &w, [] { throw Error(QStringLiteral("Refused.")); });
        QTimer::singleShot(40, &w, [&w] { w.close(); });
        return QApplication::exec();
    };
    EXPECT_EQ(runProgram(s), 0);
    EXPECT_EQ(prompts.asked,
              QStringList({"error: out of luck", "error: Refused.", "Save changes to Untitled1?"}));
}
