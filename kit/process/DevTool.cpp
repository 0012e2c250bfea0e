/*
 * Picks a tool's path, builds its environment and runs it, as separate steps that share no state.
 * The caller carries the path and environment from one to the next, so a run given no environment
 * does not get the completed search path. The background form wraps the blocking one, so both
 * report results alike.
 */
#include "kit/process/DevTool.h"

#include "kit/concurrency/BackgroundRun.h"
#include "kit/process/ChildProcess.h"

#include <QFileInfo>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace kit::DevTool {

std::optional<QString> firstExecutable(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        // Folders can carry the execute bit too; the file test keeps them out.
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return std::nullopt;
}

Environment environment(const QMap<QString, std::optional<QString>> &overrides)
{
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    Environment base;
    for (const QString &name : system.keys())
        base.insert(name, system.value(name));
    return environment(std::move(base), overrides);
}

Environment environment(Environment base, const QMap<QString, std::optional<QString>> &overrides)
{
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (it.value())
            base.insert(it.key(), *it.value());
        else
            base.remove(it.key());
    }
    // Read after the overrides, so a replaced or removed PATH is completed too.
    QString path = base.value(u"PATH"_s, u"/usr/bin:/bin:/usr/sbin:/sbin"_s);
    for (const QString &folder : {u"/opt/homebrew/bin"_s, u"/usr/local/bin"_s}) {
        // Whole entries are compared and additions go last, so earlier folders keep precedence:
        // /usr/local/bin:/usr/bin only gains /opt/homebrew/bin at its end.
        if (!path.split(u':', Qt::SkipEmptyParts).contains(folder))
            path += u':' + folder;
    }
    base.insert(u"PATH"_s, path);
    return base;
}

std::optional<Run> run(const QString &path, const QStringList &arguments, const std::optional<Environment> &environment,
                       const std::optional<QByteArray> &input, double timeout)
{
    const std::expected<ChildProcess::Result, ProcessError> result = ChildProcess::run(
        {.program = path, .arguments = arguments, .environment = environment, .input = input, .timeout = timeout});
    // Only a failed start gives none; a non-zero exit or a timeout still yields a Run.
    if (!result)
        return std::nullopt;
    return Run{.status = result->status,
               .output = result->output,
               .errors = QString::fromUtf8(result->errors),
               .timedOut = result->timedOut,
               .trimmed = result->trimmed};
}

void runInBackground(const QString &path, const QStringList &arguments, const std::optional<Environment> &environment,
                     double timeout, QObject *context, std::function<void(std::optional<Run>)> done)
{
    // Captured by copy, since the caller's arguments may be gone when the worker runs.
    kit::runInBackground<std::optional<Run>>(
        context, [path, arguments, environment, timeout] { return run(path, arguments, environment, std::nullopt, timeout); },
        std::move(done));
}

} // namespace kit::DevTool
