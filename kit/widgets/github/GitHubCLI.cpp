#include "kit/widgets/github/GitHubCLI.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A message of this many characters or more is cut to one less than the longest kept, plus "…".
constexpr qsizetype longestMessage = 140;

// The first line that holds more than blanks (the tab and the space separators), trimmed of
// them; empty when there is none.
QStringView firstLine(QStringView text)
{
    for (const QStringView line : splitLines(text, EmptyPieces::drop)) {
        const QStringView trimmed = trimmedWhiteSpace(line);
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

} // namespace

GitHubCLI GitHubCLI::standard()
{
    return GitHubCLI{.candidates = [] { return ghCandidatePaths(QDir::homePath()); }};
}

QStringList ghCandidatePaths(const QString &home)
{
    return {
        u"/opt/homebrew/bin/gh"_s,
        u"/usr/local/bin/gh"_s,
        u"/opt/local/bin/gh"_s,
        home + u"/.local/bin/gh"_s,
        home + u"/bin/gh"_s,
        home + u"/.nix-profile/bin/gh"_s,
        u"/run/current-system/sw/bin/gh"_s,
        u"/nix/var/nix/profiles/default/bin/gh"_s,
        home + u"/.local/share/mise/shims/gh"_s,
        home + u"/.asdf/shims/gh"_s,
        // Debian's package installs the tool here.
        u"/usr/bin/gh"_s,
    };
}

std::optional<QString> ghExecutable(const QStringList &candidates)
{
    return DevTool::firstExecutable(candidates);
}

QMap<QString, std::optional<QString>> ghVariables()
{
    return {{u"GH_PROMPT_DISABLED"_s, u"1"_s}, {u"GH_NO_UPDATE_NOTIFIER"_s, u"1"_s}, {u"NO_COLOR"_s, u"1"_s}};
}

const QStringList &ghOfflineMarkers()
{
    static const QStringList markers{
        u"error connecting to"_s,  u"check your internet connection"_s, u"dial tcp"_s,
        u"no such host"_s,         u"network is unreachable"_s,         u"connection refused"_s,
        u"connection reset"_s,     u"i/o timeout"_s,                    u"tls handshake timeout"_s,
        u"timeout awaiting"_s,     u"context deadline exceeded"_s,
    };
    return markers;
}

QString ghFailureText(const QString &errors)
{
    QStringView message = firstLine(errors);
    // Dropped once and not trimmed again: "gh: " alone was already trimmed to "gh:" above.
    if (message.startsWith(u"gh: "))
        message = message.sliced(4);
    if (message.isEmpty())
        return u"GitHub CLI stopped without saying why"_s;
    if (graphemeCount(message) > longestMessage)
        return graphemePrefix(message, longestMessage - 1).toString() + u'\u2026';
    return message.toString();
}

QString ghStartFailureText()
{
    return u"GitHub CLI couldn\u2019t start"_s;
}

std::expected<DevTool::Run, GitHubAccountState> ghCall(const GitHubCLI &cli, const QStringList &arguments)
{
    const std::optional<QString> path = ghExecutable(cli.candidates ? cli.candidates() : QStringList{});
    if (!path)
        return std::unexpected(GitHubAccountState::of(GitHubAccountState::Kind::noCLI));
    std::optional<DevTool::Run> run = DevTool::run(*path, arguments, DevTool::environment(ghVariables()), std::nullopt, cli.timeout);
    if (!run)
        return std::unexpected(GitHubAccountState::failed(ghStartFailureText()));
    return std::move(*run);
}

} // namespace kit
