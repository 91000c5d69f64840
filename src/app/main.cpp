#include "app/Application.h"
#include "app/Program.h"
#include "widgets/Prompts.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    quillon::Application app(argc, argv);
    // The name alone: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Quillon"));

    quillon::WidgetPrompts prompts;
    app.setPrompts(&prompts);
    quillon::ProgramSetup setup;
    setup.arguments = QApplication::arguments().mid(1);
    setup.currentFolder = QDir::currentPath();
    setup.prompts = &prompts;
    return quillon::runProgram(setup);
}
