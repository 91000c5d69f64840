#include "main/MainWindow.h"

namespace quillon {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Untitled1 - Quillon by Marvane"));
    resize(900, 650);
}

} // namespace quillon
