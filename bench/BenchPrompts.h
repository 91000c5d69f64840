#pragma once

#include "widgets/Prompts.h"

#include <QString>

#include <optional>

namespace quillon {

// The answers of a run without a user: nothing is asked or chosen. An error box would mean the
// run measured something else than it meant to, so its text is kept for the caller to report.
class BenchPrompts : public Prompts
{
public:
    Answer askYesNoCancel(QWidget *, const QString &) override { return Answer::No; }
    bool askYesNo(QWidget *, const QString &, bool, Answer) override { return true; }
    ReplaceAnswer askReplace(QWidget *, const QString &) override { return ReplaceAnswer::All; }
    void showError(QWidget *, const QString &text) override { lastError = text; }
    void showInfo(QWidget *, const QString &) override { }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    std::optional<QString> inputText(QWidget *, const QString &, const QString &,
                                     const QString &) override
    {
        return std::nullopt;
    }

    QString lastError;
};

} // namespace quillon
