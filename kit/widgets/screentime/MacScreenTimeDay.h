#pragma once

#include "kit/foundation/Date.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// One application's use within one day, overlaps counted once.
struct MacScreenTimeApp {
    QString bundleID;
    double seconds = 0;

    friend bool operator==(const MacScreenTimeApp &, const MacScreenTimeApp &) = default;
};

// One day's screen time: how long anything was in use, by which applications, by hour.
struct MacScreenTimeDay {
    Date day;                // the start of the day
    double totalSeconds = 0; // overlaps between applications counted once
    QList<MacScreenTimeApp> apps; // most seconds first, then by identifier
    QList<double> hourlySeconds = QList<double>(24, 0.0);
    std::optional<Date> lastRecorded;

    bool isEmpty() const { return apps.isEmpty(); }

    struct Top {
        QList<MacScreenTimeApp> apps;
        qsizetype otherCount = 0;
        double otherSeconds = 0;
        friend bool operator==(const Top &, const Top &) = default;
    };
    // The first `count` applications, and how many and how long the rest are.
    Top top(qsizetype count) const;

    friend bool operator==(const MacScreenTimeDay &, const MacScreenTimeDay &) = default;
};

} // namespace kit
