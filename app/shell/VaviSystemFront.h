#pragma once

#include "core/models/VaviFrontmost.h"
#include "platform/x11/X11FrontApps.h"

#include <QWindow>

#include <functional>
#include <memory>

namespace app {

// The running-application facts of the desktop, read from the window manager when asked, and
// this application's own windows, read from Qt. Main thread only.
class VaviSystemFront final : public vavi::VaviFrontmost {
public:
    // Tells the panel from this application's other windows.
    using IsPanel = std::function<bool(const QWindow &)>;

    VaviSystemFront(std::shared_ptr<platform::X11FrontApps> apps, IsPanel isPanel);

    std::optional<vavi::VaviTargetApp> frontmost() const override;
    qint32 ownPID() const override;
    bool isVaviActive() const override;
    bool showsVaviWindow() const override;
    void activateVavi() override;
    bool isRunning(const vavi::VaviTargetApp &app) const override;
    std::optional<vavi::VaviTargetApp> appBehindVavi() const override;

private:
    std::shared_ptr<platform::X11FrontApps> m_apps;
    IsPanel m_isPanel;
};

} // namespace app
