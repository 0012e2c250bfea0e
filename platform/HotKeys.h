#pragma once

#include "core/records/settings/VaviShortcut.h"
#include "kit/foundation/NotificationCenter.h"

#include <QtGlobal>

#include <expected>
#include <functional>

namespace platform {

// Keyboard chords that reach this program whichever window has the keyboard. A chord is held as
// long as its grab lives; the press handler runs on the main thread.
class HotKeys {
public:
    using Grab = kit::NotificationCenter::Observation;
    using Handler = std::function<void()>;

    // Why a chord could not be grabbed, besides the window system's own error codes
    // (BadAccess, 10, when another program holds the chord).
    static constexpr qint32 noKey = -1;    // no keysym for the code, or no key that carries it
    static constexpr qint32 noServer = -2; // the window system cannot be reached
    static constexpr qint32 badAccess = 10;

    virtual ~HotKeys() = default;

    // Holds `chord` until the grab ends and calls `onPress` once each time it goes down; holding
    // it down is one press. A chord is held whole or not at all, and only once at a time.
    [[nodiscard]] virtual std::expected<Grab, qint32> grab(const vavi::VaviShortcut &chord, Handler onPress) = 0;
};

} // namespace platform
