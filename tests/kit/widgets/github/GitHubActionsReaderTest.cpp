/*
 * Checks how GitHub Actions runs are read, at two levels. Some tests hand JSON or plain values
 * straight to the parsing, sorting and polling functions; others drive a whole read through a fake
 * gh tool whose answers are registered per request path before the read starts. A whole read uses
 * the valid picked repositories, else the earlier found list, else asks GitHub for the account's
 * repositories, and then merges the runs of those repositories into one reading. The clock stands
 * still at one moment, so age limits can be tested to the second.
 */
#include "kit/widgets/github/GitHubActionsReader.h"
#include "kit/widgets/github/GitHubFields.h"

#include "platform/fake/FakeClock.h"

#include "tests/kit/widgets/github/FakeGitHubTool.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

namespace Reader = kit::GitHubActionsReader;
using Kind = kit::GitHubAccountState::Kind;
using State = kit::GitHubAccountState;
using Status = kit::GitHubWorkflowRun::Status;

// 2024-01-03 18:40:00 UTC, the fake clock's time.
const kit::Date now{726000000};

QString iso(kit::Date date)
{
    // ISODate writes whole seconds, and the UTC conversion gives the trailing Z. Dates built from
    // whole-second offsets therefore survive the trip through JSON and can be compared for
    // equality afterwards.
    return date.toDateTime().toUTC().toString(Qt::ISODate);
}

// Without a push date the key is left out rather than set to null, and a pushed_at given in extra
// then survives. With a date, insert replaces whatever extra held under that key.
QJsonObject repo(const QString &name, std::optional<kit::Date> pushed, QJsonObject extra = {})
{
    extra.insert(u"full_name"_s, name);
    if (pushed)
        extra.insert(u"pushed_at"_s, iso(*pushed));
    return extra;
}

// An empty conclusion becomes JSON null, which is how a run that has not finished is written here.
// The update time is fixed at 60 seconds after the start, so a test can tell the two dates apart.
QJsonObject run(qint64 id, const QString &repository, const QString &status, const QString &conclusion,
                kit::Date started)
{
    return QJsonObject{
        {u"id"_s, QJsonValue(id)},
        {u"name"_s, u"CI"_s},
        {u"display_title"_s, u"Fix"_s},
        {u"head_branch"_s, u"main"_s},
        {u"status"_s, status},
        {u"conclusion"_s, conclusion.isEmpty() ? QJsonValue() : QJsonValue(conclusion)},
        {u"html_url"_s, QString(u"https://github.com/"_s + repository + u"/actions/runs/"_s + QString::number(id))},
        {u"run_started_at"_s, iso(started)},
        {u"updated_at"_s, iso(started.adding(60))},
        {u"actor"_s, QJsonObject{{u"login"_s, u"ann"_s}}},
        {u"repository"_s, QJsonObject{{u"full_name"_s, repository}}},
    };
}

QByteArray runList(const QJsonArray &runs)
{
    return QJsonDocument(QJsonObject{{u"total_count"_s, QJsonValue(runs.size())}, {u"workflow_runs"_s, runs}}).toJson();
}

struct FakeGh : FakeGitHubTool {
    platform::FakeClock clock{now};

    void answerRuns(const QString &repository, const QByteArray &json, int status = 0, const QByteArray &errors = {})
    {
        answer(Reader::runsPath(repository), json, status, errors);
    }
    // Leaving found out makes the read ask for the account's repositories when nothing valid is
    // picked. An empty list is different: it means the search was done and found nothing, so no
    // request follows.
    kit::GitHubActionsReading read(const QStringList &picked, const std::optional<QStringList> &found = std::nullopt)
    {
        return Reader::read(cli, picked, found, clock);
    }
};

