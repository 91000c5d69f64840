#pragma once

#include <QMainWindow>

namespace quillon {

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace quillon
