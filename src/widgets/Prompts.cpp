#include "widgets/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace quillon {

namespace {

QString boxTitle()
{
    return QApplication::applicationName();
}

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

bool WidgetPrompts::askYesNo(QWidget *parent, const QString &text, bool warning)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, boxTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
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
    QFileDialog dialog(parent, QString(), path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<QString> WidgetPrompts::inputText(QWidget *parent, const QString &caption,
                                                const QString &prompt, const QString &value)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace quillon
