/*
 * Turns one answer of the GitHub command-line tool into the two pull-request lists. `read` runs
 * the query and hands the output to `reading`, which checks the outer object and then takes the
 * login and both searches from it. `search` gives each result to `pullRequest`, which asks
 * `checks` for the state of the last commit. One `broken` flag goes by reference through these
 * steps and is only ever raised, so a wrong type found deep inside refuses the whole answer, while
 * a result that merely lacks a needed value is left out alone.
 */
#include "kit/widgets/github/GitHubPullsReader.h"

#include "kit/json/Json.h"
#include "kit/widgets/github/GitHubFields.h"

#include <QJsonDocument>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit::GitHubPullsReader {

namespace {

using Keys = GitHubFields::Keys;
using Checks = GitHubPullRequest::Checks;
using Decision = GitHubPullRequest::Decision;

// The fields of a nested object, or none when it is absent; a wrong type marks `broken`.
std::optional<GitHubFields> nested(GitHubFields &outer, const QString &name)
{
    const std::optional<QJsonObject> object = outer.object(name);
    return object ? std::optional<GitHubFields>(std::in_place, *object, Keys::asGiven) : std::nullopt;
}

// A missing object and a missing string both give none without raising `broken`. The flag is read
// after the string was asked for, because the asking is what finds a wrong type. A wrong type of
// the object itself is recorded on `outer`, so the caller still has to check `outer.isBroken()`
// once its own fields are read.
std::optional<QString> nestedString(GitHubFields &outer, const QString &object, const QString &name, bool &broken)
{
    std::optional<GitHubFields> fields = nested(outer, object);
    if (!fields)
        return std::nullopt;
    std::optional<QString> value = fields->string(name);
    broken = broken || fields->isBroken();
    return value;
}

// The rollup state of the last commit that is not null.
Checks checks(GitHubFields &node, bool &broken)
{
    std::optional<GitHubFields> commits = nested(node, u"commits"_s);
    if (!commits)
        return Checks::none;
    const std::optional<QJsonArray> nodes = commits->array(u"nodes"_s);
    broken = broken || commits->isBroken();
    std::optional<QString> state;
    bool seen = false;
    for (const QJsonValue &value : nodes.value_or(QJsonArray())) {
        if (value.isNull())
            continue;
        if (!value.isObject()) {
            broken = true;
            return Checks::none;
        }
        GitHubFields commitNode(value.toObject(), Keys::asGiven);
        std::optional<GitHubFields> commit = nested(commitNode, u"commit"_s);
        std::optional<QString> rollupState;
        if (commit) {
            rollupState = nestedString(*commit, u"statusCheckRollup"_s, u"state"_s, broken);
            broken = broken || commit->isBroken();
        }
        broken = broken || commitNode.isBroken();
        // Overwritten on each pass, even with none, so an earlier state never stands in for a
        // later commit: a SUCCESS node followed by a commit without a rollup gives `Checks::none`,
        // while SUCCESS followed by a null node stays passing.
        state = rollupState;
        seen = true;
    }
    if (!seen || !state)
        return Checks::none;
    if (*state == u"SUCCESS"_s)
        return Checks::passing;
    if (*state == u"FAILURE"_s || *state == u"ERROR"_s)
        return Checks::failing;
    if (*state == u"PENDING"_s || *state == u"EXPECTED"_s)
        return Checks::pending;
    // A state word not listed above counts as no checks; it does not refuse the answer.
    return Checks::none;
}

struct Search {
    QList<GitHubPullRequest> requests;
    qint64 total = 0;
};

// None when the search is absent, which `reading` treats as an unusable answer; an empty search is
// a found one with no requests and its count.
std::optional<Search> search(GitHubFields &data, const QString &name, bool &broken)
{
    std::optional<GitHubFields> fields = nested(data, name);
    if (!fields)
        return std::nullopt;
    const std::optional<qint64> issueCount = fields->integer(u"issueCount"_s);
    const std::optional<QJsonArray> nodes = fields->array(u"nodes"_s);
    broken = broken || fields->isBroken();
    Search found;
    // Once `broken` is up, `pullRequest` gives none for each later node too; the loop may run on
    // because `reading` then throws the whole result away.
    for (const QJsonValue &node : nodes.value_or(QJsonArray())) {
        if (std::optional<GitHubPullRequest> request = pullRequest(node, broken))
            found.requests.append(std::move(*request));
    }
    // Newest first; the service's order stays among equal dates, and undated ones go last.
    std::stable_sort(found.requests.begin(), found.requests.end(),
                     [](const GitHubPullRequest &a, const GitHubPullRequest &b) { return a.updated > b.updated; });
    // The count covers matches beyond the 20 fetched and results left out above: 57 matches with
    // 19 kept requests give 57. With no count and 3 requests the total is 3, so it never falls
    // below the list.
    found.total = std::max<qint64>(issueCount.value_or(0), found.requests.size());
    return found;
}

} // namespace

