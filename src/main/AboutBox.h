#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillon {

// The About box: the program's name and version over its picture, the author, and OK.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_ok; }

    // The program's own images, drawn in code: a 48 x 48 mark and a 306 x 306 picture.
    static QPixmap markImage();
    static QPixmap pictureImage();

private:
    QPushButton *m_ok = nullptr;
};

} // namespace quillon
