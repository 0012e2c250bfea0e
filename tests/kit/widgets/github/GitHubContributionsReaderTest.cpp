/*
 * Checks how an answer from GitHub's contribution calendar becomes a GitHubContributions value,
 * first from bytes handed straight to the reader and then through a fake command line tool. Small
 * builders make the JSON, and leaving a field out is their way to test its absence. Single bad
 * days are dropped and a missing total or link gets a substitute, while an answer of the wrong
 * shape is refused whole. The calendar's own arithmetic is only touched here, to show that decoded
 * weeks feed it properly.
 */
#include "kit/widgets/github/GitHubContributionsReader.h"

#include "tests/kit/widgets/github/FakeGitHubTool.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

namespace Reader = kit::GitHubContributionsReader;
using Day = kit::GitHubContributionDay;
using Kind = kit::GitHubAccountState::Kind;
using State = kit::GitHubAccountState;

// An Undefined argument leaves its key out altogether, whereas a null QJsonValue() would be
// written as a JSON null. The tests rely on that difference to tell a missing field from an empty
// one.
QJsonObject day(const QJsonValue &date, const QJsonValue &weekday, const QJsonValue &count, const QJsonValue &level)
{
    QJsonObject object;
    const std::array<std::pair<QString, QJsonValue>, 4> fields{
        {{u"date"_s, date}, {u"weekday"_s, weekday}, {u"contributionCount"_s, count}, {u"contributionLevel"_s, level}}};
    for (const auto &[name, value] : fields) {
        if (!value.isUndefined())
            object.insert(name, value);
    }
    return object;
}

// With the defaults the answer has a login and a total of 10 but no profile link. An empty week
// list leaves out the "weeks" key instead of writing an empty array, so calendarAnswer({}) is also
// the test for a missing list.
QJsonObject calendarAnswer(const QJsonArray &weeks, const QJsonValue &total = 10, const QJsonValue &url = QJsonValue::Undefined)
{
    QJsonObject calendar{{u"totalContributions"_s, total}};
    if (!weeks.isEmpty())
        calendar.insert(u"weeks"_s, weeks);
    QJsonObject viewer{{u"login"_s, u"ann"_s},
                       {u"contributionsCollection"_s, QJsonObject{{u"contributionCalendar"_s, calendar}}}};
    if (!url.isUndefined())
        viewer.insert(u"url"_s, url);
    return QJsonObject{{u"data"_s, QJsonObject{{u"viewer"_s, viewer}}}};
}

QByteArray bytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonArray weeksOf(const QList<QJsonArray> &days)
{
    QJsonArray weeks;
    for (const QJsonArray &week : days)
        weeks.append(QJsonObject{{u"contributionDays"_s, week}});
    return weeks;
}

TEST(GitHubContributionsReader, QueryArgumentIsExact)
{
    // Length, hash prefix and newline count together pin the text byte for byte, so even a change
    // of blanks in the query fails here and needs all three numbers looked at again.
    const QByteArray argument = Reader::queryArgument().toUtf8();
    EXPECT_EQ(argument.size(), 236);
    EXPECT_TRUE(QCryptographicHash::hash(argument, QCryptographicHash::Sha256).toHex().startsWith("113187b1"));
    EXPECT_EQ(argument.count('\n'), 11);
}

