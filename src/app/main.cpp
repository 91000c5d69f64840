#include "main/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    quillon::MainWindow window;
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty())
        window.openFile(args.first());
    window.show();
    return QApplication::exec();
}
