#pragma once

#include "kit/foundation/Date.h"

#include <QUuid>

namespace kit {

// Where the current date and new ids come from. core and kit never read the wall clock or make
// a UUID on their own: whatever records a date or an id is given a clock, so `main` passes the
// system's and tests pass one they set.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Date now() const = 0;
    virtual QUuid newID() = 0;
};

} // namespace kit
