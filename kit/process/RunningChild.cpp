#include "kit/process/RunningChild.h"

#include "kit/process/ChildProcess.h"

#include <QSocketNotifier>

#include <array>
#include <thread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kit {

namespace {

void signalWholeGroup(int pid, int signal)
{
    ::kill(-pid, signal);
    // The leader may have moved to another group; it still gets the signal.
    ::kill(pid, signal);
}

void makeChannelNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

RunningChild::RunningChild(QObject *parent) : QObject(parent) {}

RunningChild::~RunningChild()
{
    if (m_pid <= 0 || m_reaped)
        return;
    // Killed whole and reaped where waiting costs nobody anything: SIGKILL cannot be refused, so
    // the thread ends as soon as the kernel has taken the child down.
    signalWholeGroup(m_pid, SIGKILL);
    std::thread([pid = m_pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool RunningChild::start(const Request &request)
{
    if (m_pid > 0)
        return false;
    // The input is a socket rather than a pipe: a write to a child that stopped reading then
    // fails with EPIPE instead of raising SIGPIPE, which the kit leaves at its default.
    std::array<int, 2> channel{-1, -1};
    if (request.input == Input::written
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel.data()) != 0)
        return false;
    FileDescriptor ours(channel[0]);
    FileDescriptor theirs(channel[1]);
    std::expected<ChildProcess::Spawned, ProcessError> spawned = ChildProcess::spawn({
        .program = request.program,
        .arguments = request.arguments,
        .input = theirs.get(),
        .errors = ChildProcess::Spawn::Errors::discarded,
    });
    if (!spawned)
        return false;
    theirs.close();
    m_pid = spawned->pid;
    // Its end shows as a readable pidfd. Without one the child could not be watched from here,
    // so it is not left running.
    m_exitWatch.emplace(static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0)));
    if (!m_exitWatch->valid()) {
        signalWholeGroup(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
        return false;
    }
    m_outputPipe.emplace(std::move(spawned->output));
    makeChannelNonBlocking(m_outputPipe->get());
    m_outputReady = std::make_unique<QSocketNotifier>(m_outputPipe->get(), QSocketNotifier::Read);
    connect(m_outputReady.get(), &QSocketNotifier::activated, this, &RunningChild::readOutput);
    if (ours.valid()) {
        makeChannelNonBlocking(ours.get());
        m_input.emplace(std::move(ours));
        m_inputReady = std::make_unique<QSocketNotifier>(m_input->get(), QSocketNotifier::Write);
        m_inputReady->setEnabled(false);
        connect(m_inputReady.get(), &QSocketNotifier::activated, this, &RunningChild::flushInput);
    }
    m_exited = std::make_unique<QSocketNotifier>(m_exitWatch->get(), QSocketNotifier::Read);
    connect(m_exited.get(), &QSocketNotifier::activated, this, &RunningChild::reap);
    return true;
}

bool RunningChild::write(QByteArrayView bytes)
{
    if (!isRunning() || !m_input || m_closeInputWhenWritten)
        return false;
    m_pending.append(bytes);
    flushInput();
    return m_input.has_value();
}

void RunningChild::closeInput()
{
    if (!m_input)
        return;
    m_closeInputWhenWritten = true;
    flushInput();
}

void RunningChild::flushInput()
{
    if (!m_input)
        return;
    while (!m_pending.isEmpty()) {
        const ssize_t count = ::send(m_input->get(), m_pending.constData(), static_cast<size_t>(m_pending.size()),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            m_pending.remove(0, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_inputReady->setEnabled(true);
            return;
        }
        // The child stopped reading: the rest is dropped and the input is gone.
        m_pending.clear();
        m_closeInputWhenWritten = true;
        break;
    }
    m_inputReady->setEnabled(false);
    if (m_closeInputWhenWritten) {
        m_inputReady.reset();
        m_input.reset();
    }
}

void RunningChild::readOutput()
{
    if (!m_outputPipe)
        return;
    const qsizetype before = m_output.size();
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::read(m_outputPipe->get(), buffer.data(), buffer.size());
        if (count > 0) {
            m_output.append(buffer.data(), count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The end of the output, or an error that will not go away.
        m_outputReady.reset();
        m_outputPipe.reset();
        break;
    }
    if (m_output.size() > before)
        Q_EMIT readyRead();
}

void RunningChild::terminate()
{
    if (isRunning())
        signalWholeGroup(m_pid, SIGTERM);
}

void RunningChild::kill()
{
    if (isRunning())
        signalWholeGroup(m_pid, SIGKILL);
}

void RunningChild::reap()
{
    if (!isRunning())
        return;
    m_exited->setEnabled(false);
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(m_pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (reaped == 0) {
        m_exited->setEnabled(true); // not yet: the pidfd spoke early
        return;
    }
    m_reaped = true;
    // What the child wrote before it ended is announced before its end; a process it left behind
    // that still holds the output is no longer heard.
    readOutput();
    m_outputReady.reset();
    m_outputPipe.reset();
    m_exited.reset();
    m_exitWatch.reset();
    m_inputReady.reset();
    m_input.reset();
    m_pending.clear();
    const bool exited = reaped > 0 && WIFEXITED(status);
    Q_EMIT finished(exited ? WEXITSTATUS(status) : WTERMSIG(status), exited);
}

} // namespace kit
