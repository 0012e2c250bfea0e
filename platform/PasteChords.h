#pragma once

#include "kit/foundation/NotificationCenter.h"

#include <functional>

namespace platform {

// Hears the person press the paste chord (Ctrl+V) in whatever application has the keyboard, for
// a paste stack that hands out one copy per paste. Only that the chord went down is told; no
// other key, and never a key's content. Told on the main thread, never from inside `watch`.
class PasteChords {
public:
    using Watch = kit::NotificationCenter::Observation;

    virtual ~PasteChords() = default;

    // The system is asked for keys only while some watch lives.
    [[nodiscard]] virtual Watch watch(std::function<void()> pasted) = 0;
};

} // namespace platform
