#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One file in a fresh temporary folder, written and read byte for byte. Test fixtures derive
// from it to get path(), writeRaw() and readRaw().
class TempFile
{
public:
    explicit TempFile(const QString &name)
        : m_path(m_dir.filePath(name))
    { }

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    void writeRaw(const QByteArray &bytes) const
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