TEST(GitHubContributionsReader, DaysAreKeptOrDroppedByTheirFields)
{
    const QJsonValue none = QJsonValue::Undefined;
    const QJsonArray week{
        day(u"2024-05-19"_s, 0, 3, u"none"_s),            // unknown word, count 3 → 1
        day(u"2024-05-18"_s, 6, -2, u"NONE"_s),           // count below 0 → 0
        day(u"2024-05-17"_s, 5, 0, u"FIRST_QUARTILE"_s),  // the word wins
        day(u"2024--05-16"_s, 4, 1, none),                // two dashes count as one; no word, count 1 → 1
        day(u"2024-05-15"_s, 7, 1, u"NONE"_s),            // weekday 7: dropped
        day(u"2024-05-14"_s, none, 1, u"NONE"_s),         // no weekday: dropped
        day(none, 1, 1, u"NONE"_s),                       // no date: dropped
        day(u"2024-05"_s, 1, 1, u"NONE"_s),               // two parts: dropped
        day(u"2024-05-13"_s, 1, 0, u"none"_s),            // unknown word, count 0 → 0
        day(u"2024-05-12"_s, 0, 9, u"FOURTH_QUARTILE"_s),
    };
    // The only day of this week has weekday 9 and is dropped, which leaves the week with nothing;
    // it must then vanish instead of staying as an empty column.
    const QJsonArray dropped{day(u"2024-05-20"_s, 9, 1, u"NONE"_s)};
    const std::optional<kit::GitHubContributions> found =
        Reader::contributions(bytes(calendarAnswer(weeksOf({week, dropped, {day(u"2024-06-01"_s, 6, 2, u"SECOND_QUARTILE"_s)}}), -5)));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->total, 0);
    EXPECT_EQ(found->login, u"ann"_s);
    ASSERT_EQ(found->weeks.size(), 2) << "the emptied week is gone";
    // Days come out sorted by their date text, not in the order answered. The entry with two
    // dashes leads because its sixth character is '-', which sorts before the '0' of the others,
    // and the text is kept as it was given.
    EXPECT_EQ(found->weeks[0], (QList<Day>{
                                   {u"2024--05-16"_s, 4, 1, 1},
                                   {u"2024-05-12"_s, 0, 9, 4},
                                   {u"2024-05-13"_s, 1, 0, 0},
                                   {u"2024-05-17"_s, 5, 0, 1},
                                   {u"2024-05-18"_s, 6, 0, 0},
                                   {u"2024-05-19"_s, 0, 3, 1},
                               }));
    // The index counts the weeks that are left: June is at 1, not 2, since the emptied week
    // between them is gone. May gets no mark, its first week starting on the 16th.
    EXPECT_EQ(found->monthStarts(), (QList<kit::GitHubContributions::MonthStart>{{1, 6}}));
    EXPECT_EQ(found->levels(5).size(), 2);
    EXPECT_EQ(found->profile, QUrl(u"https://github.com/ann"_s));

    // A null total and a missing week list still make a calendar, just an empty one with total 0.
    // Compare the total "ten" in RefusedAnswers, which is refused.
    const std::optional<kit::GitHubContributions> empty = Reader::contributions(bytes(calendarAnswer({}, QJsonValue())));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->weeks.isEmpty());
    EXPECT_EQ(empty->total, 0);
    EXPECT_EQ(empty->currentStreak() + empty->longestStreak() + empty->latestWeekTotal(), 0);
    EXPECT_TRUE(empty->monthStarts().isEmpty());
}

TEST(GitHubContributionsReader, RefusedAnswers)
{
    QJsonObject noLogin = calendarAnswer({});
    // QJsonObject hands out nested objects as copies, so each changed level has to be put back
    // into its parent, from viewer outwards, or the login would still be there.
    QJsonObject data = noLogin[u"data"_s].toObject();
    QJsonObject viewer = data[u"viewer"_s].toObject();
    viewer.remove(u"login"_s);
    data[u"viewer"_s] = viewer;
    noLogin[u"data"_s] = data;
    // Every row breaks the shape at one place: no JSON, null data, null viewer, no calendar, no
    // login, a total that is text, weeks that are numbers, and weeks given as an object.
    const std::array<QByteArray, 8> rows{
        "not json",
        R"({"data": null, "errors": [{"message": "x"}]})",
        R"({"data": {"viewer": null}})",
        R"({"data": {"viewer": {"login": "a", "contributionsCollection": {}}}})",
        bytes(noLogin),
        bytes(calendarAnswer({}, u"ten"_s)),
        R"({"data": {"viewer": {"login": "a", "contributionsCollection": {"contributionCalendar": {"weeks": [1, 2]}}}}})",
        R"({"data": {"viewer": {"login": "a", "contributionsCollection": {"contributionCalendar": {"weeks": {"contributionDays": []}}}}}})",
    };
    for (const QByteArray &answer : rows)
        EXPECT_EQ(Reader::contributions(answer), std::nullopt) << answer.constData();
    // As a double the literal rounds to 2^63, and four times that is 2^65, too large for a signed
    // or an unsigned 64-bit count.
    EXPECT_EQ(Reader::contributions(bytes(calendarAnswer({}, 9223372036854775807.0 * 4))), std::nullopt)
        << "a count beyond 64 bits is refused whole";
}

