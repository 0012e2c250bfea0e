#pragma once

#include "kit/house/haptics/HapticActuators.h"
#include "kit/house/haptics/HapticPattern.h"
#include "kit/house/haptics/HapticPerformer.h"
#include "kit/system/InputRecency.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

// One call for haptic feedback. No feedback while the user's own click or key press is still
// fresh; otherwise every open trackpad actuator, and when none takes it the general
// performer. Every failure is silent. Used on the main thread.
class PellmarHaptics {
public:
    // Monotonic seconds.
    using Clock = std::function<double()>;

    // While no actuator is open, devices are looked for again at most this often.
    static constexpr double rescanInterval = 5.0;

    // `actuators` may be null where the system has no direct access; the references must
    // outlive this object.
    PellmarHaptics(const InputRecency &input, HapticActuators *actuators, HapticPerformer &performer, Clock clock);
    ~PellmarHaptics();
    PellmarHaptics(const PellmarHaptics &) = delete;
    PellmarHaptics &operator=(const PellmarHaptics &) = delete;

    void perform(HapticPattern pattern);
    // Actuates every open actuator once; true when at least one accepted.
    bool actuateTrackpad(qint32 actuationId);

    // alignment 3, level change 4, anything else 6.
    static qint32 actuationId(HapticPattern pattern);

private:
    const InputRecency &m_input;
    HapticActuators *m_actuators;
    HapticPerformer &m_performer;
    Clock m_clock;
    std::vector<std::unique_ptr<HapticActuators::Actuator>> m_open;
    std::optional<double> m_lastScan;
};

} // namespace kit
