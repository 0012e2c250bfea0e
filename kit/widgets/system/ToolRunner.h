#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// Runs a command-line tool by its absolute path and answers what it printed, but only when it
// exited with status 0: a tool that cannot start, fails, is stopped at the time limit or prints
// more than a run keeps answers nothing. The tool leads a process group of its own; at the
// limit the group is asked to end and killed 2 s later, and reading stops once it is gone, so
// a tool that ignores the request, or a grandchild that keeps the output open, cannot hold the
// caller. Blocks its caller: call it off the UI thread.
namespace ToolRunner {

std::optional<QByteArray> run(const QString &path, const QStringList &arguments, double timeout);

} // namespace ToolRunner

} // namespace kit
