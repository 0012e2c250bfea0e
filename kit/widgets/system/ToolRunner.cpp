#include "kit/widgets/system/ToolRunner.h"

#include "kit/process/ChildProcess.h"

namespace kit {

std::optional<QByteArray> ToolRunner::run(const QString &path, const QStringList &arguments, double timeout)
{
    const std::expected<ChildProcess::Result, ProcessError> result =
        ChildProcess::run({.program = path, .arguments = arguments, .timeout = timeout});
    // Output cut at the cap would parse as something it is not, so it counts as none.
    if (!result || result->signalled || result->timedOut || result->trimmed || result->status != 0)
        return std::nullopt;
    return result->output;
}

} // namespace kit
