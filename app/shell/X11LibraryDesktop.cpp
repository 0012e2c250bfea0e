/*
 * Hands each of the library window's desktop requests to a platform helper and keeps no results of
 * its own.
 */
#include "app/shell/X11LibraryDesktop.h"

#include "platform/desktop/DefaultBrowser.h"
#include "platform/x11/X11ActivationWatch.h"
#include "platform/x11/X11FrontApps.h"

namespace app {

// The activator takes `m_apps`, not the moved-from parameter, so `m_apps` must stay declared
// before it.
X11LibraryDesktop::X11LibraryDesktop(std::shared_ptr<platform::X11FrontApps> apps)
    : m_apps(std::move(apps)), m_activator(m_apps)
{
}

std::optional<vavi::VaviTargetApp> X11LibraryDesktop::frontmost()
{
    return m_apps->frontmost();
}

std::unique_ptr<QObject> X11LibraryDesktop::watchActivations(std::function<void()> changed)
{
    return std::make_unique<platform::X11ActivationWatch>(std::move(changed));
}

void X11LibraryDesktop::activate(const vavi::VaviTargetApp &app)
{
    m_activator.activate(app);
}

QString X11LibraryDesktop::browserName()
{
    return platform::DefaultBrowser::current();
}

} // namespace app
