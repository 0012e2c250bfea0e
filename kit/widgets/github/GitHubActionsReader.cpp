/*
 * Collects recent workflow runs by starting the `gh` tool once per repository and decoding the
 * JSON it prints. `read` settles the repository list first, then `askAll` runs the requests on
 * several threads, and their output is decoded and merged on the calling thread. Decoding has two
 * steps: raw optional fields go into `Run`, and `workflowRun` turns those into a displayable value
 * or drops them. Names from the picked, found and discovered lists pass `isValidRepository` before
 * `runsPath` puts them into a request. Nothing is kept between calls, so a caller passes an
 * earlier list back in as `found`.
 */
#include "kit/widgets/github/GitHubActionsReader.h"

#include "kit/foundation/Clock.h"
#include "kit/json/Json.h"
#include "kit/widgets/github/GitHubFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace kit::GitHubActionsReader {

namespace {

using Keys = GitHubFields::Keys;

// The longest owner or repository name the service allows.
constexpr qsizetype longestNamePiece = 100;

QStringList requestArguments(const QString &path)
{
    return {u"api"_s, u"-H"_s, u"Accept: application/vnd.github+json"_s, path};
}

// Drops the parser's error detail: callers only need to know that there is no document, and they
// turn that into their own empty result.
std::optional<QJsonDocument> parse(const QByteArray &answer)
{
    kit::json::Result<QJsonDocument> document = kit::json::parseDocument(answer);
    if (!document)
        return std::nullopt;
    return std::move(*document);
}

// A run's fields, or none when one of them has the wrong type (which breaks the whole answer).
std::optional<Run> decodeRun(const QJsonValue &value)
{
    // An element that is not an object makes `runs` reject the whole answer, unlike a run that
    // merely lacks fields, which is left out later.
    if (!value.isObject())
        return std::nullopt;
    GitHubFields fields(value.toObject(), Keys::fromSnakeCase);
    Run run{
        .id = fields.integer(u"id"_s),
        .name = fields.string(u"name"_s),
        .displayTitle = fields.string(u"displayTitle"_s),
        .headBranch = fields.string(u"headBranch"_s),
        .status = fields.string(u"status"_s),
        .conclusion = fields.string(u"conclusion"_s),
        .htmlUrl = fields.string(u"htmlUrl"_s),
        .createdAt = fields.string(u"createdAt"_s),
        .updatedAt = fields.string(u"updatedAt"_s),
        .runStartedAt = fields.string(u"runStartedAt"_s),
    };
    // A missing actor is allowed and leaves `actorLogin` empty.
    if (const std::optional<QJsonObject> actor = fields.object(u"actor"_s)) {
        GitHubFields actorFields(*actor, Keys::fromSnakeCase);
        run.actorLogin = actorFields.string(u"login"_s);
        // The nested object has its own reader with its own broken state, so it must be tested
        // here; the test on `fields` below does not cover it.
        if (actorFields.isBroken())
            return std::nullopt;
    }
    // Without this object `repositoryName` stays empty, and `workflowRun` takes the name from the
    // run's address instead.
    if (const std::optional<QJsonObject> repository = fields.object(u"repository"_s)) {
        GitHubFields repositoryFields(*repository, Keys::fromSnakeCase);
        run.repositoryName = repositoryFields.string(u"fullName"_s);
        if (repositoryFields.isBroken())
            return std::nullopt;
    }
    // Tested after the last lookup on `fields`, so that a wrong type met by any of the reads above
    // counts.
    if (fields.isBroken())
        return std::nullopt;
    return run;
}

// Missing text and text that is not a readable date give the same empty result, so callers need
// only one fallback for both.
std::optional<Date> date(const std::optional<QString> &text)
{
    return text ? Date::fromIso8601(*text) : std::nullopt;
}

// For exits before any runs request: the runs and repositories stay empty and `partial` stays
// false.
GitHubActionsReading stopped(GitHubAccountState state)
{
    return GitHubActionsReading{.state = std::move(state)};
}

// Runs the runs request of every repository, at most `parallelRequests` at a time, and gives
// each one's run in its repository's slot; a slot stays empty when its process did not start.
std::vector<std::optional<DevTool::Run>> askAll(const QString &path, const QStringList &repositories,
                                                const DevTool::Environment &environment, double timeout)
{
    std::vector<std::optional<DevTool::Run>> slots(static_cast<std::size_t>(repositories.size()));
    std::mutex lock;
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (;;) {
            // Each index is handed out once, so no two workers ask the same repository. The
            // counter may run past the end by one step per worker, which only makes that worker
            // stop.
            const qsizetype index = next.fetch_add(1);
            if (index >= repositories.size())
                return;
            // The process runs before the lock is taken; holding the lock here would make the
            // requests run one after another.
            std::optional<DevTool::Run> run =
                DevTool::run(path, requestArguments(runsPath(repositories[index])), environment, std::nullopt, timeout);
            const std::lock_guard guard(lock);
            slots[static_cast<std::size_t>(index)] = std::move(run);
        }
    };
    {
        // The calling thread is one of the workers, so no more than the limit run at once.
        const qsizetype helpers = std::min<qsizetype>(parallelRequests, repositories.size()) - 1;
        // Declared in this inner block because destroying a `jthread` joins it. All helpers have
        // therefore ended before `slots` is returned, and the locals they hold by reference
        // outlive them.
        std::vector<std::jthread> threads;
        // With 9 repositories there are min(6, 9) - 1 = 5 helpers plus the calling thread; with
        // one repository there are 0 helpers and no thread is started.
        for (qsizetype i = 0; i < helpers; ++i)
            threads.emplace_back(work);
        work();
    }
    const std::lock_guard guard(lock);
    return slots;
}

} // namespace

