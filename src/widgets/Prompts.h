#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillon {

// Every modal interaction of the program (questions, error and information boxes, file dialogs,
// input boxes) goes through this interface, so that the flows can run headless in tests with
// scripted answers. WidgetPrompts shows the real boxes and dialogs.
class Prompts
{
public:
    enum class Answer { Yes, No, Cancel };
    enum class ReplaceAnswer { Yes, No, Cancel, All };

    virtual ~Prompts() = default;

    // A question with Yes, No and Cancel (Esc = Cancel), question icon.
    virtual Answer askYesNoCancel(QWidget *parent, const QString &text) = 0;
    // A question with Yes and No, with the warning icon when warning is set. The default
    // answer is the one Enter gives: No where Yes would do what cannot be undone.
    virtual bool askYesNo(QWidget *parent, const QString &text, bool warning = false,
                          Answer defaultAnswer = Answer::Yes)
        = 0;
    // The question before a replacement: Yes, No, Cancel and All in that order, information
    // icon; closing the box answers Cancel.
    virtual ReplaceAnswer askReplace(QWidget *parent, const QString &text) = 0;
    // The program's refusals and errors: error icon, one OK button.
    virtual void showError(QWidget *parent, const QString &text) = 0;
    // "Not found" and similar notices: information icon, one OK button.
    virtual void showInfo(QWidget *parent, const QString &text) = 0;
    // File dialogs; an empty result means cancelled. Filters use Qt's ";;" form. The save
    // dialog gives only a file in a folder that exists.
    virtual QString openFileName(QWidget *parent, const QString &filter, const QString &path) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &filter,
                                 const QString &defaultSuffix, const QString &path)
        = 0;
    // An input box; nullopt means cancelled.
    virtual std::optional<QString> inputText(QWidget *parent, const QString &caption,
                                             const QString &prompt, const QString &value)
        = 0;
};

class WidgetPrompts : public Prompts
{
public:
    Answer askYesNoCancel(QWidget *parent, const QString &text) override;
    bool askYesNo(QWidget *parent, const QString &text, bool warning,
                  Answer defaultAnswer) override;
    ReplaceAnswer askReplace(QWidget *parent, const QString &text) override;
    void showError(QWidget *parent, const QString &text) override;
    void showInfo(QWidget *parent, const QString &text) override;
    QString openFileName(QWidget *parent, const QString &filter, const QString &path) override;
    QString saveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix,
                         const QString &path) override;
    std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                     const QString &value) override;
};

// The least width of a box whose title the window manager must show whole, with the window's
// icon and buttons beside it.
int titleFittingWidth(const QString &title);

} // namespace quillon
