#pragma once

#include "kit/welcome/GuideDesktop.h"
#include "platform/x11/EwmhWindows.h"
#include "platform/x11/X11FrontApps.h"

namespace platform {

// The desktop as the settings guide sees it, from the window manager: the application of the
// active window (by desktop-entry id, else window class) and the managed windows, topmost first,
// with their process, type and frame on the root window. Without an X server there is no front
// application and no window. Main thread only.
class X11GuideDesktop final : public kit::GuideDesktop {
public:
    // An empty display name means $DISPLAY.
    explicit X11GuideDesktop(X11FrontApps::Entries entries, QByteArray displayName = {});

    std::optional<FrontApp> frontApp() override;
    QList<Window> windows() override;

private:
    X11FrontApps m_front;
    EwmhWindows m_windows;
};

} // namespace platform
