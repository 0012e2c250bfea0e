#pragma once

#include "kit/house/haptics/HapticPattern.h"

namespace kit {

// The system's general haptic feedback, used when no actuator takes the feedback.
class HapticPerformer {
public:
    virtual ~HapticPerformer() = default;

    virtual bool isAvailable() const = 0;
    // Gives the feedback at once; silent when it cannot.
    virtual void perform(HapticPattern pattern) = 0;
};

} // namespace kit
