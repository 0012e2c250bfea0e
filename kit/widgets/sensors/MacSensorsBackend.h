#pragma once

#include "kit/widgets/sensors/HIDTemperatureSensors.h"

#include <QStringView>

#include <optional>

namespace kit {

// Where the sensors reader gets its raw values, so its choosing and reading run unchanged on
// a test backend. The reader calls it only under its own lock, so a backend needs none.
class MacSensorsBackend {
public:
    virtual ~MacSensorsBackend() = default;
    // The value of a controller key, or nothing.
    virtual std::optional<double> smcValue(QStringView key) = 0;
    // The named temperatures whose names start with one of the prefixes, in order.
    virtual QList<NamedTemperature> hidTemperatures(const QStringList &prefixes) = 0;
    // Drops whatever the backend has opened; the next call opens again.
    virtual void reset() = 0;
};

} // namespace kit
