/*
 * Gives tests scratch files, fixtures and checks on processes and descriptors. Scratch folders
 * hang off HOME, read anew on each call, so HOME must point at the temporary tree before
 * freshFolder runs, which deletes whatever its path holds. A leak check takes openDescriptors
 * first and hands that set to descriptorsOpenedSince afterwards.
 */
#include "tests/support/TestEnvironment.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace testenv {

QString home()
{
    return qEnvironmentVariable("HOME");
}

QSet<int> openDescriptors()
{
    QSet<int> numbers;
    // System keeps the entries of sockets and pipes, whose links do not resolve to a regular file.
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &entry : entries)
        numbers.insert(entry.toInt());
    return numbers;
}

QSet<int> descriptorsOpenedSince(const QSet<int> &before)
{
    return openDescriptors().subtract(before);
}

int fileMode(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Drops the file type bits: 0100600 becomes 0600.
    return static_cast<int>(info.st_mode & 07777);
}

QString freshFolder(const QString &prefix)
{
    static QAtomicInteger<int> counter;
    // One counter serves all prefixes, so calls with "bus" and then "case" give bus-0 and case-1.
    const QString path = home() + u"/work/" + prefix + u'-' + QString::number(counter.fetchAndAddRelaxed(1));
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString helperPath(const QString &name)
{
    return QStringLiteral(PELLMAR_BINARY_DIR) + u'/' + name;
}

QByteArray fixture(const QString &relativePath)
{
    QFile file(QStringLiteral(PELLMAR_TEST_DATA) + u'/' + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList fixtureNames(const QString &relativeFolder)
{
    return QDir(QStringLiteral(PELLMAR_TEST_DATA) + u'/' + relativeFolder).entryList(QDir::Files, QDir::Name);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A folder that could not be made shows here as a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        // Collects the killed process, so that it does not stay behind as a zombie.
        process.waitForFinished(5000);
    }
}

bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The state follows the name, which is in brackets and may itself hold any character.
    const QByteArray line = stat.readAll();
    // In "42 (a) b) Z 1" the last bracket ends the name, and two characters on stands the state,
    // Z.
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) == "Z";
}

} // namespace testenv
