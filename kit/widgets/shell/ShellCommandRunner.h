#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/shell/ShellCommandResult.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kit {

class Clock;
class PellmarActivity;
class Scheduler;
struct ShellCommand;

// Runs the user's saved commands in zsh, at most one run per command at a time. A run's output
// and errors go to one bounded buffer read by a thread of its own; the command's time limit is
// kept by a watchdog that counts suspended time too; a stop ends the process group zsh leads, so
// what the command started ends with it. Every end of a run, and every failure to start one,
// reaches `onFinish` as a result on the UI thread. The owner makes the runner and holds it;
// destroying it stops no process. UI thread only.
class ShellCommandRunner final : public QObject {
    Q_OBJECT
    // Command ids as upper-case text, each with the time its run started.
    Q_PROPERTY(QVariantMap running READ runningForViews NOTIFY runningChanged)

public:
    using Environment = QMap<QString, QString>;
    using Finish = std::function<void(const QUuid &id, const ShellCommandResult &result)>;
    // Seconds on a clock that keeps counting while the machine sleeps.
    using BootClock = std::function<double()>;

    static constexpr QLatin1StringView shellPath{"/bin/zsh"};
    // A command's time limit below this counts as this.
    static constexpr double shortestTimeLimit = 1;
    // How long a run that ignores SIGTERM gets before SIGKILL.
    static constexpr double killDelay = 2;
    // How long the output is awaited after zsh ended, and how often it is looked at meanwhile:
    // a background process of the command may hold the output open for ever.
    static constexpr double drainLimit = 0.5;
    static constexpr double drainStep = 0.05;
    // The live last line is read from this many last bytes, and is at most this many characters.
    static constexpr qsizetype liveTailBytes = 8192;
    static constexpr qsizetype liveLineLimit = 120;

    // The scheduler and the clock time the runs; the activity says when the machine wakes, when
    // the time limits are looked at again. All must outlive the runner.
    ShellCommandRunner(Scheduler &scheduler, Clock &clock, PellmarActivity &activity, BootClock bootClock,
                       QObject *parent = nullptr);
    ~ShellCommandRunner() override;

    // The commands whose process was launched and whose run has not been finished, each with
    // the time it started.
    const std::map<QUuid, Date> &running() const { return m_running; }
    QVariantMap runningForViews() const;

    // Results are dropped while none is set.
    void setOnFinish(Finish onFinish) { m_onFinish = std::move(onFinish); }
    // Whether zsh loads the user's startup files; read when a run starts. True at first.
    bool readsStartupFiles() const { return m_readsStartupFiles; }
    void setReadsStartupFiles(bool reads) { m_readsStartupFiles = reads; }

    // Starts the command with the given environment as a whole, or the application's own.
    // False when nothing happened: the command runs already or its text is blank. True when it
    // was launched, or when its failure to start was handed to `onFinish`.
    bool run(const ShellCommand &command, const std::optional<Environment> &environment);
    // Asks the command's run to stop; its outcome becomes `stopped`. Nothing when it does not run.
    void stop(const QUuid &id);
    bool isRunning(const QUuid &id) const { return m_running.contains(id); }
    // The last line of a running command's newest output, cleaned; none when it does not run.
    std::optional<QString> lastLine(const QUuid &id) const;

    // The same for views: a command in its stored form (one that does not read is not run,
    // false), ids as text.
    Q_INVOKABLE bool run(const QJsonObject &command);
    Q_INVOKABLE void stop(const QString &id);
    Q_INVOKABLE bool isRunning(const QString &id) const;
    // Null when the command does not run.
    Q_INVOKABLE QVariant lastLine(const QString &id) const;

    // zsh's arguments for a command text: a login shell that also loads the user's interactive
    // startup file, quietly, before it evaluates the text; or a shell with no startup files.
    static QStringList arguments(const QString &text, bool readsStartupFiles);

Q_SIGNALS:
    void runningChanged();

private:
    struct Job;
    struct Exit;
    struct Relay;

    void report(const QUuid &id, const ShellCommandResult &result);
    void stop(const QUuid &id, ShellCommandResult::Outcome ending);
    void exited(const QUuid &id, const void *run, Exit exit);
    void outputEnded(const QUuid &id, const void *run);
    void finishOrWait(const QUuid &id);
    void finish(const QUuid &id);
    void checkDeadlines();
    std::shared_ptr<Job> job(const QUuid &id) const;

    Scheduler &m_scheduler;
    Clock &m_clock;
    BootClock m_bootClock;
    std::map<QUuid, Date> m_running;
    Finish m_onFinish;
    bool m_readsStartupFiles = true;
    std::map<QUuid, std::shared_ptr<Job>> m_jobs;
    std::shared_ptr<Relay> m_relay;
};

} // namespace kit
