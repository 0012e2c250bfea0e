#pragma once

#include "platform/LoginItem.h"

namespace platform {

// Holds the state in memory; `refuses` makes every change fail, as a read-only autostart folder
// would. Records how often it was changed.
class FakeLoginItem final : public LoginItem {
public:
    bool isOn() const override { return on; }
    void set(bool wanted) override
    {
        ++changes;
        if (!refuses)
            on = wanted;
    }

    bool on = false;
    bool refuses = false;
    int changes = 0;
};

} // namespace platform
