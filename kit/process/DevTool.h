#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

// The kit's one way of running a command-line tool: the container engine's client, the process
// lister of the local servers, the version-control and code-hosting tools. It finds a tool on a
// fixed list of paths, builds the environment tools run in, and runs one to its end through
// `ChildProcess` (an argument list, a time limit, capped output, a process group ended whole).
namespace DevTool {

using Environment = QMap<QString, QString>;

struct Run {
    // The exit code, or the number of the signal that ended the child.
    int status = 0;
    QByteArray output;
    // Standard error as UTF-8, invalid sequences replaced by U+FFFD.
    QString errors;
    bool timedOut = false;
    // An output stream passed its cap and was cut.
    bool trimmed = false;

    QString text() const { return QString::fromUtf8(output); }
    bool succeeded() const { return status == 0 && !timedOut; }

    friend bool operator==(const Run &, const Run &) = default;
};

// The first candidate that is an executable file; none when no candidate is.
std::optional<QString> firstExecutable(const QStringList &candidates);

// The application's environment with the overrides applied (a value sets, none removes), and the
// search path completed by the folders tools are commonly installed in.
Environment environment(const QMap<QString, std::optional<QString>> &overrides);
// The same from a given environment; the form the one above uses.
Environment environment(Environment base, const QMap<QString, std::optional<QString>> &overrides);

// Runs `path` with `arguments` to its end and blocks until it has; none when it cannot start.
// Without an environment the child inherits the application's. Call it off the UI thread.
std::optional<Run> run(const QString &path, const QStringList &arguments, const std::optional<Environment> &environment,
                       const std::optional<QByteArray> &input, double timeout);

// Runs on a worker thread and hands the result to `done` on `context`'s thread, never once the
// context is gone. The time limit is the only bound on the child.
void runInBackground(const QString &path, const QStringList &arguments, const std::optional<Environment> &environment,
                     double timeout, QObject *context, std::function<void(std::optional<Run>)> done);

} // namespace DevTool

} // namespace kit
