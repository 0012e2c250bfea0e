#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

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
        // The deadline passed while the run was still open, and its group was signalled.
        bool timedOut = false;
        // A stream wrote more than the cap; what it kept is its beginning.
        bool trimmed = false;
    };

    // None when the child could not be started (no such file, not executable, …).
    static std::optional<Result> run(const Request &request);
};

} // namespace kit
