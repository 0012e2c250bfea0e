#pragma once

#include "core/capture/AppActivator.h"
#include "platform/x11/X11FrontApps.h"

#include <memory>

namespace platform {

// Brings a running application forward through the window manager: its topmost window is
// activated as a pager would ask. Only the process id plays a part.
class WorkspaceActivator final : public vavi::AppActivator {
public:
    explicit WorkspaceActivator(std::shared_ptr<X11FrontApps> apps) : m_apps(std::move(apps)) {}

    bool activate(const vavi::VaviTargetApp &app) override { return m_apps->activate(app.pid); }

private:
    std::shared_ptr<X11FrontApps> m_apps;
};

} // namespace platform
