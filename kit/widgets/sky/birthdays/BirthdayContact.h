#pragma once

#include <QString>

#include <optional>

namespace kit {

// One person's birthday as the caller knows it. Month and day are kept as given; the list of
// upcoming birthdays leaves out those that name no real day.
struct BirthdayContact {
    QString id;
    QString name;
    qint64 month = 1;
    qint64 day = 1;
    std::optional<qint64> year; // of birth; absent when unknown

    // A year before 1800 is taken for a placeholder (address books store 1604 for "no year")
    // and kept as absent.
    static BirthdayContact make(QString id, QString name, qint64 month, qint64 day, std::optional<qint64> year);

    friend bool operator==(const BirthdayContact &, const BirthdayContact &) = default;
};

} // namespace kit