TEST(GitHubActionsReader, ConstantsAndPaths)
{
    // The other tests here build the runs path through runsPath itself, so a changed query would
    // go unnoticed by them. This literal pins it.
    EXPECT_EQ(Reader::runsPath(u"o/n"_s), u"repos/o/n/actions/runs?per_page=10"_s);
    EXPECT_EQ(Reader::repositoriesPath(),
              u"user/repos?sort=pushed&direction=desc&per_page=20&affiliation=owner,collaborator,organization_member"_s);
    EXPECT_EQ(Reader::repositoryLimit, 6);
    EXPECT_EQ(Reader::runLimit, 12);
    // Keys are split at inner underscores, the first word is lowercased and later words are
    // capitalised, while underscores at either end stay. So _HTML__URL_ gives _htmlUrl_. A key
    // without underscores counts as one word, which is why workflowRuns loses its capital.
    EXPECT_EQ(kit::GitHubFields::camelCase(u"workflow_runs"), u"workflowRuns"_s);
    EXPECT_EQ(kit::GitHubFields::camelCase(u"_HTML__URL_"), u"_htmlUrl_"_s);
    EXPECT_EQ(kit::GitHubFields::camelCase(u"workflowRuns"), u"workflowruns"_s);
    EXPECT_EQ(kit::GitHubFields::camelCase(u"___"), u"___"_s);
}

TEST(GitHubActionsReader, ValidRepositoryNames)
{
    // One hundred characters is the longest part accepted. The rows try exactly 100 on both sides
    // of the slash, then 101 in the name.
    const QString hundred = u"a"_s.repeated(100);
    // A valid name is two non-empty parts around a single slash, in ASCII. The parts "." and ".."
    // are refused because they would change the request path, yet three dots are an ordinary name.
    // The question mark is refused as it would start a query.
    const std::array<std::pair<QString, bool>, 16> rows{{
        {u"octo/hello-world_2.x"_s, true},
        {hundred + u"/"_s + hundred, true},
        {u"o/..."_s, true},
        {u"o/n/x"_s, false},
        {u"/n"_s, false},
        {u"o/"_s, false},
        {u"o//n"_s, false},
        {u"o/."_s, false},
        {u"../n"_s, false},
        {u"o/a b"_s, false},
        {u"o/caf\u00e9"_s, false},
        {u"o/"_s + hundred + u"a"_s, false},
        {u"n"_s, false},
        {u""_s, false},
        {u"o/n?x=1"_s, false},
        {u"o/"_s + u"x"_s.repeated(10000), false},
    }};
    // The name is shortened in the failure message because one row is over ten thousand characters
    // long.
    for (const auto &[name, valid] : rows)
        EXPECT_EQ(Reader::isValidRepository(name), valid) << name.left(40).toStdString();
}

TEST(GitHubActionsReader, DiscoveryKeepsRecentUsableRepositories)
{
    // The oldest push time that still counts. The o/edge row sits exactly on it and is kept;
    // o/tooOld is one second earlier and is dropped.
    const kit::Date window = now.adding(-Reader::recentWindow);
    // Each unusable entry fails for one reason, so a broken check shows up as one extra name. A
    // null flag counts as not set, a push date in the future is accepted, and a stamp with a
    // fraction of a second is treated as unusable.
    const QJsonArray answer{
        repo(u"o/archived"_s, now, {{u"archived"_s, true}}),
        repo(u"o/disabled"_s, now, {{u"disabled"_s, true}}),
        repo(u"o/noFlags"_s, now),
        repo(u"o/edge"_s, window, {{u"archived"_s, false}, {u"disabled"_s, QJsonValue()}}),
        repo(u"o/tooOld"_s, window.adding(-1)),
        repo(u"o/future"_s, now.adding(3600)),
        repo(u"o/unpushed"_s, std::nullopt),
        repo(u"o/fraction"_s, std::nullopt, {{u"pushed_at"_s, u"2024-01-03T18:00:00.5Z"_s}}),
        repo(u"../bad"_s, now),
        repo(u"o/four"_s, now),
        repo(u"o/five"_s, now),
        repo(u"o/six"_s, now),
        repo(u"o/seventh"_s, now),
    };
    // The names keep the order of the answer: o/edge stays ahead of o/future although its push is
    // older. The limit counts usable entries, not listed ones, so six names are found before
    // o/seventh is cut.
    EXPECT_EQ(Reader::recentRepositories(QJsonDocument(answer).toJson(), now, 6),
              (QStringList{u"o/noFlags"_s, u"o/edge"_s, u"o/future"_s, u"o/four"_s, u"o/five"_s, u"o/six"_s}));

    // An empty array is a good answer with no repositories. An object, or an array holding
    // something other than objects, gives no value, so callers can tell "none" from "not
    // understood".
    EXPECT_EQ(Reader::recentRepositories("[]", now, 6), QStringList());
    EXPECT_EQ(Reader::recentRepositories("{}", now, 6), std::nullopt);
    EXPECT_EQ(Reader::recentRepositories("[1]", now, 6), std::nullopt);
    // A wrong type anywhere, even past the limit, breaks the whole answer.
    QJsonArray late = answer;
    late.append(QJsonObject{{u"archived"_s, u"no"_s}});
    EXPECT_EQ(Reader::recentRepositories(QJsonDocument(late).toJson(), now, 6), std::nullopt);
}

