#pragma once

#include "core/capture/VaviTargetApp.h"

namespace vavi {

// Brings another application to the front.
class AppActivator {
public:
    virtual ~AppActivator() = default;

    // True when the request could be made; the window manager acts on it a moment later.
    virtual bool activate(const VaviTargetApp &app) = 0;
};

} // namespace vavi