// The order matters: `recentRepositories` takes the first entries that qualify and does not sort.
// Asking for 20 while at most 6 are kept leaves room for entries that are archived, disabled or
// too old.
QString repositoriesPath()
{
    return u"user/repos?sort=pushed&direction=desc&per_page=20&affiliation=owner,collaborator,organization_member"_s;
}

GitHubActionsReading read(const GitHubCLI &cli, const QStringList &picked, const std::optional<QStringList> &found,
                          const Clock &clock)
{
    // `candidates` may be an unset function, and calling that would throw; an empty list leads to
    // `noCLI` instead.
    const std::optional<QString> path = ghExecutable(cli.candidates ? cli.candidates() : QStringList{});
    if (!path)
        return stopped(GitHubAccountState::of(GitHubAccountState::Kind::noCLI));
    const DevTool::Environment environment = DevTool::environment(ghVariables());

    // Invalid picked names are dropped silently, and if none is left it counts as nothing picked.
    // A name picked twice is asked twice; `newest` later removes the repeated runs by id.
    QStringList repositories;
    for (const QString &name : picked) {
        if (isValidRepository(name))
            repositories.append(name);
    }
    // A `found` list that is present but has no valid name does not start a new discovery; the
    // read then ends below as `ready` without runs.
    if (repositories.isEmpty() && found) {
        // An earlier read's list is checked again too: the names go into a request path.
        for (const QString &name : *found) {
            if (isValidRepository(name))
                repositories.append(name);
        }
    } else if (repositories.isEmpty()) {
        const std::optional<DevTool::Run> run =
            DevTool::run(*path, requestArguments(repositoriesPath()), environment, std::nullopt, cli.timeout);
        if (!run)
            return stopped(GitHubAccountState::failed(ghStartFailureText()));
        if (!run->succeeded())
            return stopped(GitHubAccountState::failure(run->status, run->errors, run->timedOut));
        const std::optional<QStringList> recent = recentRepositories(run->output, clock.now(), repositoryLimit);
        // The tool ended well but its output could not be decoded, so the failure is built with
        // status 0 and whatever error text was printed.
        if (!recent)
            return stopped(GitHubAccountState::failure(0, run->errors, false));
        repositories = *recent;
    }
    // Having nothing to ask is a normal result, not a failure.
    if (repositories.isEmpty())
        return stopped(GitHubAccountState::of(GitHubAccountState::Kind::ready));

    const std::vector<std::optional<DevTool::Run>> slots = askAll(*path, repositories, environment, cli.timeout);
    QList<GitHubWorkflowRun> collected;
    // First in repository order, not in time, because the slots are walked in the order of
    // `repositories`. The state reported therefore does not depend on which process ended first.
    std::optional<DevTool::Run> firstFailure;
    bool anySuccess = false;
    for (const std::optional<DevTool::Run> &run : slots) {
        if (!run)
            continue;
        // Stays empty both when the tool failed and when it succeeded with output that `runs`
        // cannot decode, so both count as a failure. An answer with an empty list of runs is a
        // success.
        std::optional<QList<GitHubWorkflowRun>> answered;
        if (run->succeeded())
            answered = runs(run->output);
        if (answered) {
            anySuccess = true;
            collected += *answered;
        } else if (!firstFailure) {
            firstFailure = run;
        }
    }
    // The failure becomes the state only when no repository answered. If 3 of 4 fail, the reading
    // is still `ready`, holds the fourth one's runs and has `partial` set.
    if (!anySuccess && firstFailure) {
        return GitHubActionsReading{
            .state = GitHubAccountState::failure(firstFailure->status, firstFailure->errors, firstFailure->timedOut),
            .repositories = repositories};
    }
    return GitHubActionsReading{.state = GitHubAccountState::of(GitHubAccountState::Kind::ready),
                                .runs = newest(collected, runLimit),
                                .repositories = repositories,
                                .partial = firstFailure.has_value()};
}

