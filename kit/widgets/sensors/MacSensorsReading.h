#pragma once

#include "kit/widgets/sensors/MacFanReading.h"
#include "kit/widgets/sensors/MacSensorPart.h"

#include <QList>

#include <optional>

namespace kit {

// One reading of the machine's temperatures (degrees Celsius) and fans.
struct MacSensorsReading {
    std::optional<double> cpu;
    // Only given when `cpu` is absent: the system on a chip stands in for the cores.
    std::optional<double> soc;
    std::optional<double> gpu;
    std::optional<double> battery;
    // The fans that gave a believable reading, by index.
    QList<MacFanReading> fans;

    std::optional<double> &operator[](MacSensorPart part)
    {
        switch (part) {
        case MacSensorPart::cpu:
            return cpu;
        case MacSensorPart::soc:
            return soc;
        case MacSensorPart::gpu:
            return gpu;
        case MacSensorPart::battery:
            break;
        }
        return battery;
    }
    std::optional<double> operator[](MacSensorPart part) const { return const_cast<MacSensorsReading &>(*this)[part]; }

    bool hasProcessorTemperature() const { return cpu || soc; }

    friend bool operator==(const MacSensorsReading &, const MacSensorsReading &) = default;
};

} // namespace kit
