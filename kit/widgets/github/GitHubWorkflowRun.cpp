/*
 * Derives what the Actions widgets show of a workflow run: a short repository name, one status out
 * of the service's two words, and the names and activity of that status. `statusFrom` is the only
 * place where the service's words are interpreted; the rest works on the enum.
 */
#include "kit/widgets/github/GitHubWorkflowRun.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kit {

QString GitHubWorkflowRun::shortRepository() const
{
    // Empty pieces are skipped, so "owner/name/" still gives "name"; a text of slashes alone has
    // no pieces and comes back whole.
    const QStringList pieces = repository.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? repository : pieces.last();
}

GitHubWorkflowRun::Status GitHubWorkflowRun::statusFrom(const std::optional<QString> &status,
                                                        const std::optional<QString> &conclusion)
{
    const auto statusIs = [&status](std::initializer_list<QStringView> words) {
        return status && std::find(words.begin(), words.end(), QStringView(*status)) != words.end();
    };
    const auto conclusionIs = [&conclusion](std::initializer_list<QStringView> words) {
        return conclusion && std::find(words.begin(), words.end(), QStringView(*conclusion)) != words.end();
    };
    // Every comparison is exact: the service's words are lower case, and anything else is not
    // one of them.
    if (statusIs({u"in_progress"}))
        return Status::running;
    if (statusIs({u"queued", u"requested", u"pending"}))
        return Status::queued;
    // A run held by a deployment protection rule.
    if (statusIs({u"waiting"}))
        return Status::waiting;
    // From here the status is absent, "completed" or unknown, so the conclusion may decide: no
    // status with "success" is passed.
    if (conclusionIs({u"success"}))
        return Status::passed;
    if (conclusionIs({u"failure", u"startup_failure", u"timed_out"}))
        return Status::failed;
    if (conclusionIs({u"cancelled"}))
        return Status::cancelled;
    if (conclusionIs({u"action_required"}))
        return Status::actionRequired;
    if (conclusionIs({u"skipped", u"neutral", u"stale"}))
        return Status::skipped;
    // No known conclusion either. A completed run then counts as skipped, so it does not look
    // active; a missing or unknown status counts as queued, which `isActive` reports as
    // unfinished.
    if (!status)
        return Status::queued;
    if (*status == u"completed"_s)
        return Status::skipped;
    return Status::queued;
}

QString GitHubWorkflowRun::statusName() const
{
    return enumName(status);
}

QString GitHubWorkflowRun::label(Status status)
{
    return enumTitle(status);
}

bool GitHubWorkflowRun::isActive(Status status)
{
    return status == Status::queued || status == Status::running || status == Status::waiting;
}

} // namespace kit
