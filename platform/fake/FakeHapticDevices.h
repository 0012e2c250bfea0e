#pragma once

#include "kit/house/haptics/HapticActuators.h"
#include "kit/house/haptics/HapticPerformer.h"

#include <QList>

#include <memory>
#include <set>
#include <vector>

namespace platform {

// Trackpad actuators for tests: scripted devices, counted scans, recorded actuations.
class FakeHapticActuators final : public kit::HapticActuators {
public:
    struct Actuation {
        quint64 deviceId;
        qint32 actuationId;
        friend bool operator==(const Actuation &, const Actuation &) = default;
    };

    std::vector<quint64> deviceIds() override;
    std::unique_ptr<Actuator> open(quint64 deviceId) override;

    // Devices present from the next scan on; those in `unopenable` cannot be opened, those
    // in `refusing` open but reject every actuation.
    std::vector<quint64> devices;
    std::set<quint64> unopenable;
    std::set<quint64> refusing;

    int scans = 0;
    QList<Actuation> actuations;
};

// The general performer for tests: records what it was asked.
class FakeHapticPerformer final : public kit::HapticPerformer {
public:
    bool isAvailable() const override { return true; }
    void perform(kit::HapticPattern pattern) override { performed.append(pattern); }

    QList<kit::HapticPattern> performed;
};

} // namespace platform
