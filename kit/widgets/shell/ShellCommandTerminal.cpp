#include "kit/widgets/shell/ShellCommandTerminal.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/files/PrivateFile.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/UuidText.h"
#include "kit/process/ChildProcess.h"
#include "kit/widgets/shell/ShellCommand.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString userRuntimeFolder()
{
    return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
}

// A folder in the shared temporary folder is used only when it is the user's own: a real folder
// (not a link planted there), owned by the user, that nobody else may enter.
bool launcherFolderIsOurs(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The launcher folder, made when missing; false when it cannot be made or is not safely ours.
bool preparedLauncherFolder(const QString &path)
{
    if (!userRuntimeFolder().isEmpty())
        return ensurePrivateFolder(path).has_value();
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return launcherFolderIsOurs(path);
}

bool terminalIsExecutable(const QString &path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    return !path.isEmpty() && ::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(native.constData(), X_OK) == 0;
}

} // namespace

ShellCommandTerminal::ShellCommandTerminal(Scheduler &scheduler, Clock &clock, QString terminal, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_clock(clock), m_terminal(std::move(terminal))
{
}

QString ShellCommandTerminal::folder()
{
    const QString runtime = userRuntimeFolder();
    return (runtime.isEmpty() ? QDir::tempPath() : runtime) + u'/' + folderName;
}

QString ShellCommandTerminal::quoted(QStringView text)
{
    QString result = u"'"_s;
    result += text.toString().replace(u"'"_s, u"'\\''"_s);
    result += u'\'';
    return result;
}

QString ShellCommandTerminal::script(const ShellCommand &command)
{
    QString name = command.displayName();
    name.replace(u'\n', u' ');
    return u"#!/bin/zsh -il\n# "_s + name + u", from Pellmar Widgets\ncd -- "_s +
           quoted(command.folderURL().toLocalFile()) + u" || exit 1\n"_s + command.command + u'\n';
}

bool ShellCommandTerminal::open(const ShellCommand &command)
{
    if (!terminalIsExecutable(m_terminal))
        return false;
    const QString where = folder();
    if (!preparedLauncherFolder(where))
        return false;
    const QString file = where + u'/' + uuidText(m_clock.newID()) + u".command"_s;
    // Written whole to a private temporary that is renamed into place, then made runnable.
    if (!writePrivateFileAtomically(file, script(command).toUtf8()))
        return false;
    if (::chmod(QFile::encodeName(file).constData(), 0700) != 0)
        return false;
    if (!ChildProcess::startDetached(m_terminal, {u"-e"_s, file})) {
        QFile::remove(file);
        return false;
    }
    m_scheduler.after(removalDelay, this, [file] { QFile::remove(file); }).detach();
    return true;
}

bool ShellCommandTerminal::open(const QJsonObject &command)
{
    const json::Result<ShellCommand> read = ShellCommand::fromJson(command);
    return read && open(*read);
}

void ShellCommandTerminal::removeFolder()
{
    const QString where = folder();
    if (launcherFolderIsOurs(where))
        QDir(where).removeRecursively();
}

} // namespace kit
