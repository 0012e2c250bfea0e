#include "kit/process/Relaunch.h"

#include <QFile>

#include <thread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kit::Relaunch {

bool spawn(const QString &path, qint64 waitFor)
{
    // Everything the waiting process needs is made before the fork: after it, in a copy of a
    // process with other threads, only calls that are safe in a signal handler may run.
    const QByteArray program = QFile::encodeName(path);
    if (program.isEmpty() || program.contains('\0'))
        return false;
    char *const arguments[] = {const_cast<char *>(program.constData()), nullptr};
    const auto other = static_cast<pid_t>(waitFor);
    const timespec tenth{0, 100'000'000};

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Its own session, so it outlives this process and no signal to our group reaches it;
        // nothing blocked or handled of ours reaches the new copy, and none of our descriptors.
        ::setsid();
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        for (int signal = 1; signal < 32; ++signal) {
            if (signal != SIGKILL && signal != SIGSTOP)
                ::sigaction(signal, &defaults, nullptr);
        }
        const int null = ::open("/dev/null", O_RDWR);
        for (int stream = STDIN_FILENO; stream <= STDERR_FILENO && null >= 0; ++stream)
            ::dup2(null, stream);
        ::syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, 0);
        // The other process is tested ten times a second; one we may not signal is still there.
        while (::kill(other, 0) == 0 || errno == EPERM)
            ::nanosleep(&tenth, nullptr);
        ::execve(program.constData(), arguments, environ);
        ::_exit(127);
    }
    // Reaped by a thread of its own, should this process live on after it.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void handOver(const QString &path)
{
    spawn(path, static_cast<qint64>(::getpid()));
    // Whether or not the new copy could be started, this process ends now: the waiting process
    // starts the new copy only once it is gone.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace kit::Relaunch
