#pragma once

#include "kit/house/HouseSystemScheme.h"
#include "platform/dbus/PortalSetting.h"

#include <QDBusConnection>

namespace platform {

// The desktop's light or dark preference from the desktop portal: the setting
// "color-scheme" of "org.freedesktop.appearance" (1 is dark; 0, 2 and anything else light),
// read once and then followed through the portal's SettingChanged signal. Without a portal,
// or when it does not answer in time, the desktop counts as light.
class PortalColorScheme final : public kit::HouseSystemScheme {
public:
    static constexpr QLatin1StringView service = PortalSetting::service;
    static constexpr QLatin1StringView path = PortalSetting::path;
    static constexpr QLatin1StringView interface = PortalSetting::interface;
    static constexpr QLatin1StringView settingsNamespace{"org.freedesktop.appearance"};
    static constexpr QLatin1StringView key{"color-scheme"};
    // A portal that does not answer within this keeps the desktop light.
    static constexpr int defaultReplyTimeoutMs = 2000;

    explicit PortalColorScheme(kit::Scheduler &scheduler, const QDBusConnection &bus = QDBusConnection::sessionBus(),
                               int replyTimeoutMs = defaultReplyTimeoutMs);

    void follow(Handler handler) override;

    // The scheme a portal value stands for, through any depth of variants; light unless it
    // is the unsigned number 1.
    static kit::HouseScheme schemeFrom(const QVariant &value);

private:
    PortalSetting m_setting;
};

} // namespace platform
