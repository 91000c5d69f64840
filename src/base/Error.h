#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quillon {

// The program's own run-time error: a message meant for the user's error box. Subsystems derive
// from it where callers need to tell errors apart (a tree stream failure carries a help context).
class Error : public std::exception
{
public:
    explicit Error(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace quillon
