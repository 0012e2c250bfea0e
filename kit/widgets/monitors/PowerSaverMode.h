#pragma once

#include <QObject>

namespace kit {

// The system's power-saving mode (power-profiles-daemon's "power-saver" profile on Linux), and
// word when it is switched.
class PowerSaverMode : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerSaverMode() override = default;

    virtual bool isOn() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace kit