bool isValidRepository(QStringView text)
{
    // Empty pieces are kept by this split, so "a/b/" gives three pieces and fails the count, while
    // "/b" gives two and fails on the empty first one.
    const QList<QStringView> pieces = text.split(u'/');
    if (pieces.size() != 2)
        return false;
    for (const QStringView piece : pieces) {
        // Only ASCII is allowed, so the length in characters is the length in code units.
        if (piece.isEmpty() || piece.size() > longestNamePiece || piece == u"." || piece == u"..")
            return false;
        for (const QChar c : piece) {
            // Explicit ranges instead of `QChar::isLetter`, which also accepts letters outside
            // ASCII. Characters such as "?", "&" and "%" are refused too, so a name cannot change
            // the query of the request path.
            const char16_t u = c.unicode();
            const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                || u == u'-' || u == u'_' || u == u'.';
            if (!allowed)
                return false;
        }
    }
    return true;
}

// The name is inserted without escaping, so it must have passed `isValidRepository`. "octo/site"
// gives "repos/octo/site/actions/runs?per_page=10".
QString runsPath(const QString &fullName)
{
    return u"repos/"_s + fullName + u"/actions/runs?per_page="_s + QString::number(runsPerRepository);
}

std::optional<QStringList> recentRepositories(const QByteArray &answer, Date now, int limit)
{
    const std::optional<QJsonDocument> document = parse(answer);
    if (!document || !document->isArray())
        return std::nullopt;
    QStringList names;
    bool broken = false;
    for (const QJsonValue &value : document->array()) {
        if (!value.isObject())
            return std::nullopt;
        GitHubFields fields(value.toObject(), Keys::fromSnakeCase);
        const std::optional<QString> fullName = fields.string(u"fullName"_s);
        const std::optional<QString> pushedAt = fields.string(u"pushedAt"_s);
        const std::optional<bool> archived = fields.boolean(u"archived"_s);
        const std::optional<bool> disabled = fields.boolean(u"disabled"_s);
        // A wrong type anywhere breaks the whole answer, so every entry is read to the end.
        broken = broken || fields.isBroken();
        // Continues instead of leaving the loop once the list is full, since a later entry can
        // still break the answer.
        if (broken || names.size() >= limit)
            continue;
        // A missing `archived` or `disabled` counts as false, but a missing name rules the entry
        // out.
        if (!fullName || !isValidRepository(*fullName) || archived.value_or(false) || disabled.value_or(false))
            continue;
        // An entry without a readable push date is skipped. One pushed exactly 2592000 seconds ago
        // is still taken; one second older is not.
        const std::optional<Date> pushed = date(pushedAt);
        // A push dated after now qualifies.
        if (!pushed || now.secondsSince(*pushed) > recentWindow)
            continue;
        names.append(*fullName);
    }
    if (broken)
        return std::nullopt;
    return names;
}

