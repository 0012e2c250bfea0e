#include "kit/widgets/dev/ProcessIdentity.h"

#include "kit/files/FileDescriptor.h"
#include "kit/process/ProcFile.h"

#include <QByteArray>
#include <QFile>

#include <array>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kit {

std::optional<ProcessIdentity> ProcessIdentity::of(qint32 pid, const QString &proc)
{
    if (pid <= 0)
        return std::nullopt;
    const QByteArray folder = QFile::encodeName(proc) + '/' + QByteArray::number(pid);
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0)
        return std::nullopt;
    // The name in the stat line sits in parentheses and may hold spaces and parentheses itself;
    // the fields after it start behind the last ")".
    const QByteArray stat = readProcFile(folder + "/stat", 4096);
    const qsizetype close = stat.lastIndexOf(')');
    const qsizetype open = stat.indexOf('(');
    if (open < 0 || close < open)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Field 22 of the line is the start time; behind the name, field 3 is the first.
    constexpr qsizetype startTimeField = 22 - 3;
    if (fields.size() <= startTimeField)
        return std::nullopt;
    bool ok = false;
    const quint64 startTime = fields[startTimeField].toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ProcessIdentity{pid, info.st_uid, startTime, QString::fromUtf8(stat.mid(open + 1, close - open - 1))};
}

bool ProcessIdentity::signal(int signal) const
{
    if (pid < 2)
        return false;
    // The descriptor pins the process: whatever happens to the id afterwards, a signal through
    // it reaches this process or none. It is checked after it is opened, so the check and the
    // signal are about the same process.
    const FileDescriptor handle(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!handle.valid())
        return false;
    const std::optional<ProcessIdentity> now = of(pid);
    if (!now || *now != *this || now->uid != ::getuid())
        return false;
    return ::syscall(SYS_pidfd_send_signal, handle.get(), signal, nullptr, 0) == 0;
}

} // namespace kit
