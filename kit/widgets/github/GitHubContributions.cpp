/*
 * Derives streaks, the latest week's sum, month labels and a grid of levels from the stored weeks.
 * Streaks treat the weeks as one continuous row of days, while labels and grid keep the division
 * into weeks. Nothing is sorted here, so the results depend on weeks and days being stored oldest
 * first.
 */
#include "kit/widgets/github/GitHubContributions.h"

#include <QStringList>

#include <algorithm>

namespace kit {

namespace {

constexpr qint64 highestContributionLevel = 4;
constexpr qsizetype contributionWeekDays = 7;

} // namespace

QList<GitHubContributionDay> GitHubContributions::days() const
{
    QList<GitHubContributionDay> all;
    for (const QList<GitHubContributionDay> &week : weeks)
        all += week;
    return all;
}

qint64 GitHubContributions::currentStreak() const
{
    const QList<GitHubContributionDay> all = days();
    qsizetype end = all.size();
    // Only one empty day is forgiven: counts 2, 0, 3, 1, 0 give 2, but 3, 0, 0 give 0.
    if (end > 0 && all[end - 1].count == 0)
        --end;
    qint64 streak = 0;
    for (qsizetype i = end - 1; i >= 0 && all[i].count > 0; --i)
        ++streak;
    return streak;
}

qint64 GitHubContributions::longestStreak() const
{
    qint64 longest = 0;
    qint64 running = 0;
    for (const QList<GitHubContributionDay> &week : weeks) {
        for (const GitHubContributionDay &day : week) {
            // `running` is not reset between weeks, so a streak may cross their borders.
            running = day.count > 0 ? running + 1 : 0;
            longest = std::max(longest, running);
        }
    }
    return longest;
}

qint64 GitHubContributions::latestWeekTotal() const
{
    qint64 sum = 0;
    if (!weeks.isEmpty()) {
        for (const GitHubContributionDay &day : weeks.last())
            sum += day.count;
    }
    return sum;
}

QList<GitHubContributions::MonthStart> GitHubContributions::monthStarts() const
{
    QList<MonthStart> starts;
    std::optional<qint64> remembered;
    for (qsizetype i = 0; i < weeks.size(); ++i) {
        if (weeks[i].isEmpty())
            continue;
        const GitHubContributionDay &first = weeks[i].first();
        const std::optional<qint64> month = first.month();
        if (!month)
            continue;
        // The calendar's first week shows its month only when it begins on the 1st; a month
        // seen from its middle gets no label.
        if (i == 0) {
            if (first.date.endsWith(u"-01"))
                starts.append({0, *month});
        } else if (remembered != month) {
            starts.append({i, *month});
        }
        // Remembered even when no label was added, so first days 2024-01-28, 2024-02-04 and
        // 2024-02-11 give only {1, 2}. Skipped weeks leave it unchanged.
        remembered = month;
    }
    return starts;
}

QList<QList<std::optional<qint64>>> GitHubContributions::levels(qint64 lastWeeks) const
{
    // Clamped so the start index below cannot be negative: asking for 60 of 53 weeks gives 53, and
    // a negative number gives none.
    const qsizetype taken = std::min<qint64>(std::max<qint64>(lastWeeks, 0), weeks.size());
    QList<QList<std::optional<qint64>>> columns;
    for (qsizetype i = weeks.size() - taken; i < weeks.size(); ++i) {
        QList<std::optional<qint64>> column(contributionWeekDays);
        for (const GitHubContributionDay &day : weeks[i]) {
            // A weekday outside 0 to 6 would write past the column, so that day is skipped; a
            // level of 9 is stored as 4.
            if (day.weekday >= 0 && day.weekday < contributionWeekDays)
                column[day.weekday] = std::clamp<qint64>(day.level, 0, highestContributionLevel);
        }
        columns.append(column);
    }
    return columns;
}

} // namespace kit
