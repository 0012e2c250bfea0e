#pragma once

#include <QObject>

namespace kit {

// Whether the machine has a usable network, and word when that changes. The platform answers
// from the system's network information; without a source it counts as always online.
class NetworkReachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~NetworkReachability() override = default;

    virtual bool isOnline() const = 0;

Q_SIGNALS:
    void onlineChanged(bool online);
};

} // namespace kit
