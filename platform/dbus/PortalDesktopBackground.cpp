/*
 * Reads the desktop picture's address once, from the light or the dark setting, and hands the
 * handler a URL or nothing.
 */
#include "platform/dbus/PortalDesktopBackground.h"

#include <memory>
#include <utility>

namespace platform {

PortalDesktopBackground::PortalDesktopBackground(kit::Scheduler &scheduler, std::function<bool()> isDark,
                                                 const QDBusConnection &bus, int replyTimeoutMs)
    : m_isDark(std::move(isDark))
    , m_light(scheduler, bus, settingsNamespace, lightKey, replyTimeoutMs)
    , m_dark(scheduler, bus, settingsNamespace, darkKey, replyTimeoutMs)
{
}

std::optional<QUrl> PortalDesktopBackground::pictureFrom(const QVariant &value)
{
    const QVariant inner = PortalSetting::unwrapped(value);
    if (inner.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    const QString text = inner.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Strict parsing refuses an address with a raw space inside instead of correcting it. A plain
    // path such as "/a/b.png" passes as a URL without a scheme.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void PortalDesktopBackground::read(Handler handler)
{
    // Without an isDark function the light setting is read.
    PortalSetting &setting = m_isDark && m_isDark() ? m_dark : m_light;
    // The setting goes on telling changes; only its first word is passed on.
    auto answered = std::make_shared<bool>(false);
    setting.follow([handler = std::move(handler), answered](const std::optional<QVariant> &value) {
        // The flag is set before the handler runs, so a report arriving during that call is
        // ignored. A first report without a value uses up the read too.
        if (*answered || !handler)
            return;
        *answered = true;
        handler(value ? pictureFrom(*value) : std::nullopt);
    });
}

} // namespace platform
