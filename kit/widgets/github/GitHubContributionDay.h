#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace kit {

// One day of the contribution calendar.
struct GitHubContributionDay {
    Q_GADGET
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(qint64 weekday MEMBER weekday)
    Q_PROPERTY(qint64 count MEMBER count)
    Q_PROPERTY(qint64 level MEMBER level)

public:
    // As the service wrote it ("2024-05-17"); never turned into a date value.
    QString date;
    // 0 to 6: the day's row within its week.
    qint64 weekday = 0;
    // Never below 0.
    qint64 count = 0;
    // 0 to 4.
    qint64 level = 0;

    // The second of exactly three "-"-separated parts of the date, when it is a decimal number.
    std::optional<qint64> month() const;

    friend bool operator==(const GitHubContributionDay &, const GitHubContributionDay &) = default;
};

} // namespace kit
