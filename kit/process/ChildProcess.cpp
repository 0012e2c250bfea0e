#include "kit/process/ChildProcess.h"

#include "kit/files/FileDescriptor.h"

#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kit {

namespace {

using Instant = std::chrono::steady_clock::time_point;

Instant after(Instant start, double seconds)
{
    return start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// Milliseconds until `when`, rounded up, so a wait never ends just before its moment.
int millisecondsUntil(Instant when)
{
    const double left = std::chrono::duration<double, std::milli>(when - std::chrono::steady_clock::now()).count();
    if (left <= 0)
        return 0;
    return static_cast<int>(std::min(std::ceil(left), 3'600'000.0));
}

// A C string list for posix_spawn; the strings live as long as the list.
class CStrings {
public:
    void add(QByteArray text) { m_texts.push_back(std::move(text)); }
    char *const *pointers()
    {
        m_pointers.clear();
        for (QByteArray &text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        return m_pointers.data();
    }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char *> m_pointers;
};

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

// The errno of the call when no pipe could be made.
std::expected<Pipe, int> makePipe()
{
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0)
        return std::unexpected(errno);
    return Pipe{FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

void makeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// One output stream of the child, kept up to the cap; the rest is read and dropped so the child
// never blocks on a full pipe.
struct Stream {
    FileDescriptor fd;
    QByteArray kept;
    bool trimmed = false;

    bool isOpen() const { return fd.valid(); }

    void drain(qsizetype cap)
    {
        std::array<char, 65536> buffer{};
        for (;;) {
            const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
            if (count > 0) {
                const qsizetype room = std::max<qsizetype>(0, cap - kept.size());
                const qsizetype keep = std::min<qsizetype>(room, count);
                kept.append(buffer.data(), keep);
                trimmed = trimmed || keep < count;
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            fd.close(); // the end of the stream, or an error that will not go away
            return;
        }
    }
};

// The child's standard input, written as the pipe takes it. SIGPIPE stays blocked on this thread
// while the run writes, so a child that closes its input early cannot end the application; the
// kit does not ignore SIGPIPE for the whole process.
struct Input {
    Input(FileDescriptor writeEnd, QByteArray text) : fd(std::move(writeEnd)), bytes(std::move(text)) {}

    FileDescriptor fd;
    QByteArray bytes;
    qsizetype written = 0;

    bool isOpen() const { return fd.valid(); }

    void feed()
    {
        while (written < bytes.size()) {
            const ssize_t count = ::write(fd.get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (count > 0) {
                written += count;
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            break; // EPIPE: the child stopped reading; the rest is dropped
        }
        fd.close();
    }
};

class SigpipeBlock {
public:
    SigpipeBlock()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_set, &m_previous);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeBlock()
    {
        // Drops the SIGPIPE our own writes raised before the thread's mask is restored.
        if (!m_wasPending) {
            const timespec now{};
            while (sigtimedwait(&m_set, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigpipeBlock(const SigpipeBlock &) = delete;
    SigpipeBlock &operator=(const SigpipeBlock &) = delete;

private:
    sigset_t m_set;
    sigset_t m_previous;
    bool m_wasPending = false;
};

void signalGroup(pid_t pid, int signal)
{
    ::kill(-pid, signal);
    // The leader may have moved to another group; it still gets the signal.
    ::kill(pid, signal);
}

// How the child's three standard streams are set up: a descriptor of ours to hand over, or
// the null device.
struct Streams {
    int input = -1;
    int output = -1;
    int errors = -1;
};

// Whether a child stays in our session, leading a process group of its own, or leaves it.
enum class Leading { group, session };

// Starts the program as the leader of a process group (or a session) of its own, with no signal
// blocked and every disposition at its default, whatever the application ignores or blocks, and
// with none of our other descriptors. The errno of the start when it could not be started; EINVAL
// for a program, argument or folder that no call of the system could take.
std::expected<pid_t, int> launch(const QString &program, const QStringList &arguments,
                            const std::optional<QMap<QString, QString>> &environment,
                            const std::optional<QString> &workingDirectory, Streams streams,
                            Leading leading = Leading::group)
{
    const QByteArray executable = program.toUtf8();
    if (executable.isEmpty() || executable.contains('\0'))
        return std::unexpected(EINVAL);
    CStrings argv;
    argv.add(executable);
    for (const QString &argument : arguments) {
        QByteArray bytes = argument.toUtf8();
        if (bytes.contains('\0')) // it would be cut short without anybody noticing
            return std::unexpected(EINVAL);
        argv.add(std::move(bytes));
    }
    CStrings envp;
    if (environment) {
        for (auto it = environment->cbegin(); it != environment->cend(); ++it) {
            QByteArray entry = it.key().toUtf8() + '=' + it.value().toUtf8();
            if (it.key().isEmpty() || it.key().contains(u'=') || entry.contains('\0'))
                continue;
            envp.add(std::move(entry));
        }
    }
    const QByteArray folder = workingDirectory ? workingDirectory->toUtf8() : QByteArray();
    if (folder.contains('\0'))
        return std::unexpected(EINVAL);

    SpawnSetup setup;
    const auto attach = [&setup](int fd, int target, int nullMode) {
        if (fd >= 0)
            posix_spawn_file_actions_adddup2(&setup.actions, fd, target);
        else
            posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", nullMode, 0);
    };
    attach(streams.input, STDIN_FILENO, O_RDONLY);
    attach(streams.output, STDOUT_FILENO, O_WRONLY);
    attach(streams.errors, STDERR_FILENO, O_WRONLY);
    // Descriptors opened by other threads without close-on-exec must not reach the child either.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    if (workingDirectory)
        posix_spawn_file_actions_addchdir_np(&setup.actions, folder.constData());

    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal = 1; signal < 32; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            sigaddset(&defaults, signal);
    }
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    // A session leader leads its group too; asking for both would fail the start.
    const short leads = leading == Leading::session ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setflags(&setup.attributes, static_cast<short>(leads | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, executable.constData(), &setup.actions, &setup.attributes, argv.pointers(),
                                      environment ? envp.pointers() : environ);
    if (spawned != 0)
        return std::unexpected(spawned);
    return pid;
}

} // namespace

std::expected<ChildProcess::Result, ProcessError> ChildProcess::run(const Request &request)
{
    std::expected<Pipe, int> out = makePipe();
    if (!out)
        return std::unexpected(ProcessError{request.program, out.error()});
    std::expected<Pipe, int> err = makePipe();
    if (!err)
        return std::unexpected(ProcessError{request.program, err.error()});
    std::optional<Pipe> in;
    if (request.input) {
        std::expected<Pipe, int> made = makePipe();
        if (!made)
            return std::unexpected(ProcessError{request.program, made.error()});
        in.emplace(std::move(*made));
    }
    const std::expected<pid_t, int> launched =
        launch(request.program, request.arguments, request.environment, std::nullopt,
               Streams{in ? in->readEnd.get() : -1, out->writeEnd.get(), err->writeEnd.get()});
    if (!launched)
        return std::unexpected(ProcessError{request.program, launched.error()});
    const pid_t pid = *launched;
    const Instant start = std::chrono::steady_clock::now();

    // Only the child holds its ends now, so the streams close when the child's side closes them.
    out->writeEnd.close();
    err->writeEnd.close();
    Stream output{std::move(out->readEnd), {}, false};
    Stream errors{std::move(err->readEnd), {}, false};
    makeNonBlocking(output.fd.get());
    makeNonBlocking(errors.fd.get());
    std::optional<Input> input;
    std::optional<SigpipeBlock> sigpipe;
    if (in) {
        in->readEnd.close();
        input.emplace(std::move(in->writeEnd), *request.input);
        makeNonBlocking(input->fd.get());
        sigpipe.emplace();
        input->feed();
    }

    // The end of the child shows as a readable pidfd, so one poll waits on everything.
    FileDescriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    bool ended = false;

    const Instant terminateAt = after(start, std::max(0.0, request.timeout));
    const Instant killAt = after(terminateAt, killDelay);
    const Instant giveUpAt = after(killAt, drainDelay);
    bool terminated = false;
    bool killed = false;
    bool timedOut = false;

    for (;;) {
        if (!ended)
            ended = hasEnded(pid);
        if (ended && !output.isOpen() && !errors.isOpen())
            break;
        const Instant now = std::chrono::steady_clock::now();
        if (!terminated && now >= terminateAt) {
            // Only a child still running at the deadline ran too long. One that ended in time
            // while a process it started holds its streams ended as it says; the group is
            // stopped all the same, so that the run stays bounded.
            timedOut = !ended;
            terminated = true;
            signalGroup(pid, SIGTERM);
        }
        if (terminated && !killed && now >= killAt) {
            killed = true;
            signalGroup(pid, SIGKILL);
        }
        if (killed && now >= giveUpAt) {
            // The group is gone; whoever still holds a stream is outside it and cannot hold the
            // run. The child itself was killed, so reaping it below returns.
            output.fd.close();
            errors.fd.close();
            if (ended)
                break;
        }

        std::vector<pollfd> watched;
        const auto watch = [&watched](const FileDescriptor &fd, short events) {
            if (fd.valid())
                watched.push_back(pollfd{fd.get(), events, 0});
        };
        watch(output.fd, POLLIN);
        watch(errors.fd, POLLIN);
        if (input)
            watch(input->fd, POLLOUT);
        if (!ended)
            watch(exitWatch, POLLIN);
        const Instant next = !terminated ? terminateAt : !killed ? killAt : giveUpAt;
        int wait = millisecondsUntil(next);
        if (!exitWatch.valid() && !ended)
            wait = std::min(wait, 20); // no pidfd: look at the child now and then
        if (killed && now >= giveUpAt)
            wait = std::min(wait, 20);
        const int ready = ::poll(watched.data(), watched.size(), wait);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        for (const pollfd &entry : watched) {
            if (entry.revents == 0)
                continue;
            if (entry.fd == output.fd.get())
                output.drain(request.outputCap);
            else if (entry.fd == errors.fd.get())
                errors.drain(request.outputCap);
            else if (input && entry.fd == input->fd.get())
                input->feed();
        }
    }
    input.reset();
    sigpipe.reset();

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Result result;
    result.signalled = WIFSIGNALED(status);
    result.status = result.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    result.output = std::move(output.kept);
    result.errors = std::move(errors.kept);
    result.timedOut = timedOut;
    result.trimmed = output.trimmed || errors.trimmed;
    return result;
}

bool ChildProcess::hasEnded(int pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;
    return info.si_pid == pid;
}

std::expected<ChildProcess::Spawned, ProcessError> ChildProcess::spawn(const Spawn &request)
{
    std::expected<Pipe, int> out = makePipe();
    if (!out)
        return std::unexpected(ProcessError{request.program, out.error()});
    const int writeEnd = out->writeEnd.get();
    const int errors = request.errors == Spawn::Errors::withOutput ? writeEnd : -1;
    const std::expected<pid_t, int> pid = launch(request.program, request.arguments, request.environment,
                                                 request.workingDirectory, Streams{request.input, writeEnd, errors});
    if (!pid)
        return std::unexpected(ProcessError{request.program, pid.error()});
    // Only the child holds the writing end now, so the output ends when the child's side closes.
    out->writeEnd.close();
    return Spawned{*pid, std::move(out->readEnd)};
}

std::expected<void, ProcessError> ChildProcess::startDetached(const QString &program, const QStringList &arguments)
{
    return startDetached(Spawn{.program = program, .arguments = arguments});
}

std::expected<void, ProcessError> ChildProcess::startDetached(const Spawn &request)
{
    const std::expected<pid_t, int> pid = launch(request.program, request.arguments, request.environment,
                                                 request.workingDirectory, Streams{}, Leading::session);
    if (!pid)
        return std::unexpected(ProcessError{request.program, pid.error()});
    std::thread([child = *pid] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits for the child to end for up to `seconds`; true once it has.
bool awaitEnd(pid_t pid, double seconds)
{
    const double until = steadySeconds() + seconds;
    FileDescriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    while (!ChildProcess::hasEnded(pid)) {
        const double left = until - steadySeconds();
        if (left <= 0)
            return false;
        const int wait = static_cast<int>(std::min(std::ceil(left * 1000), exitWatch.valid() ? 3'600'000.0 : 20.0));
        pollfd entry{exitWatch.get(), POLLIN, 0};
        ::poll(&entry, exitWatch.valid() ? 1 : 0, wait);
    }
    return true;
}

} // namespace

std::unique_ptr<ChildProcess::Conversation> ChildProcess::Conversation::start(const Request &request)
{
    std::expected<Pipe, int> in = makePipe();
    std::expected<Pipe, int> out = makePipe();
    if (!in || !out)
        return nullptr;
    const std::expected<pid_t, int> pid = launch(request.program, request.arguments, request.environment,
                                            request.workingDirectory, Streams{in->readEnd.get(), out->writeEnd.get(), -1});
    if (!pid)
        return nullptr;
    // Only the child holds its ends now.
    in->readEnd.close();
    out->writeEnd.close();
    makeNonBlocking(in->writeEnd.get());
    makeNonBlocking(out->readEnd.get());
    return std::unique_ptr<Conversation>(
        new Conversation(*pid, std::move(in->writeEnd), std::move(out->readEnd), request.timeout));
}

ChildProcess::Conversation::Conversation(int pid, FileDescriptor input, FileDescriptor output, double timeout)
    : m_pid(pid), m_input(std::move(input)), m_output(std::move(output)), m_deadline(steadySeconds() + std::max(0.0, timeout))
{
}

ChildProcess::Conversation::~Conversation()
{
    end();
}

bool ChildProcess::Conversation::waitFor(int fd, short events)
{
    for (;;) {
        const double left = m_deadline - steadySeconds();
        if (left <= 0) {
            m_timedOut = true;
            end();
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(std::ceil(left * 1000), 3'600'000.0)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool ChildProcess::Conversation::write(QByteArrayView bytes)
{
    if (m_ended || !m_input.valid())
        return false;
    SigpipeBlock sigpipe;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(m_input.get(), bytes.data() + written, static_cast<size_t>(bytes.size() - written));
        if (count > 0) {
            written += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(m_input.get(), POLLOUT))
                return false;
            continue;
        }
        return false; // EPIPE: the child stopped reading
    }
    return true;
}

QByteArray ChildProcess::Conversation::read(qsizetype most)
{
    QByteArray bytes;
    if (m_ended || !m_output.valid() || most <= 0)
        return bytes;
    bytes.resize(most);
    for (;;) {
        const ssize_t count = ::read(m_output.get(), bytes.data(), static_cast<size_t>(most));
        if (count > 0) {
            bytes.resize(count);
            return bytes;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(m_output.get(), POLLIN))
                return {};
            continue;
        }
        m_output.close(); // the end of the output
        return {};
    }
}

void ChildProcess::Conversation::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_input.close();
    m_output.close();
    if (!hasEnded(m_pid)) {
        signalGroup(m_pid, SIGTERM);
        if (!awaitEnd(m_pid, killDelay)) {
            signalGroup(m_pid, SIGKILL);
            awaitEnd(m_pid, killDelay);
        }
    }
    // Whatever the leader left in its group goes with it; the leader is not reaped yet, so
    // the group's id cannot belong to anybody else.
    ::kill(-m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace kit
