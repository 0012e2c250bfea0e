#pragma once

#include "kit/foundation/Date.h"
#include "kit/json/Json.h"

#include <QJsonObject>

namespace kit {

// One finished focus session: when it counts as finished and how many whole minutes it lasted.
struct PomodoroSession {
    Date end;
    qint64 minutes = 0;

    Date start() const { return end.adding(-static_cast<double>(minutes) * 60.0); }

    // Both keys are required.
    static json::Result<PomodoroSession> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const PomodoroSession &, const PomodoroSession &) = default;
};

} // namespace kit
