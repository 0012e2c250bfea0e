#pragma once

namespace kit {

// Whether this program may type keys into other programs and watch modifier taps.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    // False whenever the system cannot say.
    virtual bool isTrusted() const = 0;
};

} // namespace kit
