#pragma once

namespace app {

// Whether the application shows among the running applications (a taskbar entry for each of
// its windows) or only as windows that skip the taskbar.
enum class ActivationPolicy { regular, accessory };

// Where the activation policy lives; the shell compares before it sets.
class DockPresence {
public:
    virtual ~DockPresence() = default;
    virtual ActivationPolicy policy() const = 0;
    virtual void setPolicy(ActivationPolicy policy) = 0;
};

} // namespace app
