#include "kit/widgets/dev/LocalServerProcess.h"

#include "kit/files/PrivateFile.h"
#include "kit/json/Json.h"
#include "kit/process/ProcFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// An argument vector is read whole up to this size: the kernel allows far longer ones, but no
// label is ever made from more than the first few arguments.
constexpr qsizetype largestArguments = qsizetype{4} << 20;
// A package.json larger than this is not a project description worth parsing; its folder still
// counts as a project by the marker.
constexpr qint64 largestPackageFile = qint64{1} << 20;
// The directory and up to five folders above it.
constexpr int walkedFolders = 6;

QByteArray processFile(const QString &proc, qint32 pid, const char *name)
{
    return QFile::encodeName(proc) + '/' + QByteArray::number(pid) + '/' + name;
}

std::optional<QString> packageName(const QString &folder)
{
    const QString file = folder + u"/package.json"_s;
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > largestPackageFile)
        return std::nullopt;
    const std::expected<QByteArray, PrivateFileReadError> bytes = readPrivateFile(file);
    if (!bytes)
        return std::nullopt;
    const QJsonValue name = kit::json::parseDocumentOrNull(*bytes).object().value("name"_L1);
    if (!name.isString() || name.toString().isEmpty())
        return std::nullopt;
    return name.toString();
}

QString lastComponent(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

const QStringList &LocalServerProcess::projectMarkers()
{
    static const QStringList markers{u"package.json"_s, u".git"_s,    u"Cargo.toml"_s,   u"pyproject.toml"_s,
                                     u"go.mod"_s,       u"Gemfile"_s, u"composer.json"_s};
    return markers;
}

std::optional<QString> LocalServerProcess::projectName(const QString &directory, const QString &home)
{
    if (directory.isEmpty())
        return std::nullopt;
    const QString start = QDir::cleanPath(directory);
    const QString top = QDir::cleanPath(home);
    if (start == u"/"_s || start == top)
        return std::nullopt;
    QString folder = start;
    for (int walked = 0; walked < walkedFolders; ++walked) {
        if (folder == u"/"_s || folder == top || folder.isEmpty())
            break;
        if (std::optional<QString> name = packageName(folder))
            return name;
        for (const QString &marker : projectMarkers()) {
            if (QFileInfo::exists(folder + u'/' + marker))
                return lastComponent(folder);
        }
        folder = QFileInfo(folder).path();
    }
    return lastComponent(start);
}

LocalServerProcess LocalServerProcess::live(const QString &proc, const QString &home)
{
    return LocalServerProcess{
        .path = [proc](qint32 pid) -> std::optional<QString> {
            const QByteArray target = readProcLink(processFile(proc, pid, "exe"));
            return target.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(target));
        },
        .arguments =
            [proc](qint32 pid) {
                QByteArray bytes = readProcFile(processFile(proc, pid, "cmdline"), largestArguments);
                // Each argument ends in a zero byte; the last one's is not a separator.
                if (bytes.endsWith('\0'))
                    bytes.chop(1);
                QStringList words;
                if (bytes.isEmpty())
                    return words;
                for (const QByteArray &argument : bytes.split('\0'))
                    words.append(QString::fromUtf8(argument));
                return words;
            },
        .project = [proc, home](qint32 pid) -> std::optional<QString> {
            const QByteArray folder = readProcLink(processFile(proc, pid, "cwd"));
            if (folder.isEmpty())
                return std::nullopt;
            return projectName(QFile::decodeName(folder), home);
        },
        .identity = [proc](qint32 pid) { return ProcessIdentity::of(pid, proc); },
    };
}

LocalServerProcess LocalServerProcess::live()
{
    return live(u"/proc"_s, QDir::homePath());
}

} // namespace kit
