#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/github/GitHubActionsReading.h"
#include "kit/widgets/github/GitHubCLI.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kit {

class Clock;

// Reads the newest Actions runs of a few repositories through the GitHub command-line tool:
// those the user picked, else those an earlier read asked, else those found among the user's
// recently pushed repositories. The runs of all of them are asked at the same time, one tool
// process per repository, a few at once. Every failure is a state of the reading; nothing
// throws. The operations other than `read` are pure and may run on any thread.
namespace GitHubActionsReader {

// Runs asked for per repository.
inline constexpr int runsPerRepository = 10;
// Most repositories taken from the discovery answer.
inline constexpr int repositoryLimit = 6;
// Most runs kept in a reading.
inline constexpr int runLimit = 12;
// A discovered repository was pushed no longer ago than this (30 days).
inline constexpr double recentWindow = 2592000;
inline constexpr double offlineInterval = 60;
inline constexpr double activeInterval = 30;
inline constexpr double quietInterval = 180;
// Most runs requests under way at once, so a long picked list never starts hundreds of
// processes together.
inline constexpr int parallelRequests = 6;

// The REST path of the discovery request.
QString repositoriesPath();

// One run of a runs answer as the service gives it; every field may be missing.
struct Run {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> displayTitle;
    std::optional<QString> headBranch;
    std::optional<QString> status;
    std::optional<QString> conclusion;
    std::optional<QString> htmlUrl;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> runStartedAt;
    std::optional<QString> actorLogin;
    // The repository object's full name; absent when the object or the name is.
    std::optional<QString> repositoryName;
};

// Blocks until every request has ended; call it off the UI thread. `found` is asked only when
// no picked name is valid. The clock gives the time a discovery is judged at.
GitHubActionsReading read(const GitHubCLI &cli, const QStringList &picked, const std::optional<QStringList> &found,
                          const Clock &clock);

// Whether the text is a full name (owner "/" name, each of ASCII letters, digits, "-", "_" and
// ".", at most 100 long, neither "." nor "..") that may go into a request path.
bool isValidRepository(QStringView text);
// The REST path of the runs of a valid full name.
QString runsPath(const QString &fullName);
// The names of the first `limit` recently pushed, usable repositories of a discovery answer;
// none when the answer cannot be decoded.
std::optional<QStringList> recentRepositories(const QByteArray &answer, Date now, int limit);
// The runs of a runs answer; none when it cannot be decoded or lacks the runs.
std::optional<QList<GitHubWorkflowRun>> runs(const QByteArray &answer);
// The run as shown, or none when it lacks an id, an https address or a repository name.
std::optional<GitHubWorkflowRun> workflowRun(const Run &run);
// Owner "/" name from the first two pieces of an address's path, or none.
std::optional<QString> repository(const QUrl &url);
// First run of each id only; the active ones by start, latest first, then the others by last
// change, latest first; at most `limit`.
QList<GitHubWorkflowRun> newest(const QList<GitHubWorkflowRun> &runs, int limit);
// Seconds until the next look after this reading.
double pollInterval(const GitHubActionsReading &reading);

} // namespace GitHubActionsReader

} // namespace kit