TEST(GitHubContributionsReader, Profiles)
{
    // A link is kept only with https and a host that is github.com or lies under it.
    // "notgithub.com" shows that matching the end of the host is not enough without the dot.
    // Otherwise the address is built from the login.
    const std::array<std::pair<QString, QString>, 6> rows{{
        {u"https://github.com/ann"_s, u"https://github.com/ann"_s},
        {u"http://github.com/ann"_s, u"https://github.com/ann"_s},
        {u"https://example.com/ann"_s, u"https://github.com/ann"_s},
        {u"https://notgithub.com/ann"_s, u"https://github.com/ann"_s},
        {u"https://gist.github.com/ann"_s, u"https://gist.github.com/ann"_s},
        {u"not an address"_s, u"https://github.com/ann"_s},
    }};
    for (const auto &[given, expected] : rows) {
        const auto found = Reader::contributions(bytes(calendarAnswer({}, 1, given)));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->profile, QUrl(expected)) << given.toStdString();
    }
}

TEST(GitHubContributionsReader, ReadsThroughTheTool)
{
    FakeGitHubTool gh;
    const QByteArray calendar = bytes(calendarAnswer(weeksOf({{day(u"2024-06-01"_s, 6, 2, u"SECOND_QUARTILE"_s)}})));
    // The tool exits with 1 and writes an error text here, yet the calendar on its output is
    // complete and decides the state.
    gh.answer(FakeGitHubTool::graphql(), calendar, 1, "something went wrong");
    const kit::GitHubContributionsReading reading = Reader::read(gh.cli);
    EXPECT_EQ(reading.state, State::of(Kind::ready)) << "a full calendar counts whatever the status";
    ASSERT_TRUE(reading.contributions);
    EXPECT_EQ(reading.contributions->weeks.size(), 1);
    EXPECT_EQ(gh.lastQuery(), Reader::queryArgument().toUtf8());
    EXPECT_EQ(gh.calls(), QStringList{u"api|graphql|-f|graphql|111|1"_s});

    FakeGitHubTool signedOut;
    signedOut.answer(FakeGitHubTool::graphql(), R"({"data": null})", 1, "gh: HTTP 401: Bad credentials");
    // Comparing the whole reading also proves that no contributions are set beside the signed-out
    // state.
    EXPECT_EQ(Reader::read(signedOut.cli), (kit::GitHubContributionsReading{.state = State::of(Kind::signedOut)}));

    // A calendar of 100,000 days decodes whole. Its text is spliced from one day's, since building
    // it as a JSON document took over a minute under the sanitizers.
    const QJsonObject oneDay = day(u"2024-05-01"_s, 3, 7, u"NONE"_s);
    // This has to be the same compact form that bytes() writes, because the replace below searches
    // the answer for exactly this text.
    const QByteArray dayText = QJsonDocument(oneDay).toJson(QJsonDocument::Compact);
    QByteArray manyDays = dayText;
    manyDays.reserve((dayText.size() + 1) * 100000);
    // Counting starts at 1 because manyDays already holds one day: 1 + 99,999 makes 100,000. Each
    // round adds a comma and a day, which is what the reserve above allows for.
    for (int i = 1; i < 100000; ++i)
        manyDays.append(',').append(dayText);
    // The day's text stands once in the answer, inside the brackets of its week, so swapping it
    // for the comma-joined run leaves valid JSON with one very long week.
    const QByteArray largeAnswer = bytes(calendarAnswer(weeksOf({QJsonArray{oneDay}}))).replace(dayText, manyDays);
    const auto large = Reader::contributions(largeAnswer);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->days().size(), 100000);
}

} // namespace
