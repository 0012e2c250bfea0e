/*
 * Stands between the settings pages and the application's services, mostly by forwarding calls.
 * Optional services that were not given yield a harmless answer: an empty application index,
 * Accessibility off, or no action at all.
 */
#include "app/settings/pages/SettingsContext.h"

#include "platform/LoginItem.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/Workspace.h"

using namespace Qt::StringLiterals;

namespace app {

// The library, updater and pictures are held by guarded pointers, which turn null when their
// objects are destroyed. An empty version is shown as "0".
SettingsContext::SettingsContext(Services services, QObject *parent)
    : QObject(parent), m_library(services.library),
      m_version(services.version.isEmpty() ? u"0"_s : services.version), m_updater(services.updater),
      m_loginItem(services.loginItem), m_workspace(services.workspace),
      m_accessibilityOn(std::move(services.accessibilityOn)), m_showWelcome(std::move(services.showWelcome)),
      m_applications(services.applications), m_pictures(services.pictures)
{
    if (m_applications)
        connect(m_applications, &platform::DesktopEntries::refreshed, this, &SettingsContext::applicationsChanged);
}

std::shared_ptr<const platform::DesktopEntryIndex> SettingsContext::applications() const
{
    // An empty index instead of null lets callers dereference the result without a check.
    if (!m_applications)
        return std::make_shared<const platform::DesktopEntryIndex>();
    return m_applications->current();
}

bool SettingsContext::opensAtLogin() const
{
    return m_loginItem.isOn();
}

void SettingsContext::setOpensAtLogin(bool on)
{
    m_loginItem.set(on);
}

bool SettingsContext::accessibilityOn() const
{
    // Calling an empty std::function would throw, so it is tested first.
    return m_accessibilityOn && m_accessibilityOn();
}

void SettingsContext::showWelcome()
{
    if (m_showWelcome)
        m_showWelcome();
}

void SettingsContext::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s))
        m_workspace.openUrl(url);
}

} // namespace app
