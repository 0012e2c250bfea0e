#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace stats_test {

// A /proc and /sys tree under a temporary folder, written file by file.
class FixtureTree {
public:
    QString root() const { return m_dir.path(); }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    void remove(const QString &relative) const { QFile::remove(m_dir.filePath(relative)); }
    // A named pipe nobody writes to, where a file is expected.
    void pipe(const QString &relative) const
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    }

    // A network interface as the kernel shows it: the flags set on the device (0x1003: up,
    // broadcast, multicast; running is never among them) and its operational state. The
    // defaults are those of a connected card passing traffic.
    void interface(const QString &name, const QByteArray &flags = "0x1003", const QByteArray &operstate = "up") const
    {
        write(QStringLiteral("sys/class/net/%1/flags").arg(name), flags + '\n');
        write(QStringLiteral("sys/class/net/%1/operstate").arg(name), operstate + '\n');
    }

private:
    QTemporaryDir m_dir;
};

} // namespace stats_test
