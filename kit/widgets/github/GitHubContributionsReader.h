#pragma once

#include "kit/widgets/github/GitHubCLI.h"
#include "kit/widgets/github/GitHubContributions.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// Reads the signed-in user's contribution calendar with one GraphQL call through the GitHub
// command-line tool. A usable calendar counts whatever the tool's exit status; malformed days
// and weeks are dropped rather than failing the read. Every failure is a state of the reading.
namespace GitHubContributionsReader {

// The service's web host; profiles elsewhere are not trusted.
QString webHost();
// The GraphQL query's argument, "query=" and the query, as given to the tool.
QString queryArgument();

// Runs the tool once and blocks until it has ended; call it off the UI thread.
GitHubContributionsReading read(const GitHubCLI &cli);
// The calendar in the tool's output, or none when it holds no usable one.
std::optional<GitHubContributions> contributions(const QByteArray &answer);
// The address when it is an https address on the service's web host or a subdomain of it.
std::optional<QUrl> checkedProfile(const QUrl &url);
// 0 to 4 from the service's level word, or from the count when the word is not one of them.
qint64 level(const std::optional<QString> &word, qint64 count);

} // namespace GitHubContributionsReader

} // namespace kit
