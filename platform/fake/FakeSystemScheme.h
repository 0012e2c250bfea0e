#pragma once

#include "kit/house/HouseSystemScheme.h"

#include <utility>

namespace platform {

// The desktop's preference for tests: `set` tells the follower at once.
class FakeSystemScheme final : public kit::HouseSystemScheme {
public:
    void follow(Handler handler) override { m_handler = std::move(handler); }
    void set(kit::HouseScheme scheme)
    {
        if (m_handler)
            m_handler(scheme);
    }

private:
    Handler m_handler;
};

} // namespace platform
