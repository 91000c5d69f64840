#pragma once

#include <QList>
#include <QString>

namespace quillon {

// A label found by the scan: its name without the colon, on a line counted from 1.
struct ScannedLabel
{
    QString name;
    int line = 0;

    friend bool operator==(const ScannedLabel &, const ScannedLabel &) = default;
};

// One place a variable is used: the whole line trimmed of blanks and control characters, and
// the variable's position in that text (from 0).
struct ScannedVariable
{
    QString name;
    QString lineText;
    int column = 0;
    int line = 0;

    friend bool operator==(const ScannedVariable &, const ScannedVariable &) = default;
};

// A variable with every place it is used; line is that of its first use.
struct VariableGroup
{
    QString name;
    int line = 0;
    QList<ScannedVariable> uses;

    friend bool operator==(const VariableGroup &, const VariableGroup &) = default;
};

} // namespace quillon
