#pragma once

#include "kit/files/FileDescriptor.h"
#include "kit/process/ProcessError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <optional>

namespace kit {

// Runs one command-line tool to its end, safely: the executable and its arguments are passed as
// they are (never through a shell), the child leads a process group of its own that is ended
// whole at the time limit (SIGTERM, then SIGKILL 2 s later), each output stream is kept up to a
// cap, and no descriptor of ours reaches the child. Blocks its caller; call it off the UI thread.
// Any number of runs may go on at once from different threads.
class ChildProcess {
public:
    // Each stream keeps at most this many bytes; the rest is read and dropped.
    static constexpr qsizetype defaultOutputCap = qsizetype{16} * 1024 * 1024;
    // How long a group that ignored SIGTERM gets before SIGKILL.
    static constexpr double killDelay = 2.0;
    // How long to wait for the streams to close after SIGKILL; a process outside the group may
    // still hold them, and it must not hold the run.
    static constexpr double drainDelay = 0.5;

    struct Request {
        // An absolute path; nothing is searched.
        QString program;
        // Without the program's name.
        QStringList arguments;
        // Replaces the inherited environment when given.
        std::optional<QMap<QString, QString>> environment;
        // Written to the child's standard input, which is the null device otherwise.
        std::optional<QByteArray> input;
        // Seconds; 0 or less ends the run at once.
        double timeout = 10;
        qsizetype outputCap = defaultOutputCap;
    };

    struct Result {
        // The exit code, or the number of the signal that ended the child.
        int status = 0;
        bool signalled = false;
        QByteArray output;
        QByteArray errors;
        // The deadline found the child itself still running, and its group was signalled. A
        // child that ended in time while a process it started kept its streams open has not
        // timed out: the group is still signalled and the streams given up, so the run ends.
        bool timedOut = false;
        // A stream wrote more than the cap; what it kept is its beginning.
        bool trimmed = false;
    };

    // The program and the system's reason when the child could not be started (no such file,
    // not permitted, …).
    [[nodiscard]] static std::expected<Result, ProcessError> run(const Request &request);

    // A child left running for its caller, for runs that outlast a call: its standard output and
    // standard error share one pipe whose reading end the caller gets, its standard input is the
    // null device, and it leads a process group of its own, so signalling the group reaches what
    // it started. The caller watches, signals and reaps it.
    struct Spawn {
        QString program;
        QStringList arguments;
        // Replaces the inherited environment when given.
        std::optional<QMap<QString, QString>> environment;
        std::optional<QString> workingDirectory;
        // A descriptor of the caller's that becomes the child's standard input, which is the
        // null device otherwise; the caller keeps its own and closes it when it likes.
        int input = -1;
        // Whether standard error shares the output's pipe or goes to the null device.
        enum class Errors { withOutput, discarded } errors = Errors::withOutput;
    };

    struct Spawned {
        int pid = -1;
        FileDescriptor output;
    };

    // The program and the system's reason when the child could not be started, also when the
    // working folder cannot be entered.
    [[nodiscard]] static std::expected<Spawned, ProcessError> spawn(const Spawn &request);

    // Starts a program that lives on by itself, such as a terminal window: in a session of its
    // own, its streams on the null device, reaped by a thread of its own when it ends. The
    // program and the system's reason when it could not be started.
    [[nodiscard]] static std::expected<void, ProcessError> startDetached(const QString &program,
                                                                         const QStringList &arguments);
    // The same with an environment and a working folder of its own; the request's streams are
    // not used.
    [[nodiscard]] static std::expected<void, ProcessError> startDetached(const Spawn &request);

    // Whether a child of ours has ended, without reaping it: until it is reaped neither its pid
    // nor its group's id can go to another process, so signalling them never reaches a stranger.
    static bool hasEnded(int pid);

    // A child spoken with while it runs, for tools that answer over their standard streams:
    // the caller writes to its standard input and reads its standard output as it comes, and
    // its standard error goes to the null device. The child leads a process group of its own,
    // which is ended whole (SIGTERM, then SIGKILL) when the deadline passes and when the
    // conversation is dropped; the child is always reaped. Blocks its caller: off the UI thread.
    class Conversation {
    public:
        struct Request {
            QString program;
            QStringList arguments;
            std::optional<QMap<QString, QString>> environment;
            std::optional<QString> workingDirectory;
            // Seconds from the start to the end of the conversation, whatever the child does.
            double timeout = 10;
        };

        // None when the child could not be started.
        static std::unique_ptr<Conversation> start(const Request &request);
        ~Conversation();
        Conversation(const Conversation &) = delete;
        Conversation &operator=(const Conversation &) = delete;

        // Writes all of the bytes; false when the child stopped reading or the deadline passed.
        // SIGPIPE stays blocked on the calling thread meanwhile, so a child gone cannot end us.
        bool write(QByteArrayView bytes);
        // Waits for output and returns what came, at most `most` bytes; empty at the end of the
        // output and once the deadline has passed, when the group has been ended.
        QByteArray read(qsizetype most = 65536);
        // The deadline passed and the group was ended.
        bool timedOut() const { return m_timedOut; }
        int processId() const { return m_pid; }

    private:
        Conversation(int pid, FileDescriptor input, FileDescriptor output, double timeout);
        // Waits until the descriptor is ready for `events`; false at the deadline.
        bool waitFor(int fd, short events);
        void end();

        int m_pid = -1;
        FileDescriptor m_input;
        FileDescriptor m_output;
        double m_deadline = 0;
        bool m_timedOut = false;
        bool m_ended = false;
    };
};

} // namespace kit
