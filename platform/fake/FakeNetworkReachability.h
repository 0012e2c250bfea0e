#pragma once

#include "kit/system/NetworkReachability.h"

namespace platform {

// A network that goes away and comes back when the test says.
class FakeNetworkReachability final : public kit::NetworkReachability {
    Q_OBJECT
public:
    using kit::NetworkReachability::NetworkReachability;

    bool isOnline() const override { return m_online; }
    void setOnline(bool online)
    {
        m_online = online;
        Q_EMIT onlineChanged(online);
    }

private:
    bool m_online = true;
};

} // namespace platform