TEST(GitHubActionsReader, RunsAnswers)
{
    const kit::Date started = now.adding(-100);
    QJsonObject plain = run(1, u"o/n"_s, u"completed"_s, u"success"_s, started);
    QJsonObject http = run(2, u"o/n"_s, u"completed"_s, u"success"_s, started);
    // The address must be https. This run is complete in other respects, so its absence from the
    // result is due to the scheme alone.
    http.insert(u"html_url"_s, u"http://github.com/o/n/actions/runs/2"_s);
    // With no repository object, the owner and name come from the first two pieces of the address
    // path, here x/y. The next run has a single piece, so no repository can be derived and it is
    // dropped.
    QJsonObject noRepository{{u"id"_s, 3}, {u"html_url"_s, u"https://github.com/x/y/actions/runs/3"_s}};
    QJsonObject onePiece{{u"id"_s, 4}, {u"html_url"_s, u"https://github.com/x"_s}};
    QJsonObject noId = run(5, u"o/n"_s, u"queued"_s, {}, started);
    // A missing id drops this run and leaves its neighbours alone, unlike an id of the wrong type,
    // which fails the whole answer further down.
    noId.remove(u"id"_s);
    // With no run_started_at, created_at is used as the start, and with no updated_at the start
    // serves as the update time too.
    QJsonObject onlyCreated{{u"id"_s, 6}, {u"html_url"_s, u"https://github.com/o/n/actions/runs/6"_s},
                            {u"created_at"_s, iso(started)}, {u"actor"_s, QJsonValue()}};

    const std::optional<QList<kit::GitHubWorkflowRun>> runs =
        Reader::runs(runList({plain, http, noRepository, onePiece, noId, onlyCreated}));
    ASSERT_TRUE(runs);
    // Six runs go in and three come out: plain, noRepository and onlyCreated, in the order listed.
    // The indexes below refer to that shortened list.
    ASSERT_EQ(runs->size(), 3);
    EXPECT_EQ((*runs)[0], (kit::GitHubWorkflowRun{.id = 1,
                                                  .repository = u"o/n"_s,
                                                  .workflow = u"CI"_s,
                                                  .title = u"Fix"_s,
                                                  .branch = u"main"_s,
                                                  .status = Status::passed,
                                                  .url = QUrl(u"https://github.com/o/n/actions/runs/1"_s),
                                                  .started = started,
                                                  .updated = started.adding(60),
                                                  .actor = u"ann"_s}));
    EXPECT_EQ((*runs)[1].repository, u"x/y"_s);
    // The second result had just an id and an address, so it shows the defaults: a general
    // workflow name, the distant past for both dates, and queued when no status is given.
    EXPECT_EQ((*runs)[1].workflow, u"Workflow"_s);
    EXPECT_EQ((*runs)[1].started, kit::distantPast);
    EXPECT_EQ((*runs)[1].updated, kit::distantPast);
    EXPECT_EQ((*runs)[1].status, Status::queued);
    EXPECT_EQ((*runs)[2].started, started);
    EXPECT_EQ((*runs)[2].updated, started);
    EXPECT_EQ((*runs)[2].actor, std::nullopt);

    EXPECT_EQ(Reader::runs(runList({})), QList<kit::GitHubWorkflowRun>());
    // None of these may be read as an empty list. They cover a missing key, text that is not JSON,
    // a wrong outer type, and ids that are a string, one above the largest 64-bit integer, or a
    // fraction. The last shows that a wrong type in a nested object also fails the whole answer.
    const std::array<QByteArray, 7> broken{
        "{\"total_count\": 0}",
        "not json",
        "[]",
        R"({"workflow_runs": [{"id": "12", "html_url": "https://github.com/o/n"}]})",
        R"({"workflow_runs": [{"id": 9223372036854775808, "html_url": "https://github.com/o/n"}]})",
        R"({"workflow_runs": [{"id": 1.5, "html_url": "https://github.com/o/n"}]})",
        R"({"workflow_runs": [{"id": 1, "actor": {"login": 7}}]})",
    };
    for (const QByteArray &answer : broken)
        EXPECT_EQ(Reader::runs(answer), std::nullopt) << answer.constData();
    // The largest 64-bit id must come through exactly. Read as a double it would round up to
    // 9223372036854775808, so this fails if ids ever pass through floating point.
    EXPECT_EQ(Reader::runs(R"({"workflow_runs": [{"id": 9223372036854775807, "html_url": "https://github.com/o/n"}]})")
                  ->first()
                  .id,
              std::numeric_limits<qint64>::max());
}

TEST(GitHubActionsReader, NewestPutsActiveRunsFirstAndKeepsTwelve)
{
    QList<kit::GitHubWorkflowRun> runs;
    // Both times are offsets in seconds from now, so a larger number is more recent.
    const auto add = [&runs](qint64 id, Status status, double started, double updated) {
        runs.append({.id = id, .status = status, .started = now.adding(started), .updated = now.adding(updated)});
    };
    // Five active runs, eight finished ones, and a later copy of run 1 that is dropped.
    add(1, Status::queued, -50, 0);
    add(2, Status::running, -10, -100);
    add(3, Status::waiting, -900, 0);
    add(4, Status::queued, -10, 0); // equal start: after 2, as listed
    add(5, Status::running, -20, 0);
    // The finished runs share one start time, which leaves the update time to order them. The
    // offset is id % 4 times -100: runs 12 and 16 get 0, 13 and 17 get -100, 10 and 14 get -200,
    // 11 and 15 get -300.
    for (qint64 id = 10; id < 18; ++id)
        add(id, Status::passed, -5000, -static_cast<double>(id % 4) * 100);
    add(1, Status::passed, 0, 1000);

    QList<qint64> order;
    for (const kit::GitHubWorkflowRun &each : Reader::newest(runs, Reader::runLimit))
        order.append(each.id);
    // Active runs come first by start time, then finished ones by update time, with ties in listed
    // order. Run 2 stays ahead of 4 despite its older update, so that time does not break ties
    // between active runs. Five active runs leave seven places, and run 15 falls off the end.
    EXPECT_EQ(order, (QList<qint64>{2, 4, 5, 1, 3, 12, 16, 13, 17, 10, 14, 11}));
    EXPECT_TRUE(Reader::newest(runs, 0).isEmpty());
}

TEST(GitHubActionsReader, PollInterval)
{
    const kit::GitHubWorkflowRun queued{.id = 1, .status = Status::queued};
    const kit::GitHubWorkflowRun passed{.id = 2, .status = Status::passed};
    // Offline decides first: 60 seconds even with a queued run in the list. When ready, one active
    // run anywhere is enough for 30 seconds, so the third row puts it behind a finished one. The
    // remaining states use 180.
    const std::array<std::pair<kit::GitHubActionsReading, double>, 5> rows{{
        {{.state = State::of(Kind::offline), .runs = {queued}}, 60},
        {{.state = State::of(Kind::ready)}, 180},
        {{.state = State::of(Kind::ready), .runs = {passed, queued}}, 30},
        {{.state = State::failed(u"x"_s), .runs = {passed}}, 180},
        {{.state = State::of(Kind::unknown)}, 180},
    }};
    for (const auto &[reading, seconds] : rows)
        EXPECT_EQ(Reader::pollInterval(reading), seconds);
    // Empty path pieces are skipped and pieces after the second are ignored, so doubled slashes
    // still give o/n.
    EXPECT_EQ(Reader::repository(QUrl(u"https://github.com//o//n/x"_s)), u"o/n"_s);
    EXPECT_EQ(Reader::repository(QUrl(u"https://github.com/o"_s)), std::nullopt);
}

TEST(GitHubActionsReader, ReadsDiscoveredRepositoriesThroughTheTool)
{
    FakeGh gh;
    // The push of o/old lies 3,000,000 seconds back, nearly 35 days, which is outside the recent
    // window. No runs answer is registered for it because it must not be asked.
    gh.answer(Reader::repositoriesPath(),
              QJsonDocument(QJsonArray{repo(u"o/a"_s, now), repo(u"o/old"_s, now.adding(-3e6)), repo(u"o/b"_s, now)}).toJson());
    gh.answerRuns(u"o/a"_s, runList({run(1, u"o/a"_s, u"completed"_s, u"success"_s, now.adding(-30))}));
    gh.answerRuns(u"o/b"_s, runList({run(2, u"o/b"_s, u"in_progress"_s, {}, now.adding(-300))}));

    const kit::GitHubActionsReading reading = gh.read({});
    EXPECT_EQ(reading.state, State::of(Kind::ready));
    EXPECT_EQ(reading.repositories, (QStringList{u"o/a"_s, u"o/b"_s}));
    ASSERT_EQ(reading.runs.size(), 2);
    EXPECT_EQ(reading.runs[0].id, 2) << "the active run first";
    EXPECT_FALSE(reading.partial);
    const QStringList calls = gh.calls();
    // One call finds the repositories and one follows for each of the two kept. The search has to
    // come first, since the later paths are built from its names.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[0].startsWith(u"api|-H|Accept: application/vnd.github+json|user/repos?"_s)) << calls[0].toStdString();
    EXPECT_EQ(calls[0].section(u'|', 4, 4), u"111"_s) << "the three variables are set";

    // Nothing picked and an empty earlier list: ready at once, no call.
    FakeGh quiet;
    EXPECT_EQ(quiet.read({}, QStringList()), (kit::GitHubActionsReading{.state = State::of(Kind::ready)}));
    EXPECT_TRUE(quiet.calls().isEmpty());
}

TEST(GitHubActionsReader, InvalidPickedNamesFallBackToTheEarlierList)
{
    FakeGh gh;
    gh.answerRuns(u"o/found"_s, runList({}));
    const QString longName = u"o/"_s + u"x"_s.repeated(10000);
    // No picked name is valid, so the earlier list is used. That list is checked as well, and its
    // second entry is dropped.
    const kit::GitHubActionsReading reading =
        gh.read({u"../etc"_s, longName, u"o/n/../../x"_s}, QStringList{u"o/found"_s, u"o/../../x"_s});
    EXPECT_EQ(reading.state, State::of(Kind::ready));
    EXPECT_EQ(reading.repositories, QStringList{u"o/found"_s});
    EXPECT_EQ(gh.asked(), QStringList{Reader::runsPath(u"o/found"_s)}) << "nothing unchecked reaches a path";
}

TEST(GitHubActionsReader, PartialAndFailedReads)
{
    // One repository fails and one answers; a run listed by both is kept from the first.
    FakeGh gh;
    gh.answerRuns(u"o/bad"_s, "", 1, "gh: something broke");
    gh.answerRuns(u"o/a"_s, runList({run(7, u"o/a"_s, u"completed"_s, u"failure"_s, now)}));
    gh.answerRuns(u"o/b"_s, runList({run(7, u"o/b"_s, u"completed"_s, u"success"_s, now)}));
    // Both good repositories list run 7, with different results. The order of the picked names
    // decides which copy stays, so o/a wins.
    const kit::GitHubActionsReading partial = gh.read({u"o/bad"_s, u"o/a"_s, u"o/b"_s});
    EXPECT_EQ(partial.state, State::of(Kind::ready));
    EXPECT_TRUE(partial.partial);
    ASSERT_EQ(partial.runs.size(), 1);
    EXPECT_EQ(partial.runs[0].repository, u"o/a"_s);

    // All fail: the first failure in list order, the list kept.
    FakeGh failing;
    failing.answerRuns(u"o/x"_s, "{\"message\": \"Bad credentials\"}", 1, "gh: HTTP 401: Bad credentials");
    failing.answerRuns(u"o/y"_s, "", 1, "boom");
    const kit::GitHubActionsReading failed = failing.read({u"o/x"_s, u"o/y"_s});
    // The 401 makes the first failure signedOut, whereas "boom" would give a plain failed state.
    EXPECT_EQ(failed, (kit::GitHubActionsReading{.state = State::of(Kind::signedOut),
                                                 .repositories = {u"o/x"_s, u"o/y"_s}}));

    // A runs answer without its key is a failure; an empty list is a success; a non-UTF-8
    // error text is still sorted.
    FakeGh odd;
    odd.answerRuns(u"o/nokey"_s, "{\"total_count\": 0}", 0, "\xff\xfe weird");
    // The tool exits with 0, yet the unreadable answer makes this a failure that carries the error
    // text. Each of the two invalid bytes turns into one replacement character.
    EXPECT_EQ(odd.read({u"o/nokey"_s}).state, State::failed(u"\uFFFD\uFFFD weird"_s));
    odd.answerRuns(u"o/empty"_s, runList({}));
    const kit::GitHubActionsReading mixed = odd.read({u"o/nokey"_s, u"o/empty"_s});
    EXPECT_EQ(mixed.state, State::of(Kind::ready));
    EXPECT_TRUE(mixed.partial);
}

TEST(GitHubActionsReader, ToolMissingSlowOrUnstartable)
{
    FakeGh gh;
    // Without the execute bit the file does not count as an installed tool, so the state is noCLI
    // rather than a failed start.
    QFile::setPermissions(gh.path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(gh.read({u"o/n"_s}), (kit::GitHubActionsReading{.state = State::of(Kind::noCLI)}));

    // A tool that cannot be started, as its interpreter is missing.
    ASSERT_TRUE(testenv::writeFile(gh.path, "#!/no/such/interpreter\n"));
    QFile::setPermissions(gh.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With nothing picked, the search for repositories is the request that cannot start, and the
    // whole read fails. With a picked name, below, the same fault leaves a ready reading without
    // runs and without the partial mark.
    EXPECT_EQ(gh.read({}), (kit::GitHubActionsReading{.state = State::failed(u"GitHub CLI couldn\u2019t start"_s)}));
    EXPECT_EQ(gh.read({u"o/n"_s}),
              (kit::GitHubActionsReading{.state = State::of(Kind::ready), .repositories = {u"o/n"_s}}))
        << "a request that never started counts neither way";

    FakeGh slow;
    slow.cli.timeout = 0.3;
    // The answer takes 30 seconds against a limit of 0.3. The error text names a 401, but the
    // expected state is offline and not signedOut: the timeout decides.
    slow.answer(Reader::repositoriesPath(), "[]", 0, "HTTP 401", 30);
    EXPECT_EQ(slow.read({}).state, State::of(Kind::offline));
}

TEST(GitHubActionsReader, OversizedAnswersFailWithoutHarm)
{
    FakeGh gh;
    // Past the output cap the answer is cut, and a cut answer does not decode.
    QByteArray huge = "{\"workflow_runs\": [], \"pad\": \"";
    // The runs key is complete before the padding starts, so the uncut text would be a valid empty
    // list. The failed state thus shows that the answer was cut at the cap.
    huge.append(QByteArray(17 * 1024 * 1024, 'x'));
    huge.append("\"}");
    gh.answerRuns(u"o/huge"_s, huge);
    EXPECT_EQ(gh.read({u"o/huge"_s}).state.kind(), Kind::failed);
}

TEST(GitHubActionsReader, AtMostSixRequestsAtOnce)
{
    FakeGh gh;
    QStringList picked;
    // Ten picked names exceed repositoryLimit, and all ten are still read: that limit does not
    // shorten a picked list. The 0.3 second delay keeps requests open long enough to overlap.
    for (int i = 0; i < 10; ++i) {
        const QString name = u"o/r"_s + QString::number(i);
        picked.append(name);
        gh.answer(Reader::runsPath(name), runList({}), 0, {}, 0.3);
    }
    const kit::GitHubActionsReading reading = gh.read(picked);
    EXPECT_EQ(reading.state, State::of(Kind::ready));
    EXPECT_EQ(reading.repositories, picked);
    int most = 0;
    // The sixth field of a logged call is read as the number of requests running at that moment,
    // and the highest one is compared with the limit.
    for (const QString &call : gh.calls())
        most = std::max(most, call.section(u'|', 5, 5).trimmed().toInt());
    EXPECT_EQ(gh.calls().size(), 10);
    EXPECT_GE(most, 2) << "the requests overlap";
    EXPECT_LE(most, Reader::parallelRequests);
}

} // namespace