// The aliases `review` and `mine` are the keys `reading` looks up, so they must change together.
// The two searches ask for different fields: the author only for reviews, the decision and commits
// only for the user's own. `pullRequest` reads them all and takes those not asked for as absent.
QString queryArgument()
{
    return QStringList{
        u"query=query {"_s,
        u"  viewer { login }"_s,
        u"  review: search(query: \"is:pr is:open archived:false review-requested:@me sort:updated-desc\", type: ISSUE, first: 20) {"_s,
        u"    issueCount"_s,
        u"    nodes { ... on PullRequest { number title url updatedAt isDraft repository { nameWithOwner } author { login } } }"_s,
        u"  }"_s,
        u"  mine: search(query: \"is:pr is:open archived:false author:@me sort:updated-desc\", type: ISSUE, first: 20) {"_s,
        u"    issueCount"_s,
        u"    nodes { ... on PullRequest { number title url updatedAt isDraft reviewDecision repository { nameWithOwner }"_s,
        u"      commits(last: 1) { nodes { commit { statusCheckRollup { state } } } } } }"_s,
        u"  }"_s,
        u"}"_s,
    }.join(u'\n');
}

GitHubPullsReading read(const GitHubCLI &cli)
{
    const std::expected<DevTool::Run, GitHubAccountState> run =
        ghCall(cli, {u"api"_s, u"graphql"_s, u"-f"_s, queryArgument()});
    // Without a run there is no output to look at; the error is already an account state and goes
    // out with empty lists.
    if (!run)
        return {.state = run.error()};
    // Data counts even when the tool reports a failure or ran out of time.
    if (std::optional<GitHubPullsReading> found = reading(run->output))
        return std::move(*found);
    // Reached only when the output held no usable answer, so this also covers a run that ended
    // normally but printed something else.
    return {.state = GitHubAccountState::failure(run->status, run->errors, run->timedOut)};
}

std::optional<GitHubPullsReading> reading(const QByteArray &answer)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(answer);
    if (!document.isObject())
        return std::nullopt;
    GitHubFields response(document.object(), Keys::asGiven);
    bool broken = false;
    bool hasErrors = false;
    if (const std::optional<QJsonArray> errors = response.array(u"errors"_s)) {
        for (const QJsonValue &problem : *errors) {
            if (!problem.isObject())
                return std::nullopt;
            // The message text is dropped; it is asked for only so that a message of the wrong
            // type marks the fields broken.
            GitHubFields fields(problem.toObject(), Keys::asGiven);
            fields.string(u"message"_s);
            broken = broken || fields.isBroken();
        }
        // An empty `errors` array is no error, so it does not make the reading partial.
        hasErrors = !errors->isEmpty();
    }
    std::optional<GitHubFields> data = nested(response, u"data"_s);
    // Checked before going deeper: a wrong type of `errors` or `data` shows up on `response` only
    // after both were asked for. An answer with errors but no data ends here, and `read` then
    // derives the state from the run.
    if (response.isBroken() || broken || !data)
        return std::nullopt;
    const std::optional<QString> login = nestedString(*data, u"viewer"_s, u"login"_s, broken);
    const std::optional<Search> review = search(*data, u"review"_s, broken);
    const std::optional<Search> mine = search(*data, u"mine"_s, broken);
    // A missing login is accepted, a missing search is not. `data->isBroken()` has to come after
    // the three lookups, since it reports their wrong types.
    if (broken || data->isBroken() || !review || !mine)
        return std::nullopt;
    return GitHubPullsReading{
        .state = GitHubAccountState::of(GitHubAccountState::Kind::ready),
        .login = login,
        .reviews = review->requests,
        .mine = mine->requests,
        .reviewTotal = review->total,
        .mineTotal = mine->total,
        .partial = hasErrors,
    };
}

std::optional<GitHubPullRequest> pullRequest(const QJsonValue &node, bool &broken)
{
    // A null result is skipped without raising `broken`, so the rest of the list survives.
    if (node.isNull())
        return std::nullopt;
    if (!node.isObject()) {
        broken = true;
        return std::nullopt;
    }
    GitHubFields fields(node.toObject(), Keys::asGiven);
    const std::optional<qint64> number = fields.integer(u"number"_s);
    const std::optional<QString> title = fields.string(u"title"_s);
    const std::optional<QString> url = fields.string(u"url"_s);
    const std::optional<QString> updatedAt = fields.string(u"updatedAt"_s);
    const std::optional<bool> isDraft = fields.boolean(u"isDraft"_s);
    const std::optional<QString> reviewDecision = fields.string(u"reviewDecision"_s);
    const std::optional<QString> repository = nestedString(fields, u"repository"_s, u"nameWithOwner"_s, broken);
    const std::optional<QString> author = nestedString(fields, u"author"_s, u"login"_s, broken);
    const Checks state = checks(fields, broken);
    broken = broken || fields.isBroken();
    // `broken` may have been raised by an earlier result as well; no request is built after that.
    if (broken || !number || !title || !url || !repository)
        return std::nullopt;
    const QUrl address(*url, QUrl::StrictMode);
    // Another scheme, such as http, drops this request alone and leaves `broken` as it was.
    if (!address.isValid() || address.scheme() != u"https"_s)
        return std::nullopt;
    std::optional<Decision> decision;
    // Any other word, such as REVIEW_REQUIRED, and an absent one leave the decision empty.
    if (reviewDecision == u"APPROVED"_s)
        decision = Decision::approved;
    else if (reviewDecision == u"CHANGES_REQUESTED"_s)
        decision = Decision::changesRequested;
    return GitHubPullRequest{
        .url = address,
        .number = *number,
        .title = *title,
        .repository = *repository,
        .author = author,
        .updated = updatedAt ? Date::fromIso8601(*updatedAt).value_or(undated) : undated,
        .isDraft = isDraft.value_or(false),
        .checks = state,
        .decision = decision,
    };
}

} // namespace kit::GitHubPullsReader
