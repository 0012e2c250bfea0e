// A process that relaunches into another program the way the install offer does.
//   relaunch_probe <program> 0        hands over at once and ends
//   relaunch_probe <program> <ms>     starts the waiting process, keeps running <ms> more
//                                     milliseconds, then ends
// The program finds this process's id in PROBE_PID, so it can tell whether it is still there.
#include "kit/process/Relaunch.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const QString program = QString::fromLocal8Bit(argv[1]);
    const long delay = std::strtol(argv[2], nullptr, 10);
    setenv("PROBE_PID", QByteArray::number(static_cast<qint64>(getpid())).constData(), 1);
    if (delay == 0)
        kit::Relaunch::handOver(program);
    if (!kit::Relaunch::spawn(program, getpid()))
        return 3;
    QThread::msleep(static_cast<unsigned long>(delay));
    return 0;
}
