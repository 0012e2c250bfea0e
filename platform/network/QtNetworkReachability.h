#pragma once

#include "kit/system/NetworkReachability.h"

namespace platform {

// Whether the machine is online, from Qt's network information (NetworkManager on Linux), over
// what medium and whether metered. With no backend to ask, the machine counts as always online,
// so checks simply run. Main thread.
class QtNetworkReachability final : public kit::NetworkReachability {
    Q_OBJECT
public:
    explicit QtNetworkReachability(QObject *parent = nullptr);

    bool isOnline() const override;
    // Online only when sites can be reached; with no backend, online over an unknown medium.
    Path path() const override;
};

} // namespace platform
