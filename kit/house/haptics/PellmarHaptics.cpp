#include "kit/house/haptics/PellmarHaptics.h"

#include <utility>

namespace kit {

PellmarHaptics::PellmarHaptics(const InputRecency &input, HapticActuators *actuators, HapticPerformer &performer,
                               Clock clock)
    : m_input(input), m_actuators(actuators), m_performer(performer), m_clock(std::move(clock))
{
}

PellmarHaptics::~PellmarHaptics() = default;

qint32 PellmarHaptics::actuationId(HapticPattern pattern)
{
    switch (pattern) {
    case HapticPattern::alignment:
        return 3;
    case HapticPattern::levelChange:
        return 4;
    case HapticPattern::generic:
        break;
    }
    return 6;
}

void PellmarHaptics::perform(HapticPattern pattern)
{
    // Feedback during the user's own click or key press would be felt as part of it.
    if (m_input.isDuringInput())
        return;
    if (actuateTrackpad(actuationId(pattern)))
        return;
    m_performer.perform(pattern);
}

bool PellmarHaptics::actuateTrackpad(qint32 actuationId)
{
    if (!m_actuators)
        return false;
    // Scanning asks the system about its devices, so a machine without any is asked at most
    // every few seconds however often feedback is wanted. Once something opened, the list
    // is kept for good.
    const double now = m_clock();
    if (m_open.empty() && (!m_lastScan || now - *m_lastScan > rescanInterval)) {
        m_lastScan = now;
        std::vector<std::unique_ptr<HapticActuators::Actuator>> opened;
        for (const quint64 id : m_actuators->deviceIds()) {
            if (auto actuator = m_actuators->open(id))
                opened.push_back(std::move(actuator));
        }
        m_open = std::move(opened);
    }
    bool accepted = false;
    for (const auto &actuator : m_open)
        accepted = actuator->actuate(actuationId) || accepted;
    return accepted;
}

} // namespace kit
