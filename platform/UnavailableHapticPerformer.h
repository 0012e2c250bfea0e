#pragma once

#include "kit/house/haptics/HapticPerformer.h"

namespace platform {

// Linux desktops offer no general haptic feedback: this reports "not available" and does
// nothing.
class UnavailableHapticPerformer final : public kit::HapticPerformer {
public:
    bool isAvailable() const override { return false; }
    void perform(kit::HapticPattern) override {}
};

} // namespace platform
