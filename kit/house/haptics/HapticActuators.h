#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace kit {

// Direct access to trackpad actuators. Linux offers none; tests give a fake.
class HapticActuators {
public:
    // One opened actuator; it stays open as long as this object lives.
    class Actuator {
    public:
        virtual ~Actuator() = default;
        // True when the device accepted the actuation.
        virtual bool actuate(qint32 actuationId) = 0;
    };

    virtual ~HapticActuators() = default;

    // The ids of the devices that have an actuator, in the system's order; empty when the
    // system cannot be asked.
    virtual std::vector<quint64> deviceIds() = 0;
    // The device's actuator, opened; nothing when it cannot be made or opened.
    virtual std::unique_ptr<Actuator> open(quint64 deviceId) = 0;
};

} // namespace kit
