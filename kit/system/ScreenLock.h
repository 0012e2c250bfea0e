#pragma once

namespace kit {

// Whether the user's screen is locked right now.
class ScreenLock {
public:
    virtual ~ScreenLock() = default;

    // False whenever the system cannot say.
    virtual bool isLocked() const = 0;
};

} // namespace kit
