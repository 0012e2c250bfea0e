#pragma once

#include "kit/json/Json.h"

#include <QJsonObject>
#include <QString>

namespace kit {

// One application's finished focus on one day, as the shared document "focus-days" keeps it.
struct FocusTally {
    // The day key.
    QString day;
    // The identifier of the application that recorded it.
    QString app;
    qint64 minutes = 0;
    qint64 rounds = 0;

    // All four keys are required.
    static json::Result<FocusTally> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const FocusTally &, const FocusTally &) = default;
};

} // namespace kit
