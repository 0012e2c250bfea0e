#pragma once

#include "kit/foundation/HouseSystemScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

namespace platform {

// The desktop's light or dark preference from the desktop portal: the setting
// "color-scheme" of "org.freedesktop.appearance" (1 is dark; 0, 2 and anything else light),
// read once and then followed through the portal's SettingChanged signal. Without a portal,
// or when it does not answer in time, the desktop counts as light.
class PortalColorScheme final : public QObject, public kit::HouseSystemScheme {
    Q_OBJECT
public:
    static constexpr QLatin1StringView service{"org.freedesktop.portal.Desktop"};
    static constexpr QLatin1StringView path{"/org/freedesktop/portal/desktop"};
    static constexpr QLatin1StringView interface{"org.freedesktop.portal.Settings"};
    static constexpr QLatin1StringView settingsNamespace{"org.freedesktop.appearance"};
    static constexpr QLatin1StringView key{"color-scheme"};
    // A portal that does not answer within this keeps the desktop light.
    static constexpr int defaultReplyTimeoutMs = 2000;

    explicit PortalColorScheme(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                               int replyTimeoutMs = defaultReplyTimeoutMs, QObject *parent = nullptr);
    ~PortalColorScheme() override;

    void follow(Handler handler) override;

    // The scheme a portal value stands for, through any depth of variants; light unless it
    // is the unsigned number 1.
    static kit::HouseScheme schemeFrom(const QVariant &value);

private Q_SLOTS:
    void settingChanged(const QString &settingsNamespace, const QString &key, const QDBusVariant &value);

private:
    void tell(kit::HouseScheme scheme);

    QDBusConnection m_bus;
    int m_replyTimeoutMs;
    Handler m_handler;
    bool m_heardChange = false;
};

} // namespace platform
