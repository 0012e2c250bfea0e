#pragma once

#include "kit/process/DevTool.h"
#include "kit/widgets/github/GitHubAccountState.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

namespace kit {

// The GitHub command-line tool as the kit's GitHub readers use it: where it is looked for,
// the environment and time limit of each call. The tool does all signing in and all network
// traffic; the kit only reads what it prints.
struct GitHubCLI {
    // Seconds one call may take before its process group is ended.
    static constexpr double callLimit = 20;

    // Where the tool is looked for, asked anew on every read, so a tool installed or removed
    // between two reads is seen on the next one.
    std::function<QStringList()> candidates;
    double timeout = callLimit;

    // The fixed places below the user's home folder as it is at each read.
    static GitHubCLI standard();
};

// The places the tool is looked for, in order; `home` has no trailing slash. The user's search
// path is never searched: a program that merely shares the tool's name there is not run.
QStringList ghCandidatePaths(const QString &home);
// The first candidate that is an executable file, or none.
std::optional<QString> ghExecutable(const QStringList &candidates);
// Set to "1" in every call's environment, so the tool never prompts, announces updates or
// writes colours into what we parse.
QMap<QString, std::optional<QString>> ghVariables();
// Lower-case pieces of the tool's error text that mean the network failed, in the order tried.
const QStringList &ghOfflineMarkers();

// The one line shown for a failure the tool explained no better: the first non-blank line of
// its error text, trimmed, without the tool's "gh: " prefix, shortened to 140 characters.
QString ghFailureText(const QString &errors);

// The text of `failed` when the tool's process could not be started.
QString ghStartFailureText();

// One call of the tool with these arguments, blocking until it has ended: its run, or `noCLI`
// when no candidate is executable, or `failed` when its process could not be started.
std::expected<DevTool::Run, GitHubAccountState> ghCall(const GitHubCLI &cli, const QStringList &arguments);

} // namespace kit
