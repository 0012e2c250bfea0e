#pragma once

#include <QObject>

namespace kit {

// The system's word that a power source changed: a battery's charge or state, an adapter
// plugged in or out (UPower on Linux). A system without such a service never says so.
class PowerSourceEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerSourceEvents() override = default;

Q_SIGNALS:
    void changed();
};

} // namespace kit
