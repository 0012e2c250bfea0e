#pragma once

#include "kit/widgets/monitors/PowerSaverMode.h"
#include "kit/widgets/monitors/PowerSourceEvents.h"

namespace platform {

// Power-source changes a test announces by hand.
class FakePowerSourceEvents final : public kit::PowerSourceEvents {
    Q_OBJECT
public:
    using kit::PowerSourceEvents::PowerSourceEvents;

    void announce() { Q_EMIT changed(); }
};

// A power-saving mode a test switches.
class FakePowerSaverMode final : public kit::PowerSaverMode {
    Q_OBJECT
public:
    using kit::PowerSaverMode::PowerSaverMode;

    bool isOn() const override { return m_on; }
    void setOn(bool on)
    {
        m_on = on;
        Q_EMIT changed();
    }

private:
    bool m_on = false;
};

} // namespace platform
