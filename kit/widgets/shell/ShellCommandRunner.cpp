#include "kit/widgets/shell/ShellCommandRunner.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/files/FileDescriptor.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/UuidText.h"
#include "kit/system/PellmarActivity.h"
#include "kit/process/ChildProcess.h"
#include "kit/widgets/shell/ShellCommand.h"
#include "kit/widgets/shell/ShellCommandOutput.h"

#include <QFileInfo>
#include <QPointer>

#include <array>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Loads the user's interactive startup file, quietly and without input, then evaluates the
// command text, which zsh passes as the script's first argument: the text is never spliced
// into another string.
constexpr QLatin1StringView startupWrapper{
    R"(__pellmar_rc="${ZDOTDIR:-$HOME}/.zshrc"; [[ -r $__pellmar_rc ]] && source $__pellmar_rc >/dev/null 2>&1 </dev/null; unset __pellmar_rc; eval "$1")"};

// Output kept while a run goes on: past this size only the newest bytes stay, so a command that
// writes without end holds a bounded amount of memory.
constexpr qsizetype bufferTrimAbove = 524'288;
constexpr qsizetype bufferKeeps = 266'240;
constexpr qsizetype readSize = 65'536;

// A signal to the process group the child leads, and to the child alone when that fails.
void signalRun(pid_t pid, int signal)
{
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}

} // namespace

// How zsh ended: its exit status, or the signal that ended it.
struct ShellCommandRunner::Exit {
    bool signalled = false;
    int value = 0;
};

// The reader threads' way back to the runner, cut when the runner goes.
struct ShellCommandRunner::Relay {
    std::mutex lock;
    ShellCommandRunner *runner = nullptr;
};

// Not in an unnamed namespace: the runner's jobs hold these.
namespace shellrun {

// What one run's reader thread shares with the UI thread; every field is read and written under
// the lock.
struct RunOutput {
    explicit RunOutput(int quitEvent) : quit(quitEvent) {}

    std::mutex lock;
    QByteArray data;
    // Older bytes were dropped.
    bool trimmed = false;
    // The run was finished; later bytes are dropped.
    bool closed = false;
    // The output reached its end.
    bool atEnd = false;
    // The runner went before the run ended: the reader reaps the child itself.
    bool orphaned = false;
    // Written once to tell the reader to end.
    FileDescriptor quit;

    void append(const char *bytes, qsizetype count)
    {
        if (closed)
            return;
        data.append(bytes, count);
        if (data.size() > bufferTrimAbove) {
            // Moved to the front in place: the buffer keeps the room it grew to, so a command
            // that writes without end costs no allocation per trim and never more memory.
            data.remove(0, data.size() - bufferKeeps);
            trimmed = true;
        }
    }

