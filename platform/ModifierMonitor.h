#pragma once

#include "core/models/VaviModifierTap.h"
#include "kit/foundation/NotificationCenter.h"

#include <functional>

namespace platform {

// What the double-tap detector needs of the keyboard and mouse, whichever window they go to:
// the modifiers held after each change, and that some other key or a button went down. Which
// key it was never leaves the monitor. Events arrive on the main thread, never from inside `watch`.
class ModifierMonitor {
public:
    struct Event {
        enum class Kind { flagsChanged, keyDown, mouseDown };
        Kind kind = Kind::flagsChanged;
        // The modifiers held after the change; empty for the other kinds.
        vavi::VaviModifierTap::Held held;
        // Seconds on the window system's clock; only differences mean something.
        double time = 0;
        friend bool operator==(const Event &, const Event &) = default;
    };
    using Handler = std::function<void(Event)>;
    using Watch = kit::NotificationCenter::Observation;

    virtual ~ModifierMonitor() = default;

    // False when the window system cannot tell (a watch then hears nothing).
    virtual bool isAvailable() const = 0;
    // The system is asked for events only while some watch lives.
    [[nodiscard]] virtual Watch watch(Handler handler) = 0;
};

} // namespace platform
