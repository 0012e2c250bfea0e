/*
 * Turns the portal's colour setting into a light or dark scheme and passes it to the handler on
 * each report from the setting.
 */
#include "platform/dbus/PortalColorScheme.h"

#include <utility>

namespace platform {

PortalColorScheme::PortalColorScheme(kit::Scheduler &scheduler, const QDBusConnection &bus, int replyTimeoutMs)
    : m_setting(scheduler, bus, settingsNamespace, key, replyTimeoutMs)
{
}

kit::HouseScheme PortalColorScheme::schemeFrom(const QVariant &value)
{
    const QVariant inner = PortalSetting::unwrapped(value);
    // The type is checked first because toUInt would also turn a signed 1 or the text "1" into 1.
    if (inner.metaType() == QMetaType::fromType<uint>() && inner.toUInt() == 1)
        return kit::HouseScheme::dark;
    return kit::HouseScheme::light;
}

void PortalColorScheme::follow(Handler handler)
{
    m_setting.follow([handler = std::move(handler)](const std::optional<QVariant> &value) {
        if (handler)
            handler(value ? schemeFrom(*value) : kit::HouseScheme::light);
    });
}

} // namespace platform
