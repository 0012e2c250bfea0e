#include "platform/session/ProcessState.h"

#include "kit/process/SmallFile.h"

#include <QByteArray>

namespace platform {

bool isProcessRunning(qint32 pid)
{
    if (pid <= 0)
        return false;
    const kit::SmallFileRead read = kit::readSmallFile("/proc/" + QByteArray::number(pid) + "/stat", 4096);
    // A process whose state is there but cannot be read still exists: only its absence says it ended.
    if (!read)
        return true;
    if (!*read)
        return false;
    // "pid (name) S ...": the name may hold spaces and parentheses, so the state is the field
    // after the last ")".
    const QByteArray &line = **read;
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X' && state != 'x';
}

} // namespace platform
