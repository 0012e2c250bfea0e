#pragma once

#include "kit/foundation/ClockChanges.h"

#include <vector>

namespace platform {

// A wall clock a test sets by hand: `set` runs the handlers at once, in the order added.
class FakeClockChanges final : public kit::ClockChanges {
public:
    void onChange(Handler handler) override { m_handlers.push_back(std::move(handler)); }

    void set()
    {
        const std::vector<Handler> handlers = m_handlers;
        for (const Handler &handler : handlers)
            handler();
    }

private:
    std::vector<Handler> m_handlers;
};

} // namespace platform
