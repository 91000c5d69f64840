#include "widgets/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace quillon {

namespace {

QString boxTitle()
{
    return QApplication::applicationName();
}

// A save dialog that refuses a file in a folder that does not exist, and stays open for another
// choice: such a file could not be created.
class SaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        // A dialog of the desktop has already closed with its own rules; only ours can stay.
        const bool ours = !testAttribute(Qt::WA_DontShowOnScreen);
        const QStringList files = selectedFiles();
        if (ours && !files.isEmpty()) {
            const QFileInfo file(files.first());
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                QMessageBox::warning(
                    this, windowTitle().isEmpty() ? boxTitle() : windowTitle(),
                    QStringLiteral("%1\nThe folder does not exist. Check the path and try again.")
                        .arg(QDir::toNativeSeparators(file.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

Prompts::Answer WidgetPrompts::askYesNoCancel(QWidget *parent, const QString &text)
{
    const auto button = QMessageBox::question(
        parent, boxTitle(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    if (button == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

bool WidgetPrompts::askYesNo(QWidget *parent, const QString &text, bool warning,
                             Answer defaultAnswer)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, boxTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Prompts::ReplaceAnswer WidgetPrompts::askReplace(QWidget *parent, const QString &text)
{
    // Yes, No, Cancel, All in this order on every platform: buttons of the action role keep
    // the order they were added in, where the standard ones would be sorted by the platform's
    // rule.
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::NoButton, parent);
    const auto add = [&box](const QString &caption) {
        return box.addButton(caption, QMessageBox::ActionRole);
    };
    QPushButton *yes = add(QStringLiteral("&Yes"));
    QPushButton *no = add(QStringLiteral("&No"));
    QPushButton *cancel = add(QStringLiteral("Cancel"));
    QPushButton *all = add(QStringLiteral("&All"));
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == yes)
        return ReplaceAnswer::Yes;
    if (clicked == no)
        return ReplaceAnswer::No;
    if (clicked == all)
        return ReplaceAnswer::All;
    return ReplaceAnswer::Cancel;
}

void WidgetPrompts::showError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, boxTitle(), text);
}

void WidgetPrompts::showInfo(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, boxTitle(), text);
}

QString WidgetPrompts::openFileName(QWidget *parent, const QString &filter, const QString &path)
{
    return QFileDialog::getOpenFileName(parent, QString(), path, filter);
}

QString WidgetPrompts::saveFileName(QWidget *parent, const QString &filter,
                                    const QString &defaultSuffix, const QString &path)
{
    SaveFileDialog dialog(parent, QString(), path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<QString> WidgetPrompts::inputText(QWidget *parent, const QString &caption,
                                                const QString &prompt, const QString &value)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // The box takes the width its layout needs: it is the edit field that makes it wide. Asking
    // for the box's size lays it out, which makes the field.
    static_cast<void>(dialog.minimumSizeHint());
    if (auto *edit = dialog.findChild<QLineEdit *>(); edit && dialog.layout()) {
        const QMargins margins = dialog.layout()->contentsMargins();
        edit->setMinimumWidth(titleFittingWidth(caption) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

int titleFittingWidth(const QString &title)
{
    // The window manager draws the title in its own font, commonly a bold one, next to the
    // window's icon and its buttons; room for four such squares besides the text.
    QFont font = QApplication::font();
    font.setBold(true);
    const int buttons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(title) + buttons + 24;
}

} // namespace quillon
