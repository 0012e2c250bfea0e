#pragma once

#include "kit/process/DevTool.h"
#include "kit/widgets/repositories/RepositoryState.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// The one place that talks to git for the repository widgets: it finds git, reads one folder
// (status, remotes, git folder, operation under way) and turns a failed call into a problem.
// Every operation blocks its caller while git runs; call them off the UI thread.
namespace RepositoryReader {

struct Options {
    // Where git is looked for, in order; the user's search path is never searched. "/usr"
    // stands for the developer tools' folder of the platforms that have one.
    QStringList gitCandidates{QStringLiteral("/opt/homebrew/bin/git"), QStringLiteral("/usr/local/bin/git"),
                              QStringLiteral("/usr/bin/git")};
    double statusLimit = 15;
    double callLimit = 5;
};

// The environment of every git call: no prompts, pagers, editors or optional locks, the C
// locale, and none of the variables that would point git at another repository. Built once.
const DevTool::Environment &environment();

std::optional<QString> gitPath(const Options &options = {});
// Never fails: a read that went wrong is a state with a problem.
RepositoryState read(const QString &folder, const QString &git, const std::optional<QString> &gitFolder,
                     const Options &options = {});
// The top folder of the working tree holding the folder, or none.
std::optional<QString> topFolder(const QString &folder, const QString &git, const Options &options = {});
RepositoryProblem problem(const QString &errors, bool timedOut);
// The one sentence of git's error text worth showing, or none.
std::optional<QString> errorLine(const QString &errors);
// The folder's last component, or the whole path when that is empty.
QString folderName(const QString &path);

} // namespace RepositoryReader

} // namespace kit