    QByteArray tail(qsizetype count)
    {
        const std::lock_guard guard(lock);
        return data.right(count);
    }
};

// Reads what is there now through the reader's buffer; false once the output has ended (or
// failed for good).
bool readAvailable(RunOutput &run, FileDescriptor &output, std::vector<char> &buffer)
{
    for (;;) {
        const ssize_t count = ::read(output.get(), buffer.data(), buffer.size());
        if (count > 0) {
            const std::lock_guard guard(run.lock);
            run.append(buffer.data(), count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        output.close();
        const std::lock_guard guard(run.lock);
        run.atEnd = true;
        return false;
    }
}

void reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace shellrun

using shellrun::RunOutput;

struct ShellCommandRunner::Job {
    pid_t pid = -1;
    Date started;
    std::shared_ptr<RunOutput> output;
    // Set once by a stop or the time limit.
    std::optional<ShellCommandResult::Outcome> ending;
    ScheduledWork watchdog;
    // When the time limit passes on the clock that counts suspended time.
    double bootDeadline = 0;
    ScheduledWork forcedStop;
    std::optional<Exit> exit;
    Date exitSeen;
    ScheduledWork drainCheck;
};

ShellCommandRunner::ShellCommandRunner(Scheduler &scheduler, Clock &clock, PellmarActivity &activity,
                                       BootClock bootClock, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_clock(clock), m_bootClock(std::move(bootClock)),
      m_relay(std::make_shared<Relay>())
{
    m_relay->runner = this;
    // Timers stand still while the machine sleeps; a limit that passed meanwhile strikes on wake.
    activity.onWake([self = QPointer<ShellCommandRunner>(this)] {
        if (self)
            self->checkDeadlines();
    });
}

ShellCommandRunner::~ShellCommandRunner()
{
    {
        const std::lock_guard guard(m_relay->lock);
        m_relay->runner = nullptr;
    }
    // The processes run on; their readers reap them when they end.
    for (const auto &[id, job] : m_jobs) {
        const std::lock_guard guard(job->output->lock);
        job->output->orphaned = true;
        const std::uint64_t one = 1;
        (void)!::write(job->output->quit.get(), &one, sizeof one);
    }
}

QVariantMap ShellCommandRunner::runningForViews() const
{
    QVariantMap map;
    for (const auto &[id, started] : m_running)
        map.insert(uuidText(id), started.toDateTime());
    return map;
}

QStringList ShellCommandRunner::arguments(const QString &text, bool readsStartupFiles)
{
    if (readsStartupFiles)
        return {u"-lc"_s, QString(startupWrapper), u"zsh"_s, text};
    return {u"-fc"_s, text};
}

std::shared_ptr<ShellCommandRunner::Job> ShellCommandRunner::job(const QUuid &id) const
{
    const auto found = m_jobs.find(id);
    return found == m_jobs.end() ? nullptr : found->second;
}

void ShellCommandRunner::report(const QUuid &id, const ShellCommandResult &result)
{
    m_running.erase(id);
    Q_EMIT runningChanged();
    if (m_onFinish)
        m_onFinish(id, result);
}

bool ShellCommandRunner::run(const ShellCommand &command, const std::optional<Environment> &environment)
{
    const QUuid id = command.id;
    if (m_jobs.contains(id) || !command.hasCommand())
        return false;
    const Date started = m_clock.now();
    const QString folder = command.folderURL().toLocalFile();
    const auto couldNotStart = [&](const QString &line) {
        report(id, ShellCommandResult::make(ShellCommandResult::Outcome::couldNotStart, std::nullopt, started,
                                            m_clock.now(), QString(), false, line));
        return true;
    };
    if (!QFileInfo(folder).isDir())
        return couldNotStart(u"No folder at "_s + folder);
    const QString notStarted = u"Couldn\u2019t start "_s + shellPath;

    auto output = std::make_shared<RunOutput>(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!output->quit.valid())
        return couldNotStart(notStarted);
    // The folder may go between the look above and the start; the start then fails.
    std::expected<ChildProcess::Spawned, ProcessError> spawned =
        ChildProcess::spawn({.program = QString(shellPath),
                             .arguments = arguments(command.command, m_readsStartupFiles),
                             .environment = environment,
                             .workingDirectory = folder});
    if (!spawned)
        return couldNotStart(notStarted);
    const pid_t pid = spawned->pid;
    const int flags = ::fcntl(spawned->output.get(), F_GETFL);
    ::fcntl(spawned->output.get(), F_SETFL, flags | O_NONBLOCK);

    const void *runKey = output.get();
    try {
        std::thread(
            [output, pipe = std::move(spawned->output), pid, relay = m_relay, id, runKey]() mutable {
                // The end of the child shows as a readable pidfd, so one poll waits on everything.
                FileDescriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
                std::vector<char> buffer(readSize);
                bool exited = false;
                // Calls the runner on its own thread, while it is there.
                const auto tell = [&relay](auto call) {
                    const std::lock_guard guard(relay->lock);
                    if (ShellCommandRunner *runner = relay->runner)
                        QMetaObject::invokeMethod(runner, [runner, call] { call(*runner); }, Qt::QueuedConnection);
                };
                for (;;) {
                    std::array<pollfd, 3> watched{};
                    nfds_t count = 0;
                    if (pipe.valid())
                        watched[count++] = pollfd{pipe.get(), POLLIN, 0};
                    if (!exited && exitWatch.valid())
                        watched[count++] = pollfd{exitWatch.get(), POLLIN, 0};
                    watched[count++] = pollfd{output->quit.get(), POLLIN, 0};
                    const int wait = !exited && !exitWatch.valid() ? 20 : -1;
                    if (::poll(watched.data(), count, wait) < 0 && errno != EINTR)
                        break;
                    // What zsh left in the background may close the output after zsh ended; the
                    // runner, waiting for that, hears of it at once.
                    if (pipe.valid() && !shellrun::readAvailable(*output, pipe, buffer) && exited)
                        tell([id, runKey](ShellCommandRunner &runner) { runner.outputEnded(id, runKey); });
                    if (!exited && ChildProcess::hasEnded(pid)) {
                        exited = true;
                        // Whatever zsh wrote is in the pipe by now; read it before telling.
                        if (pipe.valid())
                            shellrun::readAvailable(*output, pipe, buffer);
                        siginfo_t info{};
                        ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
                        const Exit exit{info.si_code != CLD_EXITED, info.si_status};
                        tell([id, runKey, exit](ShellCommandRunner &runner) { runner.exited(id, runKey, exit); });
                    }
                    pollfd quit{output->quit.get(), POLLIN, 0};
                    if (::poll(&quit, 1, 0) > 0)
                        break;
                }
                pipe.close();
                bool orphaned = false;
                {
                    const std::lock_guard guard(output->lock);
                    orphaned = output->orphaned;
                }
                if (!orphaned)
                    return; // the runner reaped the child when it finished the run
                while (!ChildProcess::hasEnded(pid)) {
                    pollfd end{exitWatch.get(), POLLIN, 0};
                    ::poll(&end, exitWatch.valid() ? 1 : 0, exitWatch.valid() ? -1 : 100);
                }
                shellrun::reap(pid);
            })
            .detach();
    } catch (const std::system_error &) {
        signalRun(pid, SIGKILL);
        shellrun::reap(pid);
        return couldNotStart(notStarted);
    }

    auto job = std::make_shared<Job>();
    job->pid = pid;
    job->started = started;
    job->output = output;
    m_jobs[id] = job;
    m_running[id] = started;
    Q_EMIT runningChanged();
    const double limit = std::max(shortestTimeLimit, command.timeLimit);
    job->bootDeadline = m_bootClock() + limit;
    job->watchdog = m_scheduler.after(limit, this, [this, id] { stop(id, ShellCommandResult::Outcome::timedOut); });
    return true;
}

void ShellCommandRunner::stop(const QUuid &id)
{
    stop(id, ShellCommandResult::Outcome::stopped);
}

bool ShellCommandRunner::run(const QJsonObject &command)
{
    const json::Result<ShellCommand> read = ShellCommand::fromJson(command);
    return read && run(*read, std::nullopt);
}

void ShellCommandRunner::stop(const QString &id)
{
    if (const std::optional<QUuid> uuid = uuidFromText(id))
        stop(*uuid);
}

bool ShellCommandRunner::isRunning(const QString &id) const
{
    const std::optional<QUuid> uuid = uuidFromText(id);
    return uuid && isRunning(*uuid);
}

QVariant ShellCommandRunner::lastLine(const QString &id) const
{
    const std::optional<QUuid> uuid = uuidFromText(id);
    const std::optional<QString> line = uuid ? lastLine(*uuid) : std::nullopt;
    return line ? QVariant(*line) : QVariant();
}

void ShellCommandRunner::stop(const QUuid &id, ShellCommandResult::Outcome ending)
{
    const std::shared_ptr<Job> found = job(id);
    if (!found || found->ending || found->exit || ChildProcess::hasEnded(found->pid))
        return;
    found->ending = ending;
    signalRun(found->pid, SIGTERM);
    found->forcedStop = m_scheduler.after(killDelay, this, [this, id, run = found.get()] {
        const std::shared_ptr<Job> still = job(id);
        // Until the run is finished its child is not reaped, so the group is still its own.
        if (still && still.get() == run && !still->exit && !ChildProcess::hasEnded(still->pid))
            signalRun(still->pid, SIGKILL);
    });
}

void ShellCommandRunner::checkDeadlines()
{
    const double now = m_bootClock();
    QList<QUuid> due;
    for (const auto &[id, job] : m_jobs) {
        if (!job->ending && now >= job->bootDeadline)
            due.append(id);
    }
    for (const QUuid &id : due)
        stop(id, ShellCommandResult::Outcome::timedOut);
}

void ShellCommandRunner::exited(const QUuid &id, const void *run, Exit exit)
{
    const std::shared_ptr<Job> found = job(id);
    if (!found || found->output.get() != run || found->exit)
        return;
    found->exit = exit;
    found->exitSeen = m_clock.now();
    finishOrWait(id);
}

void ShellCommandRunner::outputEnded(const QUuid &id, const void *run)
{
    const std::shared_ptr<Job> found = job(id);
    if (found && found->output.get() == run && found->exit)
        finishOrWait(id);
}

void ShellCommandRunner::finishOrWait(const QUuid &id)
{
    const std::shared_ptr<Job> found = job(id);
    if (!found)
        return;
    bool atEnd = false;
    {
        const std::lock_guard guard(found->output->lock);
        atEnd = found->output->atEnd;
    }
    if (!atEnd && m_clock.now().secondsSince(found->exitSeen) < drainLimit) {
        found->drainCheck = m_scheduler.after(drainStep, this, [this, id] { finishOrWait(id); });
        return;
    }
    finish(id);
}

void ShellCommandRunner::finish(const QUuid &id)
{
    const auto found = m_jobs.find(id);
    if (found == m_jobs.end())
        return;
    const std::shared_ptr<Job> job = found->second;
    m_jobs.erase(found);
    job->watchdog.cancel();
    job->forcedStop.cancel();
    job->drainCheck.cancel();
    shellrun::reap(job->pid);

    ShellCommandOutput::Tail kept;
    bool trimmed = false;
    {
        const std::lock_guard guard(job->output->lock);
        kept = ShellCommandOutput::tail(job->output->data, ShellCommandOutput::byteLimit);
        trimmed = kept.cut || job->output->trimmed;
    }
    QString output = ShellCommandOutput::cleaned(QString::fromUtf8(kept.bytes));
    const Exit exit = job->exit.value_or(Exit{});
    using Outcome = ShellCommandResult::Outcome;
    const Outcome outcome = job->ending ? *job->ending : !exit.signalled && exit.value == 0 ? Outcome::succeeded : Outcome::failed;
    const qint32 exitCode = exit.signalled ? 128 + exit.value : exit.value;
    report(id, ShellCommandResult::make(outcome, exitCode, job->started, m_clock.now(), std::move(output), trimmed));

    const std::lock_guard guard(job->output->lock);
    job->output->closed = true;
    job->output->data = QByteArray();
    const std::uint64_t one = 1;
    (void)!::write(job->output->quit.get(), &one, sizeof one);
}

std::optional<QString> ShellCommandRunner::lastLine(const QUuid &id) const
{
    const std::shared_ptr<Job> found = job(id);
    if (!found)
        return std::nullopt;
    const QString text = ShellCommandOutput::cleaned(QString::fromUtf8(found->output->tail(liveTailBytes)));
    return ShellCommandOutput::lastLine(text, liveLineLimit);
}

} // namespace kit
