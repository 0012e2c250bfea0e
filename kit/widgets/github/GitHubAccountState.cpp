#include "kit/widgets/github/GitHubAccountState.h"

#include "kit/widgets/github/GitHubCLI.h"

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The tool's own exit status for "not signed in".
constexpr int signedOutStatus = 4;

} // namespace

QString GitHubAccountState::kindName() const
{
    return enumName(m_kind);
}

GitHubAccountState GitHubAccountState::failure(int status, const QString &errors, bool timedOut)
{
    // A call that ran out of time says nothing reliable about signing in, whatever it printed.
    if (timedOut)
        return of(Kind::offline);
    if (status == signedOutStatus)
        return of(Kind::signedOut);
    const QString lower = errors.toLower();
    if (lower.contains(u"http 401"_s) || lower.contains(u"bad credentials"_s))
        return of(Kind::signedOut);
    for (const QString &marker : ghOfflineMarkers()) {
        if (lower.contains(marker))
            return of(Kind::offline);
    }
    return failed(ghFailureText(errors));
}

} // namespace kit
