#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

// Runs the small programs the now-playing widgets talk to players through, and builds the
// guarded scripts of the desktop where scripts drive players. A run gives the program's
// standard output, trimmed, when it exits with status 0 and wrote valid UTF-8, and nothing
// otherwise; it never goes through a shell, is ended with its whole process group at its time
// limit, and keeps at most 1 MiB of output (more gives nothing: a cut answer is no answer).
namespace Automation {

inline constexpr double defaultTimeout = 10.0;
inline constexpr qsizetype outputCap = qsizetype{1024} * 1024;
// The scripting host of the desktop that has one; absent here, so its runs give nothing.
inline constexpr QLatin1StringView scriptHost{"/usr/bin/osascript"};

// Runs the program at its absolute path with the arguments and waits for it. Blocks: never on
// the UI thread.
std::optional<QString> runNow(const QString &program, const QStringList &arguments, double timeout = defaultTimeout);

// The same on a pool thread, answering once on `context`'s thread unless the context is gone.
void run(QObject *context, const QString &program, const QStringList &arguments,
         std::function<void(std::optional<QString>)> done, double timeout = defaultTimeout);

// The scripting host's arguments for a script text: "-l", "JavaScript" for JavaScript, then
// "-e" and the text.
QStringList scriptArguments(const QString &script, bool javaScript);
// Runs a script text through the scripting host.
void run(QObject *context, const QString &script, bool javaScript, std::function<void(std::optional<QString>)> done);

// The seven lines that run `body` inside a tell block to the application, only while it runs
// and for at most `seconds`. None for an identifier outside [A-Za-z0-9._-]+, which would
// otherwise end the quoted name and run words of its own.
std::optional<QString> tellIfRunning(const QString &appID, qint64 seconds, const QString &body);

// The text as a string literal of the scripts: backslashes doubled, then quotes escaped.
QString quoted(const QString &text);

// Whether scripts may drive the application. The desktops here ask no consent for that.
std::optional<bool> permission(const QString &appID);

} // namespace Automation

} // namespace kit
