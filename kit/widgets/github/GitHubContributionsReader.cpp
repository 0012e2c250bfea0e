/*
 * Turns one answer of the GitHub command-line tool into a checked contribution calendar. The
 * query's output is walked down through data, viewer, contributionsCollection and
 * contributionCalendar to the weeks and their days. A requested field of the wrong JSON type
 * rejects the whole answer, while a day with a missing or unusable date or weekday is only left
 * out. Without a usable calendar, the tool's status, error text and timeout decide the account
 * state.
 */
#include "kit/widgets/github/GitHubContributionsReader.h"

#include "kit/json/Json.h"
#include "kit/widgets/github/GitHubFields.h"

#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit::GitHubContributionsReader {

namespace {

using Keys = GitHubFields::Keys;

// Days without a weekday of this range cannot be placed in their week's column.
constexpr qint64 lastWeekday = 6;

// Gives none for a day the caller should skip. The flag `broken` is only ever raised here, never
// lowered, so one variable gathers the type errors of all the days.
std::optional<GitHubContributionDay> day(const QJsonObject &object, bool &broken)
{
    GitHubFields fields(object, Keys::asGiven);
    const std::optional<QString> date = fields.string(u"date"_s);
    const std::optional<qint64> weekday = fields.integer(u"weekday"_s);
    const std::optional<qint64> count = fields.integer(u"contributionCount"_s);
    const std::optional<QString> word = fields.string(u"contributionLevel"_s);
    broken = broken || fields.isBroken();
    // The date is checked by its number of non-empty parts, not parsed: "2024-03-09" has three and
    // passes, "2024-03" has two and does not.
    if (!date || date->split(u'-', Qt::SkipEmptyParts).size() != 3 || !weekday || *weekday < 0 || *weekday > lastWeekday)
        return std::nullopt;
    // A missing or negative count is kept as 0.
    const qint64 kept = std::max<qint64>(count.value_or(0), 0);
    return GitHubContributionDay{.date = *date, .weekday = *weekday, .count = kept, .level = level(word, count.value_or(0))};
}

} // namespace

QString webHost()
{
    return u"github.com"_s;
}

// The field names must match those that `contributions` asks for: without login or
// contributionCalendar in the answer, no calendar is usable.
QString queryArgument()
{
    return QStringList{
        u"query=query {"_s,
        u"  viewer {"_s,
        u"    login"_s,
        u"    url"_s,
        u"    contributionsCollection {"_s,
        u"      contributionCalendar {"_s,
        u"        totalContributions"_s,
        u"        weeks { contributionDays { date weekday contributionCount contributionLevel } }"_s,
        u"      }"_s,
        u"    }"_s,
        u"  }"_s,
        u"}"_s,
    }.join(u'\n');
}

GitHubContributionsReading read(const GitHubCLI &cli)
{
    const std::expected<DevTool::Run, GitHubAccountState> run =
        ghCall(cli, {u"api"_s, u"graphql"_s, u"-f"_s, queryArgument()});
    // The error side already is an account state, so it becomes the reading unchanged.
    if (!run)
        return {.state = run.error()};
    // A full calendar counts even when the tool reports a failure or ran out of time.
    if (std::optional<GitHubContributions> found = contributions(run->output))
        return {.state = GitHubAccountState::of(GitHubAccountState::Kind::ready), .contributions = std::move(found)};
    // Also reached when the tool ended normally but its output held no usable calendar.
    return {.state = GitHubAccountState::failure(run->status, run->errors, run->timedOut)};
}

