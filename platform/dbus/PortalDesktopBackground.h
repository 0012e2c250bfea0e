#pragma once

#include "kit/house/desktop/DesktopBackground.h"
#include "platform/dbus/PortalSetting.h"

#include <QDBusConnection>

#include <functional>

namespace platform {

// The desktop's background picture from the desktop portal's Settings: "picture-uri-dark" of
// "org.gnome.desktop.background" while the appearance is dark, else "picture-uri". Only the
// first answer counts; a desktop that keeps no such setting, an empty value or no portal mean
// none. Whether the address is a file the reader may open is for the reader to judge.
class PortalDesktopBackground final : public kit::DesktopBackground {
public:
    static constexpr QLatin1StringView settingsNamespace{"org.gnome.desktop.background"};
    static constexpr QLatin1StringView lightKey{"picture-uri"};
    static constexpr QLatin1StringView darkKey{"picture-uri-dark"};
    static constexpr int defaultReplyTimeoutMs = 2000;

    // `isDark` is asked when the picture is read, so the appearance of that moment decides.
    PortalDesktopBackground(kit::Scheduler &scheduler, std::function<bool()> isDark,
                            const QDBusConnection &bus = QDBusConnection::sessionBus(),
                            int replyTimeoutMs = defaultReplyTimeoutMs);

    void read(Handler handler) override;

    // The picture a portal value names: a non-empty text made an address, else none.
    static std::optional<QUrl> pictureFrom(const QVariant &value);

private:
    std::function<bool()> m_isDark;
    PortalSetting m_light;
    PortalSetting m_dark;
};

} // namespace platform
