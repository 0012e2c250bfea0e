#pragma once

#include "kit/foundation/Clock.h"

namespace platform {

// The system's clock (UTC) and random version-4 UUIDs.
class SystemClock final : public kit::Clock {
public:
    kit::Date now() const override;
    QUuid newID() override;
};

} // namespace platform
