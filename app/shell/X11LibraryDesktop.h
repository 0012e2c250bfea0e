#pragma once

#include "app/library/window/LibraryDesktop.h"
#include "platform/x11/WorkspaceActivator.h"

#include <memory>

namespace platform {
class X11FrontApps;
} // namespace platform

namespace app {

// The X11 desktop as the library window sees it: the application in front and its activation
// through the window manager's EWMH properties, every activation heard through
// platform::X11ActivationWatch, and the browser the desktop's MIME associations name.
class X11LibraryDesktop final : public LibraryDesktop {
public:
    explicit X11LibraryDesktop(std::shared_ptr<platform::X11FrontApps> apps);

    std::optional<vavi::VaviTargetApp> frontmost() override;
    [[nodiscard]] std::unique_ptr<QObject> watchActivations(std::function<void()> changed) override;
    void activate(const vavi::VaviTargetApp &app) override;
    QString browserName() override;

private:
    std::shared_ptr<platform::X11FrontApps> m_apps;
    platform::WorkspaceActivator m_activator;
};

} // namespace app