std::optional<QList<GitHubWorkflowRun>> runs(const QByteArray &answer)
{
    const std::optional<QJsonDocument> document = parse(answer);
    if (!document || !document->isObject())
        return std::nullopt;
    GitHubFields fields(document->object(), Keys::fromSnakeCase);
    const std::optional<QJsonArray> list = fields.array(u"workflowRuns"_s);
    // A missing list is an undecodable answer, whereas an empty array passes and gives an empty
    // result.
    if (!list || fields.isBroken())
        return std::nullopt;
    QList<GitHubWorkflowRun> shown;
    for (const QJsonValue &value : *list) {
        const std::optional<Run> run = decodeRun(value);
        if (!run)
            return std::nullopt;
        // A run that decoded but lacks something needed for display is left out alone; the others
        // are kept.
        if (std::optional<GitHubWorkflowRun> one = workflowRun(*run))
            shown.append(std::move(*one));
    }
    return shown;
}

std::optional<GitHubWorkflowRun> workflowRun(const Run &run)
{
    if (!run.id || !run.htmlUrl)
        return std::nullopt;
    // Strict mode makes a malformed address invalid, where the default tolerant mode would try to
    // repair it.
    const QUrl url(*run.htmlUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s)
        return std::nullopt;
    std::optional<QString> fullName = run.repositoryName;
    if (!fullName)
        fullName = repository(url);
    if (!fullName)
        return std::nullopt;
    // Each missing or unreadable time falls back to the one before it: with only a creation time
    // of 10:00, start and update are 10:00 too. With none, all three are `distantPast`, which
    // sorts the run behind dated ones in `newest`.
    const Date created = date(run.createdAt).value_or(distantPast);
    const Date started = date(run.runStartedAt).value_or(created);
    const Date updated = date(run.updatedAt).value_or(started);
    return GitHubWorkflowRun{
        .id = *run.id,
        .repository = *fullName,
        .workflow = run.name.value_or(u"Workflow"_s),
        .title = run.displayTitle.value_or(QString()),
        .branch = run.headBranch.value_or(QString()),
        .status = GitHubWorkflowRun::statusFrom(run.status, run.conclusion),
        .url = url,
        .started = started,
        .updated = updated,
        .actor = run.actorLogin,
    };
}

std::optional<QString> repository(const QUrl &url)
{
    // Skipping empty parts removes the piece before the leading slash, so
    // "/octo/site/actions/runs/7" gives "octo" and "site" first; the rest is ignored.
    const QStringList pieces = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    return pieces[0] + u'/' + pieces[1];
}

QList<GitHubWorkflowRun> newest(const QList<GitHubWorkflowRun> &runs, int limit)
{
    QSet<qint64> seen;
    QList<GitHubWorkflowRun> active;
    QList<GitHubWorkflowRun> finished;
    for (const GitHubWorkflowRun &run : runs) {
        // The first occurrence wins, so the order of the input decides which copy of a repeated id
        // is kept.
        if (seen.contains(run.id))
            continue;
        seen.insert(run.id);
        (run.isActive() ? active : finished).append(run);
    }
    // Stable sorting keeps runs with equal times in input order, so ties do not change places
    // between reads of the same data.
    std::stable_sort(active.begin(), active.end(),
                     [](const GitHubWorkflowRun &a, const GitHubWorkflowRun &b) { return a.started > b.started; });
    std::stable_sort(finished.begin(), finished.end(),
                     [](const GitHubWorkflowRun &a, const GitHubWorkflowRun &b) { return a.updated > b.updated; });
    QList<GitHubWorkflowRun> ordered = active + finished;
    // Cutting from the end drops finished runs first: with a limit of 12, 5 active and 20 finished
    // runs leave 5 and 7. A negative limit gives an empty list, as the size is raised to 0.
    if (ordered.size() > limit)
        ordered.resize(std::max(limit, 0));
    return ordered;
}

double pollInterval(const GitHubActionsReading &reading)
{
    // Tested before the runs, because an offline reading normally has none and would otherwise
    // wait 180 seconds instead of 60.
    if (reading.state.kind() == GitHubAccountState::Kind::offline)
        return offlineInterval;
    if (reading.runs.isEmpty())
        return quietInterval;
    // One active run among those kept is enough for the 30-second interval.
    const bool active = std::any_of(reading.runs.cbegin(), reading.runs.cend(),
                                    [](const GitHubWorkflowRun &run) { return run.isActive(); });
    return active ? activeInterval : quietInterval;
}

} // namespace kit::GitHubActionsReader
