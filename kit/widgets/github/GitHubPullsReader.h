#pragma once

#include "kit/widgets/github/GitHubCLI.h"
#include "kit/widgets/github/GitHubPullsReading.h"

#include <QByteArray>
#include <QJsonValue>

#include <optional>

namespace kit {

// Reads, with one GraphQL call through the GitHub command-line tool, the open pull requests
// waiting for the user's review and those the user opened. An answer with data counts whatever
// the tool's exit status; every failure is a state of the reading.
namespace GitHubPullsReader {

// The GraphQL query's argument, "query=" and the query, as given to the tool.
QString queryArgument();
// The date of a request whose last change the answer does not give: 0001-01-01 00:00:00 UTC.
inline constexpr Date undated{-63113904000.0};

// Runs the tool once and blocks until it has ended; call it off the UI thread.
GitHubPullsReading read(const GitHubCLI &cli);
// The `ready` reading of the tool's output, or none when it holds no usable answer.
std::optional<GitHubPullsReading> reading(const QByteArray &answer);
// The request of one search result, or none when it lacks a number, a title, an https address
// or its repository's name. A result of the wrong shape is refused through `broken`.
std::optional<GitHubPullRequest> pullRequest(const QJsonValue &node, bool &broken);

} // namespace GitHubPullsReader

} // namespace kit
