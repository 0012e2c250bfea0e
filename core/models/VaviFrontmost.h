#pragma once

#include "core/capture/VaviTargetApp.h"

#include <optional>

namespace vavi {

// The facts about running applications that the panel's focus keeper needs. Every answer is
// read from the desktop at the moment it is asked; none of them fails.
class VaviFrontmost {
public:
    virtual ~VaviFrontmost() = default;

    // The application whose window is active, this one included; none when no window is.
    virtual std::optional<VaviTargetApp> frontmost() const = 0;
    // This process's identifier.
    virtual qint32 ownPID() const = 0;
    // Whether one of this application's windows is the active one.
    virtual bool isVaviActive() const = 0;
    // Whether this application shows a visible framed window other than the panel.
    virtual bool showsVaviWindow() const = 0;
    // Makes this application active, whatever else is in front.
    virtual void activateVavi() = 0;
    // Whether a process with `app.pid` exists and has not ended.
    virtual bool isRunning(const VaviTargetApp &app) const = 0;
    // Another application to give the front to when none is remembered: the owner of the topmost
    // ordinary window of another application, else the owner of the desktop, else none.
    virtual std::optional<VaviTargetApp> appBehindVavi() const = 0;
};

} // namespace vavi
