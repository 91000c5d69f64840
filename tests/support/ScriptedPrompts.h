#pragma once

#include "widgets/Prompts.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <variant>

namespace quillon {

// Answers the program's questions and dialogs from a script, and records what was asked.
// An unscripted prompt answers Cancel / an empty file name / nullopt and is recorded too.
class ScriptedPrompts : public Prompts
{
public:
    using Reply = std::variant<Answer, bool, QString, std::optional<QString>, ReplaceAnswer>;

    std::deque<Reply> replies;
    QStringList asked; // the texts (or kinds of dialog) in the order they came
    QStringList inputs; // each input box as "caption|prompt|default"
    QStringList dialogPaths; // the path each file dialog started at
    // Runs while each prompt is open (after it is recorded), to look at what the user sees then.
    std::function<void()> whileAsked;

    Answer askYesNoCancel(QWidget *, const QString &text) override
    {
        asked << text;
        seen();
        return take<Answer>(Answer::Cancel);
    }
    bool askYesNo(QWidget *, const QString &text, bool, Answer) override
    {
        asked << text;
        seen();
        return take<bool>(false);
    }
    ReplaceAnswer askReplace(QWidget *, const QString &text) override
    {
        asked << text;
        seen();
        return take<ReplaceAnswer>(ReplaceAnswer::Cancel);
    }
    void showError(QWidget *, const QString &text) override
    {
        asked << QStringLiteral("error: ") + text;
        seen();
    }
    void showInfo(QWidget *, const QString &text) override
    {
        asked << QStringLiteral("info: ") + text;
        seen();
    }
    QString openFileName(QWidget *, const QString &, const QString &path) override
    {
        dialogPaths << path;
        asked << QStringLiteral("open dialog");
        seen();
        return take<QString>(QString());
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &path) override
    {
        dialogPaths << path;
        asked << QStringLiteral("save dialog");
        seen();
        return take<QString>(QString());
    }
    std::optional<QString> inputText(QWidget *, const QString &caption, const QString &prompt,
                                     const QString &value) override
    {
        asked << QStringLiteral("input: ") + caption;
        seen();
        inputs << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + value;
        return take<std::optional<QString>>(std::nullopt);
    }

private:
    void seen()
    {
        if (whileAsked)
            whileAsked();
    }

    template<typename T>
    T take(T fallback)
    {
        if (replies.empty())
            return fallback;
        // The answer is taken from the reply in the queue, without a copy of the whole variant
        // (GCC's optimiser takes the copy's other alternatives for maybe uninitialised).
        const T *v = std::get_if<T>(&replies.front());
        T answer = v ? *v : std::move(fallback);
        replies.pop_front();
        return answer;
    }
};

} // namespace quillon
