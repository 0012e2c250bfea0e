/*
 * Builds the display texts of a pull request from its fields.
 */
#include "kit/widgets/github/GitHubPullRequest.h"

#include <QStringList>

namespace kit {

QString GitHubPullRequest::reference() const
{
    return repository + u'#' + QString::number(number);
}

QString GitHubPullRequest::shortReference() const
{
    // With no non-empty piece the whole repository text is used, so last() is not called on an
    // empty list.
    const QStringList pieces = repository.split(u'/', Qt::SkipEmptyParts);
    return (pieces.isEmpty() ? repository : pieces.last()) + u'#' + QString::number(number);
}

QString GitHubPullRequest::checksName() const
{
    return enumName(checks);
}

QString GitHubPullRequest::decisionName() const
{
    return decision ? enumName(*decision) : QString();
}

} // namespace kit