std::optional<GitHubContributions> contributions(const QByteArray &answer)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(answer);
    if (!document.isObject())
        return std::nullopt;

    // Every object on the way is read whole first, so a wrong type anywhere fails the answer.
    GitHubFields response(document.object(), Keys::asGiven);
    const std::optional<QJsonObject> data = response.object(u"data"_s);
    // Each level stays empty when the one above is missing, so {"data": null} passes the type
    // checks and is turned down later for lack of a login and a calendar.
    std::optional<GitHubFields> found;
    std::optional<QJsonObject> viewer;
    if (data) {
        found.emplace(*data, Keys::asGiven);
        viewer = found->object(u"viewer"_s);
    }
    std::optional<GitHubFields> viewerFields;
    std::optional<QString> login;
    std::optional<QString> url;
    std::optional<QJsonObject> collection;
    if (viewer) {
        viewerFields.emplace(*viewer, Keys::asGiven);
        login = viewerFields->string(u"login"_s);
        url = viewerFields->string(u"url"_s);
        collection = viewerFields->object(u"contributionsCollection"_s);
    }
    std::optional<GitHubFields> collectionFields;
    std::optional<QJsonObject> calendar;
    if (collection) {
        collectionFields.emplace(*collection, Keys::asGiven);
        calendar = collectionFields->object(u"contributionCalendar"_s);
    }
    const auto isBroken = [](const std::optional<GitHubFields> &fields) { return fields && fields->isBroken(); };
    if (response.isBroken() || isBroken(found) || isBroken(viewerFields) || isBroken(collectionFields))
        return std::nullopt;
    if (!login || !calendar)
        return std::nullopt;

    GitHubFields calendarFields(*calendar, Keys::asGiven);
    const std::optional<qint64> total = calendarFields.integer(u"totalContributions"_s);
    const std::optional<QJsonArray> weeks = calendarFields.array(u"weeks"_s);
    bool broken = calendarFields.isBroken();
    // A missing total counts as 0 and missing weeks as an empty list, so a calendar object without
    // fields still gives a usable, empty calendar.
    GitHubContributions result{.login = *login, .total = std::max<qint64>(total.value_or(0), 0)};
    for (const QJsonValue &weekValue : weeks.value_or(QJsonArray())) {
        if (!weekValue.isObject())
            return std::nullopt;
        GitHubFields weekFields(weekValue.toObject(), Keys::asGiven);
        const std::optional<QJsonArray> days = weekFields.array(u"contributionDays"_s);
        broken = broken || weekFields.isBroken();
        QList<GitHubContributionDay> week;
        for (const QJsonValue &dayValue : days.value_or(QJsonArray())) {
            if (!dayValue.isObject())
                return std::nullopt;
            if (std::optional<GitHubContributionDay> one = day(dayValue.toObject(), broken))
                week.append(std::move(*one));
        }
        if (broken)
            return std::nullopt;
        // Dates with the year first and leading zeros sort in time order as plain text,
        // "2024-02-09" before "2024-02-10"; days with equal dates keep the order of the answer.
        std::stable_sort(week.begin(), week.end(),
                         [](const GitHubContributionDay &a, const GitHubContributionDay &b) { return a.date < b.date; });
        // A week that kept no day is left out, so the result can have fewer weeks than the answer.
        if (!week.isEmpty())
            result.weeks.append(std::move(week));
    }
    // Needed when there are no weeks and the test in the loop never ran, for example with an empty
    // list and a total given as text.
    if (broken)
        return std::nullopt;

    if (url) {
        const QUrl given(*url, QUrl::StrictMode);
        if (given.isValid())
            result.profile = checkedProfile(given);
    }
    // An address that is missing, invalid or refused by checkedProfile is replaced by one made of
    // the web host, a slash and the login.
    if (!result.profile) {
        const QUrl made(u"https://"_s + webHost() + u'/' + result.login, QUrl::StrictMode);
        if (made.isValid())
            result.profile = made;
    }
    return result;
}

std::optional<QUrl> checkedProfile(const QUrl &url)
{
    const QString host = url.host();
    if (url.scheme() != u"https"_s || host.isEmpty())
        return std::nullopt;
    // The dot in front is what separates a subdomain from a longer name that merely ends alike:
    // "gist." before the host passes, "not" joined straight to it does not.
    if (host != webHost() && !host.endsWith(u'.' + webHost()))
        return std::nullopt;
    return url;
}

// A known word wins over the count, and its place in the list is the level: THIRD_QUARTILE gives 3
// whatever the count. Without a known word, a count of 7 gives 1 and a count of 0 or less gives 0.
qint64 level(const std::optional<QString> &word, qint64 count)
{
    static const QStringList words{u"NONE"_s, u"FIRST_QUARTILE"_s, u"SECOND_QUARTILE"_s, u"THIRD_QUARTILE"_s,
                                   u"FOURTH_QUARTILE"_s};
    const qsizetype index = word ? words.indexOf(*word) : -1;
    if (index >= 0)
        return index;
    return count > 0 ? 1 : 0;
}

} // namespace kit::GitHubContributionsReader
