#pragma once

#include "kit/widgets/github/GitHubAccountState.h"
#include "kit/widgets/github/GitHubContributionDay.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace kit {

// The contribution calendar of one user and the figures a widget shows of it, worked out anew
// on every use from `weeks`.
struct GitHubContributions {
    QString login;
    std::optional<QUrl> profile;
    // As the service counts it, never below 0; not the sum of the days.
    qint64 total = 0;
    // In the service's order; each week holds at least one day, in date order.
    QList<QList<GitHubContributionDay>> weeks;

    // Where a month begins: the index of a week in `weeks` and the month of its first day.
    struct MonthStart {
        qsizetype week = 0;
        qint64 month = 0;

        friend bool operator==(const MonthStart &, const MonthStart &) = default;
    };

    QList<GitHubContributionDay> days() const;
    // The run of days with contributions that reaches the end; a last day without any yet does
    // not break it, as the day is not over.
    qint64 currentStreak() const;
    qint64 longestStreak() const;
    qint64 latestWeekTotal() const;
    QList<MonthStart> monthStarts() const;
    // One column per week of the last `lastWeeks`, each seven levels (0 to 4) by weekday, absent
    // where the week has no such day.
    QList<QList<std::optional<qint64>>> levels(qint64 lastWeeks) const;

    friend bool operator==(const GitHubContributions &, const GitHubContributions &) = default;
};

// One read of the calendar; the calendar is there exactly when the state is `ready`.
struct GitHubContributionsReading {
    GitHubAccountState state;
    std::optional<GitHubContributions> contributions;

    friend bool operator==(const GitHubContributionsReading &, const GitHubContributionsReading &) = default;
};

} // namespace kit
