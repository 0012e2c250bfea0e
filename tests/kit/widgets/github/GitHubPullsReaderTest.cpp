/*
 * Checks how GitHub's answer to the pull request query becomes a reading with two lists, the
 * reviews asked of the user and the user's own requests. Builders make nodes and whole answers
 * whose fields can be left out or replaced. A null or incomplete node costs only itself, a wrong
 * type costs the whole answer, and errors beside usable data mark the reading as partial. The last
 * test runs the same decoding behind the fake tool, where exit status and error text matter too.
 */
#include "kit/widgets/github/GitHubPullsReader.h"

#include "tests/kit/widgets/github/FakeGitHubTool.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

namespace Reader = kit::GitHubPullsReader;
using Kind = kit::GitHubAccountState::Kind;
using State = kit::GitHubAccountState;
using Checks = kit::GitHubPullRequest::Checks;
using Decision = kit::GitHubPullRequest::Decision;

// Entries in extra go in last and replace a field of the same name. An Undefined updatedAt leaves
// the key out, which makes an undated request.
QJsonObject node(int number, const QJsonValue &updatedAt, QJsonObject extra = {})
{
    QJsonObject object{
        {u"number"_s, number},
        {u"title"_s, u"Title %1"_s.arg(number)},
        {u"url"_s, u"https://github.com/o/n/pull/%1"_s.arg(number)},
        {u"repository"_s, QJsonObject{{u"nameWithOwner"_s, u"o/n"_s}}},
    };
    if (!updatedAt.isUndefined())
        object.insert(u"updatedAt"_s, updatedAt);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Made to be passed as node()'s extra. The null after the commit is there on purpose: the reader
// has to find the state in a list that also holds empty entries.
QJsonObject rollup(const QJsonValue &state)
{
    return QJsonObject{{u"commits"_s,
                        QJsonObject{{u"nodes"_s, QJsonArray{QJsonObject{{u"commit"_s, QJsonObject{{u"statusCheckRollup"_s, QJsonObject{{u"state"_s, state}}}}}},
                                                            QJsonValue()}}}}};
}

// The count for "mine" is fixed at 1 however many nodes are given, so a longer list shows that the
// total does not follow the count blindly.
QByteArray answer(const QJsonArray &review, const QJsonArray &mine, const QJsonValue &reviewCount = QJsonValue::Undefined,
                  const QJsonValue &errors = QJsonValue::Undefined)
{
    QJsonObject reviewSearch{{u"nodes"_s, review}};
    if (!reviewCount.isUndefined())
        reviewSearch.insert(u"issueCount"_s, reviewCount);
    QJsonObject data{{u"viewer"_s, QJsonObject{{u"login"_s, u"ann"_s}}},
                     {u"review"_s, reviewSearch},
                     {u"mine"_s, QJsonObject{{u"issueCount"_s, 1}, {u"nodes"_s, mine}}}};
    QJsonObject top{{u"data"_s, data}};
    if (!errors.isUndefined())
        top.insert(u"errors"_s, errors);
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

TEST(GitHubPullsReader, QueryArgumentIsExact)
{
    const QByteArray argument = Reader::queryArgument().toUtf8();
    // Size and hash prefix pin the query byte for byte; any edit to it, blanks included, needs new
    // values here.
    EXPECT_EQ(argument.size(), 612);
    EXPECT_TRUE(QCryptographicHash::hash(argument, QCryptographicHash::Sha256).toHex().startsWith("d3c22fb6"));
}

TEST(GitHubPullsReader, ReferencesAndTotals)
{
    // The full reference keeps the repository as written, slash at the end included, while the
    // short one takes the last piece that is not empty. For "/" there is none, so the whole text
    // is used.
    const kit::GitHubPullRequest request{.number = 42, .repository = u"o/n/"_s};
    EXPECT_EQ(request.reference(), u"o/n/#42"_s);
    EXPECT_EQ(request.shortReference(), u"n#42"_s);
    EXPECT_EQ((kit::GitHubPullRequest{.number = 1, .repository = u"/"_s}).shortReference(), u"/#1"_s);

    QJsonArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(node(i, u"2024-01-01T00:00:00Z"_s));
    // The total is the larger of the service's count and the nodes received: 57 stands against 20
    // nodes, while 5 or no count at all gives 20.
    const std::array<std::tuple<QJsonValue, qint64>, 3> rows{{{57, 57}, {5, 20}, {QJsonValue::Undefined, 20}}};
    for (const auto &[count, total] : rows) {
        const std::optional<kit::GitHubPullsReading> reading = Reader::reading(answer(twenty, {}, count));
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->reviews.size(), 20);
        EXPECT_EQ(reading->reviewTotal, total);
    }
}

TEST(GitHubPullsReader, NodesBecomeRequestsOrAreDropped)
{
    QJsonObject http = node(3, u"2024-01-01T00:00:00Z"_s);
    http.insert(u"url"_s, u"http://github.com/o/n/pull/3"_s);
    QJsonObject noRepository = node(4, u"2024-01-01T00:00:00Z"_s);
    noRepository.remove(u"repository"_s);
    // Five of the nine survive: the null, the empty object, the plain http link and the node
    // without a repository are dropped. A missing date drops nothing.
    const QJsonArray review{
        node(1, u"2024-01-01T00:00:00Z"_s, {{u"author"_s, QJsonObject{{u"login"_s, u"bob"_s}}}, {u"isDraft"_s, true}}),
        QJsonValue(),
        http,
        noRepository,
        QJsonObject(),
        node(5, QJsonValue::Undefined),
        node(6, u"2024-03-01T00:00:00Z"_s),
        node(7, u"2024-01-01T00:00:00Z"_s),
        node(8, u"2024-01-01T00:00:00.5Z"_s),
    };
    // Dates fall from one node to the next, so sorting keeps the order and index i below is number
    // 10 + i.
    const QJsonArray mine{
        node(10, u"2024-01-05T00:00:00Z"_s, rollup(u"EXPECTED"_s)),
        node(11, u"2024-01-04T00:00:00Z"_s, rollup(u"ERROR"_s)),
        node(12, u"2024-01-03T00:00:00Z"_s, {{u"commits"_s, QJsonObject{{u"nodes"_s, QJsonArray{QJsonObject{{u"commit"_s, QJsonObject()}}}}}}}),
        node(13, u"2024-01-02T00:00:00Z"_s, {{u"reviewDecision"_s, u"APPROVED"_s}}),
        node(14, u"2024-01-01T00:00:00Z"_s, {{u"reviewDecision"_s, u"REVIEW_REQUIRED"_s}}),
        node(15, u"2023-12-31T00:00:00Z"_s, {{u"reviewDecision"_s, u"CHANGES_REQUESTED"_s}}),
    };
    const std::optional<kit::GitHubPullsReading> reading = Reader::reading(answer(review, mine));
    ASSERT_TRUE(reading);
    QList<qint64> order;
    for (const kit::GitHubPullRequest &request : reading->reviews)
        order.append(request.number);
    // Requests 1 and 7 share a date and keep their order. Request 8 has a fraction of a second in
    // its date, which is not read, so it ends up behind 5 among the undated; read as a date, it
    // would stand before 1.
    EXPECT_EQ(order, (QList<qint64>{6, 1, 7, 5, 8})) << "newest first, equal dates as answered, undated last";
    EXPECT_EQ(reading->reviews[1].author, u"bob"_s);
    EXPECT_TRUE(reading->reviews[1].isDraft);
    EXPECT_EQ(reading->reviews[3].updated, Reader::undated);
    EXPECT_EQ(Reader::undated.secondsSinceReference, -63113904000.0);
    ASSERT_EQ(reading->mine.size(), 6);
    EXPECT_EQ(reading->mine[0].checks, Checks::pending);
    EXPECT_EQ(reading->mine[1].checks, Checks::failing);
    EXPECT_EQ(reading->mine[2].checks, Checks::none);
    EXPECT_EQ(reading->mine[3].decision, Decision::approved);
    // REVIEW_REQUIRED means nobody has decided yet, so it gives no decision, just like a missing
    // field.
    EXPECT_EQ(reading->mine[4].decision, std::nullopt);
    EXPECT_EQ(reading->mine[5].decision, Decision::changesRequested);
    EXPECT_EQ(reading->mineTotal, 6);
    EXPECT_EQ(reading->login, u"ann"_s);
    EXPECT_FALSE(reading->partial);
}

TEST(GitHubPullsReader, RefusedAnswers)
{
    // A number among the nodes refuses the answer, although a null there is merely skipped.
    // 18446744073709551616 is 2^64, one more than 64 bits can hold. Errors must be a list; as an
    // object they refuse even good data.
    const std::array<QByteArray, 7> rows{
        "not json",
        R"({"errors": [{"message": "x"}]})",
        R"({"data": {"review": {"nodes": []}}})",
        R"({"data": {"review": {"nodes": [1]}, "mine": {}}})",
        R"({"data": {"review": {"nodes": {"number": 1}}, "mine": {}}})",
        R"({"data": {"review": {"issueCount": 18446744073709551616}, "mine": {}}})",
        R"({"data": {"review": {}, "mine": {}}, "errors": {"message": "x"}})",
    };
    for (const QByteArray &bytes : rows)
        EXPECT_EQ(Reader::reading(bytes), std::nullopt) << bytes.constData();
    // Both searches have to be there, but they may be empty, and the login may be missing.
    const std::optional<kit::GitHubPullsReading> bare = Reader::reading(R"({"data": {"review": {}, "mine": {}}})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->login, std::nullopt);
}

TEST(GitHubPullsReader, ReadsThroughTheTool)
{
    FakeGitHubTool gh;
    // The answer carries a usable list, an errors list and exit status 1 at once. The data wins,
    // and the errors only set the partial flag.
    gh.answer(FakeGitHubTool::graphql(), answer({node(1, u"2024-01-01T00:00:00Z"_s)}, {}, 1, QJsonArray{QJsonObject{{u"message"_s, u"x"_s}}}), 1);
    const kit::GitHubPullsReading partial = Reader::read(gh.cli);
    EXPECT_EQ(partial.state, State::of(Kind::ready));
    EXPECT_TRUE(partial.partial);
    EXPECT_EQ(gh.lastQuery(), Reader::queryArgument().toUtf8());

    FakeGitHubTool signedOut;
    // Without data the error text decides, and HTTP 401 there reads as signed out.
    signedOut.answer(FakeGitHubTool::graphql(), R"({"errors": [{"message": "Bad"}]})", 1, "HTTP 401");
    EXPECT_EQ(Reader::read(signedOut.cli), (kit::GitHubPullsReading{.state = State::of(Kind::signedOut)}));

    FakeGitHubTool garbled;
    // These bytes are neither UTF-8 nor JSON, and no error text comes with them, so the reading
    // falls back to a general message.
    garbled.answer(FakeGitHubTool::graphql(), "\xff\xfe<html>");
    EXPECT_EQ(Reader::read(garbled.cli).state, State::failed(u"GitHub CLI stopped without saying why"_s));
}

} // namespace
